#pragma once

#include <sqlite3.h>

#include <filesystem>

namespace engine::testing {

// Stands in for a disk that goes wrong under the preference store: made the default SQLite
// file system while it lives, it passes everything to the real one except what it is told to
// fail. A read-only file opens read-only, as the operating system does for a file without
// write permission (which root, running the tests here, would not see), and its write-ahead
// log's shared memory cannot be made, as in a read-only folder; a full disk fails every write
// with SQLITE_FULL after creating the file, as a disk without a free block does. A folder can be
// set to be removed, with everything in it, once SQLite has mapped a file's shared memory, as
// if it went while the store was opening.
class FaultyDisk {
public:
    FaultyDisk();
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    void set_read_only(bool on) { s_read_only = on; }
    void set_full(bool on) { s_full = on; }
    void remove_once_mapped(const std::filesystem::path& folder) { s_remove_when_mapped = folder; }

private:
    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags,
                    int* out_flags);
    static int write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset);
    static int truncate(sqlite3_file* file, sqlite3_int64 size);
    static int shm_map(sqlite3_file* file, int page, int size, int extend, void volatile** out);

    static inline bool s_read_only = false;
    static inline bool s_full = false;
    static inline std::filesystem::path s_remove_when_mapped;
    sqlite3_vfs m_vfs{};
};

}  // namespace engine::testing
