/*
 * Wraps SQLite's default VFS in a shim that counts writes, syncs and truncates, and fails a chosen
 * one with a full-disk or I/O error, so tests can watch the program meet a failing disk. A
 * FaultyVfs registers the shim as the default VFS on construction and puts the real VFS back on
 * destruction. All settings live in one process-wide State, so only one FaultyVfs may be live at a
 * time. Each opened file holds the real file just after the shim's header, and every file method
 * forwards to it unless failsNow picks that call to fail. FaultPlan draws random faults bounded by
 * the call counts it noted on earlier runs of the same work.
 */
#include "support/faulty_vfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace nivora::testing {

namespace {

// What the one live FaultyVfs knows. Kept apart from the object, for the life of the process:
// a connection still open when the object goes keeps going through the shim, disarmed.
struct State {
    // The shim's own VFS record, copied from the real one at the first construction. SQLite keeps
    // its address, so State is never deleted.
    sqlite3_vfs vfs{};
    sqlite3_vfs* real = nullptr;
    // Set while a FaultyVfs exists; constructing a second one while it is set aborts.
    bool live = false;

    bool armed = false;
    FaultyVfs::Call call = FaultyVfs::Call::write;
    // Counting starts at 1, so an nth of 0 matches no call unless sticky is set.
    int nth = 0;
    FaultyVfs::Fault fault = FaultyVfs::Fault::full;
    bool sticky = false;
    // When not empty, only files whose path contains this text are counted or failed.
    std::string filter;
    // Calls seen since the last arm, indexed by the Call value, the same way describe indexes its
    // names.
    int counts[3] = {};
    // Once set, fired stays true until the next arm; firedOn keeps the path of the first file that
    // failed.
    bool fired = false;
    std::string firedOn;

    // One pending action, run after the first close of a named file whose path contains
    // closeFilter.
    std::string closeFilter;
    std::function<void()> afterClose;
};

// Created by the first FaultyVfs and kept for the life of the process.
State* state = nullptr;

// Our file, followed in the same allocation by the file of the system below.
struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;
    // Owned by the file: allocated only after a real open installs methods, and deleted on close.
    std::string* path;
};

sqlite3_file* realOf(sqlite3_file* file) {
    return reinterpret_cast<ShimFile*>(file)->real;
}

// A full disk reports SQLITE_FULL whatever the call. An I/O error uses the extended code of the
// failing call, e.g. a failed sync gives SQLITE_IOERR_FSYNC.
int codeFor(FaultyVfs::Call call, FaultyVfs::Fault fault) {
    if (fault == FaultyVfs::Fault::full) {
        return SQLITE_FULL;
    }
    switch (call) {
        case FaultyVfs::Call::write:
            return SQLITE_IOERR_WRITE;
        case FaultyVfs::Call::sync:
            return SQLITE_IOERR_FSYNC;
        case FaultyVfs::Call::truncate:
            return SQLITE_IOERR_TRUNCATE;
    }
    return SQLITE_IOERR;
}

// Counts the call and says whether it is the one to fail.
bool failsNow(sqlite3_file* file, FaultyVfs::Call call) {
    // The filter is checked before counting, so files outside it leave the counts alone.
    const std::string& path = *reinterpret_cast<ShimFile*>(file)->path;
    if (!state->filter.empty() && path.find(state->filter) == std::string::npos) {
        return false;
    }
    // Calls are counted even when disarmed or of another kind, so note can learn a clean run's
    // totals. Example: armed for write 3, writes 1 and 2 pass, 3 fails, and later writes fail only
    // if sticky.
    const int number = ++state->counts[static_cast<int>(call)];
    if (!state->armed || call != state->call) {
        return false;
    }
    if (number == state->nth || (state->sticky && number > state->nth)) {
        if (!state->fired) {
            state->firedOn = path;
        }
        state->fired = true;
        return true;
    }
    return false;
}

int fileClose(sqlite3_file* file) {
    auto* shim = reinterpret_cast<ShimFile*>(file);
    // The real file is closed first, so the action sees the file already closed on disk.
    const int result = shim->real->pMethods->xClose(shim->real);
    // Files opened without a name have an empty path and never trigger the action.
    const bool watched = state->afterClose && !shim->path->empty() &&
                         shim->path->find(state->closeFilter) != std::string::npos;
    delete shim->path;
    shim->path = nullptr;
    if (watched) {
        // The action is moved out and cleared before it runs, so it runs once, and an action that
        // sets a new afterClose keeps it.
        const std::function<void()> action = std::move(state->afterClose);
        state->afterClose = nullptr;
        action();
    }
    return result;
}

int fileRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xRead(real, buffer, amount, offset);
}

int fileWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    sqlite3_file* real = realOf(file);
    if (failsNow(file, FaultyVfs::Call::write)) {
        // Half of it lands before the disk gives out.
        if (amount / 2 > 0) {
            real->pMethods->xWrite(real, buffer, amount / 2, offset);
        }
        return codeFor(FaultyVfs::Call::write, state->fault);
    }
    return real->pMethods->xWrite(real, buffer, amount, offset);
}

int fileTruncate(sqlite3_file* file, sqlite3_int64 size) {
    sqlite3_file* real = realOf(file);
    if (failsNow(file, FaultyVfs::Call::truncate)) {
        return codeFor(FaultyVfs::Call::truncate, state->fault);
    }
    return real->pMethods->xTruncate(real, size);
}

int fileSync(sqlite3_file* file, int flags) {
    sqlite3_file* real = realOf(file);
    if (failsNow(file, FaultyVfs::Call::sync)) {
        return codeFor(FaultyVfs::Call::sync, state->fault);
    }
    return real->pMethods->xSync(real, flags);
}

// From here on the methods forward untouched; only write, truncate and sync can fail.
int fileSize(sqlite3_file* file, sqlite3_int64* size) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xFileSize(real, size);
}

int fileLock(sqlite3_file* file, int level) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xLock(real, level);
}

int fileUnlock(sqlite3_file* file, int level) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xUnlock(real, level);
}

int fileCheckReservedLock(sqlite3_file* file, int* reserved) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xCheckReservedLock(real, reserved);
}

int fileControl(sqlite3_file* file, int operation, void* argument) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xFileControl(real, operation, argument);
}

int fileSectorSize(sqlite3_file* file) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xSectorSize(real);
}

int fileDeviceCharacteristics(sqlite3_file* file) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xDeviceCharacteristics(real);
}

int fileShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xShmMap(real, region, size, extend, memory);
}

int fileShmLock(sqlite3_file* file, int offset, int count, int flags) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xShmLock(real, offset, count, flags);
}

void fileShmBarrier(sqlite3_file* file) {
    sqlite3_file* real = realOf(file);
    real->pMethods->xShmBarrier(real);
}

int fileShmUnmap(sqlite3_file* file, int deleteFlag) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xShmUnmap(real, deleteFlag);
}

int fileFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pointer) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xFetch(real, offset, amount, pointer);
}

int fileUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* pointer) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xUnfetch(real, offset, pointer);
}

// SQLite's own unix files are of version 3; the shim offers what they offer.
const sqlite3_io_methods fileMethods = {
    3,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    fileShmMap,
    fileShmLock,
    fileShmBarrier,
    fileShmUnmap,
    fileFetch,
    fileUnfetch,
};

int vfsOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    // The real file sits right after the header, in the space szOsFile reserved.
    auto* shim = reinterpret_cast<ShimFile*>(file);
    // With methods null until the real open installs its own, SQLite never calls the shim's xClose
    // on a file that was not opened.
    shim->base.pMethods = nullptr;
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    shim->path = nullptr;
    const int result = state->real->xOpen(state->real, name, shim->real, flags, outFlags);
    // SQLite closes a file whose methods are set, even after a failed open.
    if (shim->real->pMethods == nullptr) {
        return result;
    }
    // The forwarders call the version 3 slots (shm and fetch), so a real file offering less stops
    // the process.
    if (shim->real->pMethods->iVersion < 3) {
        std::abort();
    }
    // A null name, as for a temporary file, becomes an empty path. Such a file is counted only
    // when no file filter is set.
    shim->path = new std::string(name != nullptr ? name : "");
    shim->base.pMethods = &fileMethods;
    return result;
}

// Every VFS entry point other than xOpen forwards to the real VFS unchanged.
int vfsDelete(sqlite3_vfs*, const char* name, int syncDirectory) {
    return state->real->xDelete(state->real, name, syncDirectory);
}

int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* result) {
    return state->real->xAccess(state->real, name, flags, result);
}

int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return state->real->xFullPathname(state->real, name, size, out);
}

void* vfsDlOpen(sqlite3_vfs*, const char* name) {
    return state->real->xDlOpen(state->real, name);
}

void vfsDlError(sqlite3_vfs*, int size, char* message) {
    state->real->xDlError(state->real, size, message);
}

void (*vfsDlSym(sqlite3_vfs*, void* library, const char* symbol))(void) {
    return state->real->xDlSym(state->real, library, symbol);
}

void vfsDlClose(sqlite3_vfs*, void* library) {
    state->real->xDlClose(state->real, library);
}

int vfsRandomness(sqlite3_vfs*, int size, char* out) {
    return state->real->xRandomness(state->real, size, out);
}

int vfsSleep(sqlite3_vfs*, int microseconds) {
    return state->real->xSleep(state->real, microseconds);
}

int vfsCurrentTime(sqlite3_vfs*, double* now) {
    return state->real->xCurrentTime(state->real, now);
}

int vfsGetLastError(sqlite3_vfs*, int size, char* message) {
    return state->real->xGetLastError(state->real, size, message);
}

int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) {
    return state->real->xCurrentTimeInt64(state->real, now);
}

int vfsSetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call) {
    return state->real->xSetSystemCall(state->real, name, call);
}

sqlite3_syscall_ptr vfsGetSystemCall(sqlite3_vfs*, const char* name) {
    return state->real->xGetSystemCall(state->real, name);
}

const char* vfsNextSystemCall(sqlite3_vfs*, const char* name) {
    return state->real->xNextSystemCall(state->real, name);
}

}  // namespace

FaultyVfs::FaultyVfs() {
    if (state != nullptr && state->live) {
        std::abort();
    }
    // The shim VFS is built once; later constructions reuse it and register it again.
    if (state == nullptr) {
        state = new State;
        sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
        if (real == nullptr || real->iVersion < 3) {
            std::abort();
        }
        state->real = real;
        sqlite3_vfs& vfs = state->vfs;
        // Copying the real VFS keeps its version, mxPathname and other limits. szOsFile then grows
        // to make room for the shim header ahead of the real file.
        vfs = *real;
        vfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + real->szOsFile;
        vfs.zName = "nivora-faulty";
        vfs.pAppData = nullptr;
        // pNext is SQLite's link between registered VFSes; the copy must not carry the real one's
        // link.
        vfs.pNext = nullptr;
        vfs.xOpen = vfsOpen;
        vfs.xDelete = vfsDelete;
        vfs.xAccess = vfsAccess;
        vfs.xFullPathname = vfsFullPathname;
        vfs.xDlOpen = vfsDlOpen;
        vfs.xDlError = vfsDlError;
        vfs.xDlSym = vfsDlSym;
        vfs.xDlClose = vfsDlClose;
        vfs.xRandomness = vfsRandomness;
        vfs.xSleep = vfsSleep;
        vfs.xCurrentTime = vfsCurrentTime;
        vfs.xGetLastError = vfsGetLastError;
        vfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
        vfs.xSetSystemCall = vfsSetSystemCall;
        vfs.xGetSystemCall = vfsGetSystemCall;
        vfs.xNextSystemCall = vfsNextSystemCall;
    }
    state->live = true;
    // Arming and then disarming resets the counts, the filter and the fired record without leaving
    // a fault armed.
    arm(Call::write, 0, Fault::full);
    disarm();
    // The second argument makes the shim the default VFS for connections opened from now on.
    sqlite3_vfs_register(&state->vfs, 1);
}

FaultyVfs::~FaultyVfs() {
    disarm();
    // A pending action is dropped, so it cannot run once the object is gone.
    state->afterClose = nullptr;
    state->live = false;
    // Connections opened from now on go straight to the disk; those still open keep the
    // shim, disarmed, until they close.
    sqlite3_vfs_register(state->real, 1);
}

// Each arm replaces the one before and restarts the counts, so nth counts from this call.
void FaultyVfs::arm(Call call, int nth, Fault fault, bool sticky, const QString& fileFilter) {
    state->armed = true;
    state->call = call;
    state->nth = nth;
    state->fault = fault;
    state->sticky = sticky;
    state->filter = fileFilter.toStdString();
    state->counts[0] = state->counts[1] = state->counts[2] = 0;
    state->fired = false;
    state->firedOn.clear();
}

// Only one action can be pending; a second call replaces the first.
void FaultyVfs::afterClose(const QString& fileFilter, std::function<void()> action) {
    state->closeFilter = fileFilter.toStdString();
    state->afterClose = std::move(action);
}

void FaultyVfs::disarm() {
    state->armed = false;
}

bool FaultyVfs::fired() const {
    return state->fired;
}

QString FaultyVfs::firedOn() const {
    return QString::fromStdString(state->firedOn);
}

int FaultyVfs::count(Call call) const {
    return state->counts[static_cast<int>(call)];
}

// The texts SQLite gives for SQLITE_FULL and SQLITE_IOERR, for tests to compare error messages
// against.
QString FaultyVfs::messageOf(Fault fault) {
    return QString::fromUtf8(sqlite3_errstr(fault == Fault::full ? SQLITE_FULL : SQLITE_IOERR));
}

// E.g. a sticky I/O error on the 4th sync reads "sync 4, disk I/O error, from then on".
QString FaultPlan::Choice::describe() const {
    const char* names[] = {"write", "sync", "truncate"};
    return QStringLiteral("%1 %2, %3%4")
        .arg(QString::fromLatin1(names[static_cast<int>(call)]))
        .arg(nth)
        .arg(FaultyVfs::messageOf(fault), sticky ? QStringLiteral(", from then on") : QString());
}

// The draws come in a fixed order, so the same generator state always yields the same choice.
FaultPlan::Choice FaultPlan::arm(FaultyVfs& drive, const std::string& work) {
    const auto below = [this](int bound) {
        return std::uniform_int_distribution<int>(0, bound - 1)(m_random);
    };
    // A draw of 0 to 5 picks write (60%), 6 to 8 sync (30%), and 9 truncate (10%).
    const int kind = below(10);
    Choice choice{};
    choice.call = kind < 6   ? FaultyVfs::Call::write
                  : kind < 9 ? FaultyVfs::Call::sync
                             : FaultyVfs::Call::truncate;
    // nth is uniform over 1 to the largest count noted for this work and call, or just 1 when none
    // was noted. Example: if note saw 12 syncs, a sync fault lands on one of syncs 1 to 12.
    choice.nth = 1 + below(std::max(1, m_seen[work][static_cast<int>(choice.call)]));
    // Full or I/O error half the time each, and sticky one time in three.
    choice.fault = below(2) == 0 ? FaultyVfs::Fault::full : FaultyVfs::Fault::ioError;
    choice.sticky = below(3) == 0;
    drive.arm(choice.call, choice.nth, choice.fault, choice.sticky);
    return choice;
}

// Keeps, for each kind of call, the largest count any run of this work reached, so later arms can
// aim at any call a run gets to.
void FaultPlan::note(const FaultyVfs& drive, const std::string& work) {
    for (const FaultyVfs::Call call :
         {FaultyVfs::Call::write, FaultyVfs::Call::sync, FaultyVfs::Call::truncate}) {
        int& seen = m_seen[work][static_cast<int>(call)];
        seen = std::max(seen, drive.count(call));
    }
}

}  // namespace nivora::testing
