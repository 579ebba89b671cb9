/*
 * Puts a copy of the default SQLite file system in front of the real one and adds the faults that
 * are switched on. Opening a file lays a small wrapper before the real file, in one block that
 * SQLite allocates, and hands SQLite a method table mixing plain forwarders with versions of
 * write, truncate and shared-memory mapping that can fail. The switches are static and read at
 * each call, so a change reaches files already open. The real file system is made the default
 * again when the object goes.
 */
#include "tests/engine/prefs/faulty_disk.h"

#include <cstddef>
#include <system_error>
#include <utility>

namespace engine::testing {
namespace {

// Our file: the real file's methods are copied and the writing ones replaced; the real file
// follows in the same allocation.
struct FaultyFile {
    // Must stay the first member: SQLite passes a pointer to it, which faulty casts back to the
    // whole struct.
    sqlite3_file base;
    // Kept in the file itself, as base.pMethods points here for as long as the file is open.
    sqlite3_io_methods methods;
    // Starts right behind this struct; the constructor's szOsFile reserves the room.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_vfs* real_vfs = nullptr;

FaultyFile* faulty(sqlite3_file* file) {
    return reinterpret_cast<FaultyFile*>(file);
}

// Forwards every other call to the real file.
int close(sqlite3_file* file) {
    return faulty(file)->real()->pMethods->xClose(faulty(file)->real());
}
int read(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
    // The real file is passed on, not the wrapper, because the real method expects its own type of
    // file behind the pointer.
    sqlite3_file* real = faulty(file)->real();
    return real->pMethods->xRead(real, data, amount, offset);
}
int sync(sqlite3_file* file, int flags) {
    sqlite3_file* real = faulty(file)->real();
    return real->pMethods->xSync(real, flags);
}
int file_size(sqlite3_file* file, sqlite3_int64* size) {
    sqlite3_file* real = faulty(file)->real();
    return real->pMethods->xFileSize(real, size);
}
int lock(sqlite3_file* file, int level) {
    sqlite3_file* real = faulty(file)->real();
    return real->pMethods->xLock(real, level);
}
int unlock(sqlite3_file* file, int level) {
    sqlite3_file* real = faulty(file)->real();
    return real->pMethods->xUnlock(real, level);
}
int check_reserved(sqlite3_file* file, int* out) {
    sqlite3_file* real = faulty(file)->real();
    return real->pMethods->xCheckReservedLock(real, out);
}
int control(sqlite3_file* file, int op, void* arg) {
    sqlite3_file* real = faulty(file)->real();
    return real->pMethods->xFileControl(real, op, arg);
}
int sector_size(sqlite3_file* file) {
    sqlite3_file* real = faulty(file)->real();
    return real->pMethods->xSectorSize(real);
}
int characteristics(sqlite3_file* file) {
    sqlite3_file* real = faulty(file)->real();
    return real->pMethods->xDeviceCharacteristics(real);
}
int shm_lock(sqlite3_file* file, int offset, int n, int flags) {
    sqlite3_file* real = faulty(file)->real();
    return real->pMethods->xShmLock(real, offset, n, flags);
}
void shm_barrier(sqlite3_file* file) {
    sqlite3_file* real = faulty(file)->real();
    real->pMethods->xShmBarrier(real);
}
int shm_unmap(sqlite3_file* file, int remove) {
    sqlite3_file* real = faulty(file)->real();
    return real->pMethods->xShmUnmap(real, remove);
}

// SQLite calls these only when the real file's methods have them (version 3).
int fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    sqlite3_file* real = faulty(file)->real();
    return real->pMethods->xFetch(real, offset, amount, out);
}
int unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    sqlite3_file* real = faulty(file)->real();
    return real->pMethods->xUnfetch(real, offset, page);
}

}  // namespace

FaultyDisk::FaultyDisk() {
    // Looked up before registering; afterwards the default would be this object and open would
    // call itself.
    real_vfs = sqlite3_vfs_find(nullptr);
    m_vfs = *real_vfs;
    m_vfs.zName = "faulty-disk";
    // SQLite allocates this many bytes for a file, enough for the wrapper and the real file behind
    // it.
    m_vfs.szOsFile = static_cast<int>(sizeof(FaultyFile)) + real_vfs->szOsFile;
    m_vfs.xOpen = &FaultyDisk::open;
    m_vfs.pNext = nullptr;
    // The 1 makes it the default, so code that names no file system goes through it.
    sqlite3_vfs_register(&m_vfs, 1);
}

FaultyDisk::~FaultyDisk() {
    // SQLite holds a pointer to m_vfs, so databases opened through it must be closed before this
    // runs.
    sqlite3_vfs_unregister(&m_vfs);
    sqlite3_vfs_register(real_vfs, 1);
    // The switches outlive the object and would otherwise carry over into the next one.
    s_read_only = false;
    s_full = false;
    s_remove_when_mapped.clear();
}

int FaultyDisk::open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags,
                     int* out_flags) {
    auto* ours = faulty(file);
    // SQLite calls xClose on a file whose methods are set even if the open failed, so they stay
    // null until the real open has worked.
    ours->base.pMethods = nullptr;
    if (s_read_only && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL))) {
        // Create has to go together with read-write, since SQLite allows it only with that flag.
        // Other files, such as temporary ones, keep their flags.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    int rc = real_vfs->xOpen(real_vfs, name, ours->real(), flags, out_flags);
    if (rc != SQLITE_OK || !ours->real()->pMethods) {
        return rc;
    }
    const sqlite3_io_methods* real = ours->real()->pMethods;
    // Filled by position, so the order must be that of sqlite3_io_methods. The real version number
    // keeps SQLite from calling methods the real file lacks.
    ours->methods = {real->iVersion,
                     close,
                     read,
                     &FaultyDisk::write,
                     &FaultyDisk::truncate,
                     sync,
                     file_size,
                     lock,
                     unlock,
                     check_reserved,
                     control,
                     sector_size,
                     characteristics,
                     &FaultyDisk::shm_map,
                     shm_lock,
                     shm_barrier,
                     shm_unmap,
                     fetch,
                     unfetch};
    ours->base.pMethods = &ours->methods;
    return rc;
}

int FaultyDisk::write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    if (s_full) {
        return SQLITE_FULL;
    }
    sqlite3_file* real = faulty(file)->real();
    return real->pMethods->xWrite(real, data, amount, offset);
}

int FaultyDisk::shm_map(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
    if (s_read_only) {
        return SQLITE_CANTOPEN;
    }
    sqlite3_file* real = faulty(file)->real();
    const int rc = real->pMethods->xShmMap(real, page, size, extend, out);
    if (rc == SQLITE_OK && !s_remove_when_mapped.empty()) {
        std::error_code ec;
        // The exchange empties the path before the removal, so it happens once and later mappings
        // leave a folder made anew alone. Errors go into ec and are ignored.
        std::filesystem::remove_all(std::exchange(s_remove_when_mapped, {}), ec);
    }
    return rc;
}

int FaultyDisk::truncate(sqlite3_file* file, sqlite3_int64 size) {
    if (s_full) {
        return SQLITE_FULL;
    }
    sqlite3_file* real = faulty(file)->real();
    return real->pMethods->xTruncate(real, size);
}

}  // namespace engine::testing
