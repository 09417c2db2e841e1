#pragma once

#include <QString>

#include <array>
#include <functional>
#include <map>
#include <random>
#include <string>

namespace nivora::testing {

// A drive that fails when told: an SQLite file system over SQLite's own that passes every call
// through, counts the writes, syncs and truncates, and fails the one a test chooses with
// SQLITE_FULL (the disk is full) or SQLITE_IOERR (the drive reported an error). A write that
// fails first puts half its bytes on the disk, as a disk that fills up in the middle of a write
// does.
//
// It registers itself as SQLite's default while it lives, so every connection opened in that
// time goes through it, and puts the old default back when it goes. One at a time: a second
// one while the first lives is a test's mistake and aborts. Only tests make one; the program
// never links it.
class FaultyVfs {
public:
    enum class Call { write, sync, truncate };
    enum class Fault { full, ioError };

    FaultyVfs();
    ~FaultyVfs();
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    // From now, the `nth` call of `call` (1 for the next one) fails with `fault`; with `sticky`
    // every later call of that kind fails too, as a disk that stays full. Only calls on files
    // whose path contains `fileFilter` count (every file, temporary ones included, when it is
    // empty). Counting starts afresh.
    void arm(Call call, int nth, Fault fault, bool sticky = false,
             const QString& fileFilter = QString());
    // Stops failing, as a disk with room again; what was counted stays readable.
    void disarm();

    // Runs `action` once, right after SQLite closes a file whose path contains `fileFilter`:
    // the moment for a test to change what the disk does between two steps of the program.
    void afterClose(const QString& fileFilter, std::function<void()> action);

    // Whether a call failed since the last arm(), and the path of the file it was on ("" for
    // a temporary file).
    bool fired() const;
    QString firedOn() const;
    // The calls of `call` counted since the last arm() (on the files of its filter).
    int count(Call call) const;

    // SQLite's words for a fault: what the program passes on to the user.
    static QString messageOf(Fault fault);
};

// Where the drive fails for each run of some work, drawn from a seed: a write, a sync or a
// truncate (six, three and one in ten), one among as many calls of that kind as the work has
// been seen to make, a full disk or a drive error, once or (one in three) from then on.
class FaultPlan {
public:
    explicit FaultPlan(unsigned seed) : m_random(seed) {}

    struct Choice {
        FaultyVfs::Call call;
        int nth;
        FaultyVfs::Fault fault;
        bool sticky;
        // "sync 3, database or disk is full, from then on"
        QString describe() const;
    };

    // Arms `drive` for a run of `work`.
    Choice arm(FaultyVfs& drive, const std::string& work);
    // After a run of `work`, keeps how many calls of each kind it made.
    void note(const FaultyVfs& drive, const std::string& work);

private:
    std::mt19937 m_random;
    std::map<std::string, std::array<int, 3>> m_seen;
};

}  // namespace nivora::testing
