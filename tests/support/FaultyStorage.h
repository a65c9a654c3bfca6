/*
 * Puts a thin layer between SQLite and its default file layer, so tests can provoke storage errors
 * without touching the real disk's state. The constructor copies the default VFS, replaces its
 * open function and registers the copy as the default. Open then gives SQLite a wrapper file whose
 * method table forwards to the real file behind it, with Write consulting the full flag and Open
 * the read-only flag. The destructor puts the real layer back, and both flags start and end
 * cleared.
 */
#pragma once
#include <atomic>
#include <cstdlib>
#include <sqlite3.h>

namespace br::test {

// Storage under SQLite that a test can fill up or make read-only: while it lives it is SQLite's
// default file layer, passing everything to the real one except what it is told to refuse.
//   FaultyStorage storage;
//   storage.full = true;      // every write to a database or log file fails with "disk full"
//   storage.readOnly = true;  // databases opened from now on are opened read-only
// Header-only so that any test program can use it. Close every database opened over it before it
// goes.
class FaultyStorage {
public:
    // Static because SQLite's callbacks are plain functions with no fixture pointer. The values
    // are therefore shared by the whole process.
    inline static std::atomic<bool> full{false};
    inline static std::atomic<bool> readOnly{false};

    FaultyStorage() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "faulty";
        // SQLite allocates this many bytes for each file it opens. They hold only the wrapper;
        // Open allocates the real layer's larger or smaller file separately.
        vfs_.szOsFile = sizeof(File);
        vfs_.pAppData = real_;
        vfs_.xOpen = Open;
        full = false;
        readOnly = false;
        // The 1 makes this the default, so it serves databases opened without naming a VFS. Those
        // already open stay on the real layer.
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultyStorage() {
        // SQLite picks an arbitrary new default when the current one is unregistered, so the real
        // layer is registered again as the default explicitly.
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
        full = false;
        readOnly = false;
    }
    // SQLite keeps the address of vfs_, so the object must stay where it was registered.
    FaultyStorage(const FaultyStorage&) = delete;
    FaultyStorage& operator=(const FaultyStorage&) = delete;

private:
    struct File {
        // Must stay first: SQLite passes a pointer to this base, and the callbacks cast it back to
        // File.
        sqlite3_file base;
        sqlite3_file* real;
    };
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
        auto* f = reinterpret_cast<File*>(file);
        // SQLite calls xClose even after a failed open if this is set. It stays null until the
        // real file is open, so Close cannot reach a freed one.
        f->base.pMethods = nullptr;
        f->real = static_cast<sqlite3_file*>(std::calloc(1, static_cast<size_t>(real->szOsFile)));
        // Only main database files are affected, not journals or logs. READWRITE | CREATE |
        // MAIN_DB becomes READONLY | MAIN_DB; with CREATE gone, a missing database is not created.
        if (readOnly && (flags & SQLITE_OPEN_MAIN_DB))
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        int rc = real->xOpen(real, name, f->real, flags, outFlags);
        if (rc != SQLITE_OK || !f->real->pMethods) {
            std::free(f->real);
            return rc;
        }
        f->base.pMethods = &kMethods;
        return SQLITE_OK;
    }

    static int Close(sqlite3_file* f) {
        int rc = Real(f)->pMethods->xClose(Real(f));
        std::free(Real(f));
        return rc;
    }
    static int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        // Checked on each write before any byte is passed on, so the flag can change while a
        // database is open and a refused write leaves the file as it was.
        if (full) return SQLITE_FULL;
        return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
    }
    static int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
        return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        return Real(f)->pMethods->xTruncate(Real(f), size);
    }
    static int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
        return Real(f)->pMethods->xFileSize(Real(f), size);
    }
    static int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
    static int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
    static int CheckReservedLock(sqlite3_file* f, int* out) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
    static int DeviceCharacteristics(sqlite3_file* f) {
        return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
    }
    static int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
    }
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
    static int ShmUnmap(sqlite3_file* f, int deleteFlag) {
        return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
    }
    // No memory-mapped reads: every read goes through Read.
    static int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
        *out = nullptr;
        return SQLITE_OK;
    }
    static int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

    // The order is fixed by sqlite3_io_methods. Version 3 tells SQLite that the shared-memory and
    // fetch entries are present.
    inline static const sqlite3_io_methods kMethods = {
        3,
        Close,
        Read,
        Write,
        Truncate,
        Sync,
        FileSize,
        Lock,
        Unlock,
        CheckReservedLock,
        FileControl,
        SectorSize,
        DeviceCharacteristics,
        ShmMap,
        ShmLock,
        ShmBarrier,
        ShmUnmap,
        Fetch,
        Unfetch,
    };

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
};

} // namespace br::test
