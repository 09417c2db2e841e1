#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>

namespace nivora::testing {

// A disk with `bytes` of room for each file, for as long as the object lives: a write that
// would carry any file of this process past that size stops there and fails with EFBIG, the
// way a full disk cuts a write short. The program's own saves (a backup ZIP, a staged restore,
// an export, a copied logo or receipt) then fail part-way, with no seam in the program.
//
// The limit is the process's soft limit on file size (SIGXFSZ caught and counted, so the write
// fails rather than ending the process); it covers every file the process writes meanwhile,
// the database included, and both come back as they were when the object goes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        if (::getrlimit(RLIMIT_FSIZE, &m_before) != 0) {
            std::abort();
        }
        s_hits = 0;
        struct sigaction count {};
        count.sa_handler = [](int) { s_hits = s_hits + 1; };
        ::sigemptyset(&count.sa_mask);
        ::sigaction(SIGXFSZ, &count, &m_handler);
        rlimit limited = m_before;
        limited.rlim_cur = bytes;
        if (::setrlimit(RLIMIT_FSIZE, &limited) != 0) {
            std::abort();
        }
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        ::sigaction(SIGXFSZ, &m_handler, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // Whether a write met the limit since the object was made.
    static bool hit() { return s_hits > 0; }

private:
    static inline volatile sig_atomic_t s_hits = 0;

    rlimit m_before{};
    struct sigaction m_handler {};
};

}  // namespace nivora::testing
