#pragma once

namespace nivora {

// The system's time zone, read once for the whole run.
class LocalZone {
public:
    // Call first thing in main. Without TZ, the C library reads the zone file again on
    // every conversion to local time, and lists turn thousands of stored stamps into local
    // time. Naming the system's own zone file keeps the zone the same and reads it once; a
    // zone changed while the program runs is seen at the next start.
    static void readOnce();
};

}  // namespace nivora
