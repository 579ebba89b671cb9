/*
 * Checks that the preference store keeps its values, or says what was lost, when a writer is
 * killed, a file is damaged or replaced, a disk is read-only or full, or a write-ahead log is
 * broken. Most tests make a store in a temporary folder, harm it or its disk, and compare the
 * store's values, log lines, failure text and notice. The fixtures build on one that owns the
 * folder and finds files moved aside; one adds a faulty disk, another copies stores whose log is
 * not yet folded in. Stores are closed before their files are read as bytes. The last test covers
 * the choice of save folder.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/prefs/pref_store.h"
#include "tests/engine/prefs/faulty_disk.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

using bulwark::testing::SmallDisk;
using bulwark::testing::TempDir;

// Read in binary, as the result is compared byte for byte; a file that cannot be opened gives an
// empty string.
std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Key i holds a value of type i % 3, so all three kinds of write are covered.
void write_indexed(PrefStore& store, int i) {
    std::string key = "k" + std::to_string(i);
    switch (i % 3) {
        case 0:
            store.set_int(key, i * 7);
            break;
        case 1:
            store.set_float(key, static_cast<float>(i) + 0.5f);
            break;
        default:
            store.set_string(key, "value " + std::to_string(i));
            break;
    }
}

// Has to mirror write_indexed: k3 holds the int 21, k4 the float 4.5 and k5 the string "value 5".
// The numeric defaults of -1 are never written, so a missing key fails the check.
void expect_indexed(const PrefStore& store, int i) {
    std::string key = "k" + std::to_string(i);
    switch (i % 3) {
        case 0:
            EXPECT_EQ(store.get_int(key, -1), i * 7) << key;
            break;
        case 1:
            EXPECT_EQ(store.get_float(key, -1.0f), static_cast<float>(i) + 0.5f) << key;
            break;
        default:
            EXPECT_EQ(store.get_string(key), "value " + std::to_string(i)) << key;
            break;
    }
}

TEST(PrefStoreDurability, KilledWriterKeepsEveryAcknowledgedWrite) {
    TempDir dir;
    std::filesystem::path file = dir.path() / kPrefsFileName;
    // Far more writes than happen before the kill, so the child is always killed mid-way.
    constexpr int kWrites = 10'000'000;
    // The index at which the parent kills the child; writes acknowledged between that and the
    // child's death count as well.
    constexpr int kKillAt = 400;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        // Opened after the fork, because an SQLite connection must not be carried from one process
        // into another.
        auto store = PrefStore::open(file);
        for (int i = 0; i < kWrites; ++i) {
            write_indexed(*store, i);
            // The index goes out only once the store call has returned, so an index in the pipe
            // means that write was acknowledged.
            if (write(fds[1], &i, sizeof i) != sizeof i) {
                // Leaves with _exit so that the child does not run the exit handlers and buffered
                // output it shares with the test runner.
                _exit(1);
            }
        }
        _exit(0);
    }
    // With the parent's own copy of the write end open, the read loop would never see the end of
    // the pipe.
    close(fds[1]);
    int acknowledged = -1;
    int index = 0;
    // Goes on after the kill until the pipe is empty, so indices sent before the child died are
    // still taken in.
    while (read(fds[0], &index, sizeof index) == sizeof index) {
        ASSERT_EQ(index, acknowledged + 1);
        acknowledged = index;
        if (index == kKillAt) {
            kill(child, SIGKILL);
        }
    }
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Rules out a child that finished or left with an error, in which case nothing was tested.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_GE(acknowledged, kKillAt);

    LogCapture log;
    auto store = PrefStore::open(file);
    EXPECT_TRUE(log.lines().empty());
    // One more write may have reached the file without its index being sent, so the check stops at
    // the last acknowledged one.
    for (int i = 0; i <= acknowledged; ++i) {
        expect_indexed(*store, i);
    }
}

struct CorruptCase {
    const char* name;
    std::string contents;
};

std::string truncated_store(const TempDir& dir) {
    std::filesystem::path file = dir.path() / "whole.db";
    {
        // The scope closes the store before the file is read, which folds the write-ahead log into
        // it; read earlier, the file could lack most of the 3000 values.
        auto store = PrefStore::open(file);
        for (int i = 0; i < 3000; ++i) {
            write_indexed(*store, i);
        }
    }
    std::string whole = read_file(file);
    // Half the file still has a good header, but pages it counts on are gone.
    return whole.substr(0, whole.size() / 2);
}

// A database of some other program that holds a table like ours among its own.
std::string foreign_database(const TempDir& dir) {
    std::filesystem::path file = dir.path() / "foreign.db";
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db,
                           "CREATE TABLE prefs(key, type, value);"
                           "CREATE TABLE scores(name, points);"
                           "INSERT INTO prefs VALUES('dia', 0, 5)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    return read_file(file);
}

class PrefStoreCorrupt : public ::testing::Test {
protected:
    TempDir m_dir;
    std::filesystem::path m_file = m_dir.path() / kPrefsFileName;

    std::vector<std::filesystem::path> moved_aside() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.path())) {
            std::string name = entry.path().filename().string();
            // A store may be moved together with its log; leaving out the log counts each store
            // once.
            if (name.starts_with("prefs.db.corrupt-") && !name.ends_with("-wal")) {
                found.push_back(entry.path());
            }
        }
        return found;
    }
};

TEST_F(PrefStoreCorrupt, BadFileIsMovedAsideUnderADatedNameAndAFreshStoreIsUsed) {
    // Built before the loop, since two of the contents are made in the folder that the loop
    // empties. The second keeps SQLite's 16-byte opening, whose last byte is a zero, hence the
    // explicit length.
    const CorruptCase cases[] = {
        {"garbage", std::string(5000, '\x5a')},
        {"store header then garbage",
         std::string("SQLite format 3\0", 16) + std::string(4000, '\x01')},
        {"truncated store", truncated_store(m_dir)},
        {"another program's database", foreign_database(m_dir)},
    };
    for (const CorruptCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what building the contents and the case before left, so that exactly one moved
        // file can be expected.
        std::filesystem::remove_all(m_dir.path());
        m_dir.write(kPrefsFileName, c.contents);
        {
            LogCapture log;
            auto store = PrefStore::open(m_file);
            EXPECT_TRUE(log.contains("moved aside"));
            EXPECT_NE(store->take_notice().find("kept aside"), std::string::npos);
            EXPECT_TRUE(log.contains(m_file.string()));
            // Nothing is salvaged, not even from the truncated store, which did hold k0.
            EXPECT_FALSE(store->has_key("k0"));
            store->set_int("fresh", 1);
        }
        auto aside = moved_aside();
        ASSERT_EQ(aside.size(), 1u);
        // prefs.db.corrupt-YYYYMMDD-HHMMSS
        EXPECT_EQ(aside[0].filename().string().size(),
                  std::string("prefs.db.corrupt-").size() + 15);
        EXPECT_EQ(read_file(aside[0]), c.contents);
        LogCapture log;
        // The value set in the fresh store comes back without a log line, so the replacement is a
        // sound file on disk.
        EXPECT_EQ(PrefStore::open(m_file)->get_int("fresh"), 1);
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST_F(PrefStoreCorrupt, SecondBadFileInTheSameSecondKeepsTheFirst) {
    m_dir.write(kPrefsFileName, "not a store");
    PrefStore::open(m_file);
    m_dir.write(kPrefsFileName, "not a store either");
    PrefStore::open(m_file);
    // Holds whether or not the clock moves on between the two opens; within one second the second
    // name has to differ from the first.
    EXPECT_EQ(moved_aside().size(), 2u);
}

TEST_F(PrefStoreCorrupt, UnopenablePathStaysWhereItIsAndTheRunGoesOnInMemory) {
    // A folder where the file should be cannot be opened, whoever runs the test; it is not a
    // damaged store, so nothing is moved.
    std::filesystem::create_directory(m_file);
    LogCapture log;
    auto store = PrefStore::open(m_file);
    EXPECT_TRUE(log.contains("stays as it is"));
    EXPECT_FALSE(store->failure().empty());
    store->set_string("name", "x");
    EXPECT_EQ(store->get_string("name"), "x");
    EXPECT_TRUE(std::filesystem::is_directory(m_file));
    EXPECT_TRUE(moved_aside().empty());
}

TEST_F(PrefStoreCorrupt, PathThatCannotBeCreatedFallsBackToMemory) {
    // A path through a regular file cannot be made into a folder, whatever rights the test runs
    // with.
    std::filesystem::path blocker = m_dir.write("blocker", "a file, not a folder");
    LogCapture log;
    auto store = PrefStore::open(blocker / kPrefsFileName);
    EXPECT_TRUE(log.contains("in memory"));
    store->set_int("dia", 4);
    EXPECT_EQ(store->get_int("dia"), 4);
}

// A sound save on a disk that goes wrong: the file is never moved aside, keeps its last
// committed values, and the run keeps going with its values in memory.
class PrefStoreFaultyDisk : public PrefStoreCorrupt {
protected:
    // The default SQLite file system for the whole test. The stores are local to the test bodies
    // and helpers, so they are closed before it goes.
    testing::FaultyDisk m_disk;

    // Saves the two values that expect_progress_kept looks for; call it before switching a fault
    // on.
    void write_progress() {
        auto store = PrefStore::open(m_file);
        store->set_int("gold", 500);
        store->set_int("dia", 7);
        ASSERT_TRUE(store->failure().empty());
    }

    void expect_progress_kept() {
        // The faults go off first, so that the open below shows the state of the file and not of
        // the disk.
        m_disk.set_read_only(false);
        m_disk.set_full(false);
        LogCapture log;
        auto store = PrefStore::open(m_file);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_TRUE(store->failure().empty());
        EXPECT_EQ(store->get_int("gold"), 500);
        EXPECT_EQ(store->get_int("dia"), 7);
        EXPECT_TRUE(moved_aside().empty());
    }
};

TEST_F(PrefStoreFaultyDisk, ReadOnlyFileIsKeptAndItsValuesServeTheRun) {
    write_progress();
    std::string before = read_file(m_file);
    m_disk.set_read_only(true);
    {
        LogCapture log;
        auto store = PrefStore::open(m_file);
        EXPECT_TRUE(log.contains("read-only"));
        EXPECT_TRUE(log.contains("progress is not saved"));
        EXPECT_FALSE(log.contains("moved aside"));
        EXPECT_NE(store->failure().find("read-only"), std::string::npos);
        EXPECT_EQ(store->get_int("gold"), 500);
        store->set_int("gold", 600);
        EXPECT_EQ(store->get_int("gold"), 600);
    }
    // Compared after the store has closed, so a write made on closing would show as well.
    EXPECT_EQ(read_file(m_file), before);
    expect_progress_kept();
}

TEST_F(PrefStoreFaultyDisk, FullDiskMidRunKeepsTheLastCommittedFileAndTheValuesInMemory) {
    write_progress();
    std::filesystem::path trace_file = m_dir.path() / "trace.jsonl";
    {
        Trace trace(trace_file.string());
        Trace::set_active(&trace);
        auto store = PrefStore::open(m_file);
        // The last write to reach the disk: the file must still say 510 at the end, while memory
        // goes on to 900.
        store->set_int("gold", 510);
        m_disk.set_full(true);
        LogCapture log;
        store->set_int("gold", 900);
        EXPECT_TRUE(log.contains("cannot write key 'gold'"));
        EXPECT_TRUE(log.contains("progress is not saved"));
        EXPECT_FALSE(store->failure().empty());
        EXPECT_EQ(store->get_int("gold"), 900);
        EXPECT_EQ(store->get_int("dia"), 7);
        store->delete_key("dia");
        EXPECT_FALSE(store->has_key("dia"));
        // Unset while the trace still exists, so that nothing reaches it through a dangling
        // pointer.
        Trace::set_active(nullptr);
    }
    std::string trace = read_file(trace_file);
    // The closing brace right after the value is part of the search: a saved write has no "saved"
    // field. The last of these checks uses the same form to show that 900 was never recorded as
    // saved.
    EXPECT_NE(trace.find(R"("key":"gold","value":510})"), std::string::npos) << trace;
    EXPECT_NE(trace.find(R"("key":"gold","value":900,"saved":false})"), std::string::npos) << trace;
    EXPECT_NE(trace.find(R"("key":"dia","value":null,"saved":false})"), std::string::npos) << trace;
    EXPECT_EQ(trace.find(R"("value":900})"), std::string::npos) << trace;
    m_disk.set_full(false);
    EXPECT_EQ(PrefStore::open(m_file)->get_int("gold"), 510);
    EXPECT_EQ(PrefStore::open(m_file)->get_int("dia"), 7);
    EXPECT_TRUE(moved_aside().empty());
}

TEST_F(PrefStoreFaultyDisk, FullDiskOnAnExistingSaveKeepsIt) {
    write_progress();
    // Full before the store opens, so opening has to read the old values without being able to
    // write.
    m_disk.set_full(true);
    {
        auto store = PrefStore::open(m_file);
        EXPECT_EQ(store->get_int("gold"), 500);
        store->set_int("gold", 1);
        EXPECT_FALSE(store->failure().empty());
    }
    expect_progress_kept();
}

TEST_F(PrefStoreFaultyDisk, FullDiskOnAFirstStartLeavesNoFileBehind) {
    m_disk.set_full(true);
    {
        LogCapture log;
        auto store = PrefStore::open(m_file);
        EXPECT_TRUE(log.contains("progress is not saved"));
        EXPECT_FALSE(store->failure().empty());
        store->set_int("gold", 3);
        EXPECT_EQ(store->get_int("gold"), 3);
        // The faulty disk lets the file be created and then refuses the writes, so an empty folder
        // means the store removed its own file. It is looked at again after closing.
        EXPECT_TRUE(std::filesystem::is_empty(m_dir.path()));
    }
    EXPECT_TRUE(std::filesystem::is_empty(m_dir.path()));
}

// The save taken away while the game runs: a deleted save is written anew with every value,
// a replaced one is left to whoever replaced it and the values go on in memory.
TEST_F(PrefStoreCorrupt, ASaveDeletedOrReplacedWhileRunningIsNoticed) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& save)> take_away;
        // Whether writes still reach the disk after the save was taken away.
        bool saving_after;
        const char* logged;
    };
    const Case cases[] = {
        {"the save folder deleted",
         [](const auto& save) { std::filesystem::remove_all(save.parent_path()); }, true,
         "was deleted while the game ran"},
        {"the save file deleted", [](const auto& save) { std::filesystem::remove(save); }, true,
         "was deleted while the game ran"},
        {"the save file replaced",
         [](const auto& save) {
             const std::filesystem::path other = save.parent_path() / "other.db";
             // The temporary store closes at the end of this statement, so the rename moves a
             // finished file.
             PrefStore::open(other)->set_int("dia", 1);
             // The running store still has the old file open; only the name now leads to another
             // one.
             std::filesystem::rename(other, save);
         },
         false, "was replaced by another file"},
        {"the folder deleted and a file put in its place",
         [](const auto& save) {
             std::filesystem::remove_all(save.parent_path());
             std::ofstream(save.parent_path()) << "in the way";
         },
         false, "cannot write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path save = m_dir.path() / c.name / kPrefsFileName;
        std::filesystem::create_directories(save.parent_path());
        // Lies beside the case's folder and not in it, as some cases delete that folder.
        const std::filesystem::path trace_file = m_dir.path() / (std::string(c.name) + ".jsonl");
        {
            Trace trace(trace_file.string());
            Trace::set_active(&trace);
            auto store = PrefStore::open(save);
            store->set_int("gold", 500);
            store->set_int("dia", 7);
            c.take_away(save);
            LogCapture log;
            // Two writes: the first meets the missing or foreign file, the second shows that the
            // store stays in the state it then chose.
            store->set_int("dia", 8);
            store->set_int("dia", 9);
            EXPECT_TRUE(log.contains(c.logged)) << (log.lines().empty() ? "" : log.lines()[0]);
            EXPECT_EQ(store->failure().empty(), c.saving_after) << store->failure();
            EXPECT_EQ(store->get_int("gold"), 500);
            EXPECT_EQ(store->get_int("dia"), 9);
            Trace::set_active(nullptr);
        }
        const std::string trace = read_file(trace_file);
        // A write of 9 marked as unsaved must be in the trace exactly when saving has stopped.
        EXPECT_EQ(trace.find(R"("value":9,"saved":false)") == std::string::npos, c.saving_after)
            << trace;
        if (c.saving_after) {
            auto reopened = PrefStore::open(save);
            EXPECT_EQ(reopened->get_int("gold"), 500);
            EXPECT_EQ(reopened->get_int("dia"), 9);
        } else if (std::filesystem::is_regular_file(save)) {
            // The file put in place keeps its own dia of 1, so neither the 8 nor the 9 was written
            // over it. Where the folder became a file, there is no save to open.
            EXPECT_EQ(PrefStore::open(save)->get_int("dia"), 1);
        }
    }
}

// The folder may go while the store is still opening the file, before it has looked at which
// file it is: the first write finds it gone all the same.
TEST_F(PrefStoreFaultyDisk, ASaveFolderRemovedWhileTheStoreOpensIsWrittenAnew) {
    struct Case {
        const char* name;
        bool existing;
    };
    const Case cases[] = {{"a first start", false}, {"an existing save", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path folder = m_dir.path() / c.name;
        const std::filesystem::path save = folder / kPrefsFileName;
        std::filesystem::create_directories(folder);
        if (c.existing) {
            PrefStore::open(save)->set_int("gold", 500);
        }
        // Set after the existing save was made and closed, since the first mapping of shared
        // memory uses it up.
        m_disk.remove_once_mapped(folder);
        {
            LogCapture log;
            auto store = PrefStore::open(save);
            // Shows that the removal took place during the open; without it the rest would test an
            // ordinary write.
            ASSERT_FALSE(std::filesystem::exists(folder));
            store->set_int("dia", 7);
            EXPECT_TRUE(log.contains("was deleted while the game ran"));
            EXPECT_TRUE(store->failure().empty()) << store->failure();
            store->set_int("dia", 8);
        }
        auto reopened = PrefStore::open(save);
        EXPECT_EQ(reopened->get_int("dia"), 8);
        // An existing save gets its 500 back although its file was removed: the value outlived the
        // file in the running store and was written anew.
        EXPECT_EQ(reopened->get_int("gold"), c.existing ? 500 : 0);
    }
}

// A copy of a store and its write-ahead log taken while a second connection holds a read
// open: frame 1 of the log holds the write of "first", frame n + 2 write n.
class PrefStoreWal : public PrefStoreCorrupt {
protected:
    // With the write of "first" this makes 41 frames: k0 is in frame 2 and k39 in frame 41.
    static constexpr int kWrites = 40;

    std::filesystem::path copy_with_log(const std::string& name) {
        std::filesystem::path source = m_dir.path() / (name + "-source") / kPrefsFileName;
        std::filesystem::create_directories(source.parent_path());
        sqlite3* holder = nullptr;
        // Made in an earlier run: the log starts after the table's creation.
        PrefStore::open(source);
        {
            // This inner scope closes the store before the copy is made, while the holder's read
            // is still open.
            auto store = PrefStore::open(source);
            store->set_int("first", 1);
            EXPECT_EQ(sqlite3_open(source.c_str(), &holder), SQLITE_OK);
            // A read kept open stops the store's close from folding the log into the file.
            EXPECT_EQ(sqlite3_exec(holder, "BEGIN; SELECT 1 FROM prefs", nullptr, nullptr, nullptr),
                      SQLITE_OK);
            for (int i = 0; i < kWrites; ++i) {
                store->set_int("k" + std::to_string(i), i);
            }
        }
        std::filesystem::path copy = m_dir.path() / name / kPrefsFileName;
        std::filesystem::create_directories(copy.parent_path());
        std::filesystem::copy_file(source, copy);
        std::string wal = source.string() + "-wal";
        // The log is copied but not the shared-memory file, so whoever opens the copy has to
        // rebuild that.
        std::filesystem::copy_file(wal, copy.string() + "-wal");
        // Only after copying: as the last connection, the holder folds the log into the file and
        // removes it when it closes.
        sqlite3_close(holder);
        return copy;
    }
};

// Flips bits of the byte at an offset of a file.
void damage_byte(const std::filesystem::path& file, long at) {
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    out.seekg(at);
    char byte = 0;
    out.read(&byte, 1);
    // A file stream needs a seek between reading and writing, and the read has moved the position
    // on by one.
    out.seekp(at);
    // The mask is not zero, so the byte changes whatever it was.
    byte = static_cast<char>(byte ^ 0x5a);
    out.write(&byte, 1);
}

void write_file(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The log has a 32-byte header, then frames of a 24-byte header and one page each, counted from 1.
// With 4096-byte pages frame 11 starts at 32 + 10 * 4120 = 41232.
long frame_offset(long page, int n) {
    return 32 + (n - 1) * (24 + page);
}

std::uint32_t read_big_endian(const std::string& bytes, long at) {
    std::uint32_t value = 0;
    for (long i = at; i < at + 4; ++i) {
        // The cast to unsigned keeps bytes of 0x80 and above from being widened with their sign:
        // 00 00 10 00 gives 4096.
        value = (value << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    }
    return value;
}

void put_big_endian(std::string& bytes, long at, std::uint32_t value) {
    // Goes from the last byte to the first, as the lowest eight bits of the value come off first.
    for (long i = at + 3; i >= at; --i, value >>= 8) {
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(value & 0xff);
    }
}

// Gives frame n of a log a new 32-bit field at an offset of its header, and the checksums of
// that frame and of every one after it that the log's writer would have given them.
void rewrite_frame_field(std::string& wal, long page, int n, long field, std::uint32_t value) {
    put_big_endian(wal, frame_offset(page, n) + field, value);
    // The lowest bit of the log's first word tells in which byte order the checksum reads its
    // input. The stored sums themselves are big-endian either way, which is why they are read
    // without a swap.
    const bool big = (read_big_endian(wal, 0) & 1) != 0;
    const auto word = [&](long at) {
        const std::uint32_t x = read_big_endian(wal, at);
        return big ? x : __builtin_bswap32(x);
    };
    // Checksums run on from frame to frame. Frame 1 continues from the sums at byte 24 of the
    // log's header, a later one from those at byte 16 of the frame before.
    const long before = n == 1 ? 24 : frame_offset(page, n - 1) + 16;
    std::uint32_t sum[2] = {read_big_endian(wal, before), read_big_endian(wal, before + 4)};
    // Takes two words a round, each sum feeding the other, and relies on unsigned overflow
    // wrapping. The size must be a multiple of 8.
    const auto add = [&](long from, long size) {
        for (long i = from; i < from + size; i += 8) {
            sum[0] += word(i) + sum[1];
            sum[1] += word(i + 4) + sum[0];
        }
    };
    // Every later frame needs new sums too, since each starts from the one before; a frame cut off
    // at the end is left alone.
    for (long at = frame_offset(page, n); at + 24 + page <= static_cast<long>(wal.size());
         at += 24 + page) {
        // Of the frame's header only the page number and the database size enter the checksum; the
        // salts and the sums do not.
        add(at, 8);
        add(at + 24, page);
        put_big_endian(wal, at + 16, sum[0]);
        put_big_endian(wal, at + 20, sum[1]);
    }
}

long wal_page_size(const std::filesystem::path& wal) {
    const std::string bytes = read_file(wal);
    long page = 0;
    // Bytes 8 to 11 of the log's header hold the page size, highest byte first.
    for (int i = 8; i < 12; ++i) {
        page = (page << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    }
    return page;
}

// However the log is damaged, the log line gives the number of writes that did not come back.
TEST_F(PrefStoreWal, ADamagedLogThatDropsWritesSaysHowMany) {
    const auto frame = [](long page, int n) { return 32 + (n - 1) * (24 + page); };
    struct Case {
        const char* name;
        // Damages the log of the given page size and frame count.
        std::function<void(const std::filesystem::path&, long, int)> damage;
        const char* where;
    };
    // The first case hits page data, 24 bytes of frame header and 100 more into frame 11, and so
    // breaks that frame's checksum. The next two hit bytes 16 and 10, which the header's own
    // checksum covers.
    const Case cases[] = {
        {"a byte in the page of frame 11",
         [&](const auto& wal, long page, int) { damage_byte(wal, frame(page, 11) + 24 + 100); },
         "at frame 11"},
        {"the header's first salt", [](const auto& wal, long, int) { damage_byte(wal, 16); },
         "in its header"},
        {"the header's page size", [](const auto& wal, long, int) { damage_byte(wal, 10); },
         "in its header"},
        {"the salts of every frame",
         [&](const auto& wal, long page, int frames) {
             // The checksum leaves out the salts, but SQLite takes a frame whose salts differ from
             // the header's for a leftover of an older log, so replay ends at the first frame.
             for (int n = 1; n <= frames; ++n) {
                 damage_byte(wal, frame(page, n) + 8);
             }
         },
         "at frame 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path copy = copy_with_log(c.name);
        const std::filesystem::path wal = copy.string() + "-wal";
        // Read before the damage, which in one case changes the page size itself.
        const long page = wal_page_size(wal);
        // With 4096-byte pages and 41 frames the log has 168952 bytes, and (168952 - 32) / 4120
        // gives 41 again.
        const int frames = static_cast<int>((std::filesystem::file_size(wal) - 32) /
                                            static_cast<unsigned long>(24 + page));
        c.damage(wal, page, frames);
        LogCapture log;
        auto store = PrefStore::open(copy);
        // The loss is counted from the store and not fixed, so the message has to agree with what
        // is really gone. Damage in frame 11, which holds k9, loses k9 to k39: 31 writes.
        int missing = store->has_key("first") ? 0 : 1;
        for (int i = 0; i < kWrites; ++i) {
            missing += store->has_key("k" + std::to_string(i)) ? 0 : 1;
        }
        ASSERT_GT(missing, 0);
        const std::string notice = store->take_notice();
        EXPECT_NE(notice.find(std::to_string(missing) + " writes were lost"), std::string::npos)
            << notice;
        // The notice is handed out once; a second call gives nothing.
        EXPECT_EQ(store->take_notice(), "");
        EXPECT_TRUE(log.contains("write-ahead log of " + copy.string() + " is damaged " + c.where +
                                 "; the " + std::to_string(missing) +
                                 " writes from there on are lost"))
            << (log.lines().empty() ? "nothing logged" : log.lines()[0]);
    }
    // The counterpart: an undamaged copy opens without a word and has its last write.
    LogCapture log;
    auto store = PrefStore::open(copy_with_log("healthy"));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(store->take_notice(), "");
    EXPECT_EQ(store->get_int("k" + std::to_string(kWrites - 1), -1), kWrites - 1);
}

// A log that held writes the store cannot take is told as writes lost, whatever was done to it;
// one cut inside a frame is a write torn by a crash and is not.
TEST_F(PrefStoreWal, ALogThatHeldWritesIsToldWhateverTheDamageAndATornOneIsNot) {
    struct Case {
        const char* name;
        std::function<void(std::string& wal, long page)> damage;
        bool told;
    };
    const Case cases[] = {
        {"zeroed", [](std::string& wal, long) { wal.assign(wal.size(), '\0'); }, true},
        {"random bytes",
         [](std::string& wal, long) {
             // A fixed seed, so each run damages the log in the same way.
             std::mt19937 random(7);
             for (char& byte : wal) {
                 byte = static_cast<char>(random());
             }
         },
         true},
        {"a flipped byte in the header",
         [](std::string& wal, long) { wal[20] = static_cast<char>(wal[20] ^ 0x5a); }, true},
        {"cut inside a frame",
         [](std::string& wal, long page) {
             // Cuts in the middle of frame 20's page. Frames 1 to 19 stay whole, and frame 19
             // holds k17, the value looked for below.
             wal.resize(static_cast<std::size_t>(frame_offset(page, 20) + 24 + page / 2));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path copy = copy_with_log(c.name);
        const std::filesystem::path wal = copy.string() + "-wal";
        std::string bytes = read_file(wal);
        c.damage(bytes, wal_page_size(wal));
        write_file(wal, bytes);
        LogCapture log;
        auto store = PrefStore::open(copy);
        const std::string notice = store->take_notice();
        EXPECT_EQ(notice.find("writes") != std::string::npos, c.told) << notice;
        if (c.told) {
            EXPECT_TRUE(log.contains("write-ahead log of " + copy.string() + " is damaged"));
            EXPECT_TRUE(log.contains("are lost"));
        } else {
            EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
            EXPECT_EQ(store->get_int("k17", -1), 17);
        }
        store->set_int("after", 1);
        // Read through a second store while the first is still open, so the write must have
        // reached the files and not just the first store's memory.
        EXPECT_EQ(PrefStore::open(copy)->get_int("after"), 1);
    }
}

// A frame may pass its checksum and still name a page or a database size that the file and its
// log cannot hold: that is damage, told, and nothing is made that size; SQLite replays what
// follows it, and so does the copy of a save that cannot be written. A frame naming page 0 ends
// the log.
TEST_F(PrefStoreWal, AFrameNamingAPageOrSizeBeyondTheFileIsDamage) {
    struct Case {
        const char* name;
        // Offset in the frame's header: 0 is the page number, 4 the database size in pages after a
        // commit.
        long field;
        std::uint32_t value;
        const char* logged;
        // The highest key that must come back. Page number zero ends the log at frame 11, which
        // held k9, so k8 is the last; after the other two the replay goes on to k39.
        int last_key;
    };
    const Case cases[] = {
        {"page number", 0, 0xfffffff0, "at frame 11, which names a page or a size beyond",
         kWrites - 1},
        {"database size", 4, 0xfffffff0, "at frame 11, which names a page or a size beyond",
         kWrites - 1},
        {"page number zero", 0, 0, "at frame 11; the 31 writes from there on are lost", 8},
    };
    for (const Case& c : cases) {
        for (const bool read_only : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (read_only ? ", read-only" : ", writable"));
            const std::filesystem::path copy =
                copy_with_log(std::string(c.name) + (read_only ? " read-only" : ""));
            const std::filesystem::path wal = copy.string() + "-wal";
            std::string bytes = read_file(wal);
            // The checksums are made to match the new field, so the store has to judge the value
            // itself and cannot rely on a failed checksum.
            rewrite_frame_field(bytes, wal_page_size(wal), 11, c.field, c.value);
            write_file(wal, bytes);
            testing::FaultyDisk disk;
            disk.set_read_only(read_only);
            LogCapture log;
            auto store = PrefStore::open(copy);
            EXPECT_TRUE(
                log.contains("write-ahead log of " + copy.string() + " is damaged " + c.logged))
                << (log.lines().empty() ? "nothing logged" : log.lines()[0]);
            EXPECT_NE(store->take_notice(), "");
            EXPECT_EQ(store->failure().empty(), !read_only);
            EXPECT_EQ(store->get_int("k" + std::to_string(c.last_key), -1), c.last_key);
            // The key after the last is k9 for page number zero, lost with its frame, and
            // otherwise k40, which was never written.
            EXPECT_EQ(store->has_key("k" + std::to_string(c.last_key + 1)), false);
        }
    }
}

// A save whose last writes sit in its write-ahead log, with no shared-memory file beside it (the
// game was killed, or the folder copied), on a disk where none can be made: every value is
// read all the same and the run goes on in memory.
TEST_F(PrefStoreWal, AnUnwritableSaveWithItsLogStillGivesEveryValue) {
    enum class Disk { injected_read_only, read_only_mount, full_mount };
    struct Case {
        const char* name;
        Disk disk;
    };
    const Case cases[] = {
        {"read-only, injected", Disk::injected_read_only},
        {"read-only mount", Disk::read_only_mount},
        {"full disk", Disk::full_mount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path copy = copy_with_log(c.name);
        // A shared-memory file already there would spare SQLite from making one, and the case
        // under test would not arise.
        ASSERT_FALSE(std::filesystem::exists(copy.string() + "-shm"));
        // Present in every case, but with its switches off it only passes calls on, so the mounted
        // disks show their own faults.
        testing::FaultyDisk injected;
        SmallDisk disk;
        std::filesystem::path file = copy;
        if (c.disk == Disk::injected_read_only) {
            injected.set_read_only(true);
        } else {
            // Where the machine does not allow the mount, the test is skipped with the reason,
            // along with the cases still to come.
            if (auto why = disk.mount(512)) {
                GTEST_SKIP() << *why;
            }
            file = disk.path() / kPrefsFileName;
            // Both files must be in place before the disk is filled or made read-only.
            std::filesystem::copy_file(copy, file);
            std::filesystem::copy_file(copy.string() + "-wal", file.string() + "-wal");
            if (c.disk == Disk::full_mount) {
                disk.fill();
            } else if (auto why = disk.make_read_only()) {
                GTEST_SKIP() << *why;
            }
        }
        LogCapture log;
        auto store = PrefStore::open(file);
        EXPECT_FALSE(store->failure().empty());
        EXPECT_TRUE(log.contains("progress is not saved"));
        EXPECT_FALSE(log.contains("starting from none")) << log.lines().front();
        EXPECT_EQ(store->get_int("first", -1), 1);
        // These values sit in the log and not in the main file, so finding all of them shows that
        // the log was read without shared memory.
        for (int i = 0; i < kWrites; ++i) {
            EXPECT_EQ(store->get_int("k" + std::to_string(i), -1), i);
        }
        store->set_int("k0", 100);
        EXPECT_EQ(store->get_int("k0"), 100);
    }
}

// Sets or unsets an environment variable for the test's lifetime.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            // Copied, because setenv and unsetenv may invalidate the text that getenv points to.
            m_old = old;
        }
        // Null removes the variable while "" sets it empty, two states that the save folder test
        // tells apart.
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // A variable that was not set before is removed again and not left empty.
    ~ScopedEnv() { m_old ? setenv(m_name, m_old->c_str(), 1) : unsetenv(m_name); }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(SaveDir, OptionThenXdgDataHomeThenHome) {
    TempDir dir;
    std::string xdg = (dir.path() / "xdg").string();
    std::string home = (dir.path() / "home").string();
    std::filesystem::path option = dir.path() / "option" / "nested";
    struct Case {
        const char* name;
        std::optional<std::filesystem::path> option;
        const char* xdg;
        std::filesystem::path expected;
    };
    // The option is taken as it is, while the other two get a folder of the game's own below them.
    // An empty XDG_DATA_HOME counts as unset, so both lead to HOME.
    const Case cases[] = {
        {"option wins", option, xdg.c_str(), option},
        {"xdg", std::nullopt, xdg.c_str(), dir.path() / "xdg" / "bulwark"},
        {"empty xdg", std::nullopt, "", dir.path() / "home" / ".local/share/bulwark"},
        {"no xdg", std::nullopt, nullptr, dir.path() / "home" / ".local/share/bulwark"},
    };
    ScopedEnv home_env("HOME", home.c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case and undone at its end, so no value leaks into the next.
        ScopedEnv xdg_env("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(resolve_save_dir(c.option), c.expected);
        // Resolving also creates the folder, with its missing parents; the last case finds it
        // already made by the one before.
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));
    }
}

}  // namespace
}  // namespace engine
