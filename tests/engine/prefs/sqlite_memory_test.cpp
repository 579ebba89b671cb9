#include "engine/prefs/sqlite_memory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>

#include "engine/prefs/pref_store.h"
#include "tests/support/temp_dir.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace engine {
namespace {

TEST(SqliteMemory, IsTakenBySQLiteBeforeItStarts) {
    EXPECT_TRUE(install_sqlite_memory());
}

// Each size is served by a block that holds it, up to a quarter more (plus the first steps'
// rounding); blocks beyond the lists hold their size exactly.
TEST(SqliteMemory, ABlockHoldsWhatWasAskedAndLittleMore) {
    for (const int size : {1, 16, 17, 100, 129, 1000, 4100, 40000, 65536, 65537, 1 << 20}) {
        SCOPED_TRACE(size);
        void* block = sqlite3_malloc(size);
        ASSERT_NE(block, nullptr);
        const auto held = static_cast<int>(sqlite3_msize(block));
        EXPECT_GE(held, size);
        EXPECT_LE(held, size + size / 4 + 16);
        std::memset(block, 0x5a, static_cast<std::size_t>(held));
        sqlite3_free(block);
    }
}

TEST(SqliteMemory, AResizedBlockKeepsItsBytesAndStaysWhereItHasRoom) {
    auto* block = static_cast<unsigned char*>(sqlite3_malloc(100));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 100; ++i) {
        block[i] = static_cast<unsigned char>(i);
    }
    EXPECT_EQ(sqlite3_realloc(block, 40), block);
    auto* grown = static_cast<unsigned char*>(sqlite3_realloc(block, 5000));
    ASSERT_NE(grown, nullptr);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(grown[i], i);
    }
    sqlite3_free(grown);
}

// A block given back waits for the next one of its size (poisoned meanwhile under the
// address sanitizer): the heap is not asked again.
TEST(SqliteMemory, ABlockGivenBackIsHandedOutAgain) {
    void* first = sqlite3_malloc(300);
    ASSERT_NE(first, nullptr);
    sqlite3_free(first);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_TRUE(__asan_address_is_poisoned(static_cast<char*>(first) + 16));
#endif
    const std::size_t asked = sqlite_memory_heap_requests();
    void* again = sqlite3_malloc(290);
    EXPECT_EQ(again, first);
    EXPECT_EQ(sqlite_memory_heap_requests(), asked);
    sqlite3_free(again);
}

// The writes of play (a coin taken, again and again) find their blocks waiting once the store
// has written a few.
TEST(SqliteMemory, AStoreWritingAgainAndAgainAsksTheHeapForNothingMore) {
    bulwark::testing::TempDir dir;
    auto store = PrefStore::open(dir.path() / kPrefsFileName);
    const auto write_round = [&](int i) {
        store->set_int("gold", i);
        store->set_int("level_1_star", i % 3);
        store->set_float("volume", 0.5f);
        EXPECT_EQ(store->get_int("gold"), i);
    };
    for (int i = 0; i < 20; ++i) {
        write_round(i);
    }
    const std::size_t asked = sqlite_memory_heap_requests();
    for (int i = 0; i < 500; ++i) {
        write_round(i);
    }
    EXPECT_EQ(sqlite_memory_heap_requests(), asked);
    EXPECT_TRUE(store->failure().empty());
}

}  // namespace
}  // namespace engine
