/*
 * Checks the preference store's typed setters and getters, its deletes and the trace of its
 * writes. The table-driven tests write one key per case and read it back through all three typed
 * getters, in memory and after reopening a file. Where a row must hold something other than what
 * the setters write, the test inserts it with raw SQLite into the prefs table that an earlier
 * opening of the store created. It then opens the store again and compares the values read with
 * the log lines captured meanwhile. Each case has its own store or file, so no result depends on
 * the case before.
 */
#include "engine/prefs/pref_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>

#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

using bulwark::testing::TempDir;

// Reads in binary, so bytes arrive untranslated. A file that cannot be opened gives an empty
// string, which the trace test then reports as zero lines instead of five.
std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

enum class Kind { none, integer, real, text };

// Only the value field that matches kind is written and compared; the others are filler. The text
// is a std::string because a plain char pointer would end at the nul in "a\0b", losing the last
// two of its three bytes.
struct TypedCase {
    const char* name;
    Kind kind;
    int int_value;
    float float_value;
    std::string text_value;
};

// Each case writes key "k" (or nothing) into a fresh store; reading it as its own type gives
// the value, every other type gives the default passed to the getter.
const TypedCase kTypedCases[] = {
    {"absent", Kind::none, 0, 0.0f, ""},
    {"int", Kind::integer, 42, 0.0f, ""},
    {"int zero", Kind::integer, 0, 0.0f, ""},
    {"int min", Kind::integer, INT_MIN, 0.0f, ""},
    {"int max", Kind::integer, INT_MAX, 0.0f, ""},
    {"float", Kind::real, 0, 0.1f, ""},
    {"negative float", Kind::real, 0, -1234.5f, ""},
    {"string", Kind::text, 0, 0.0f, "player one"},
    {"empty string", Kind::text, 0, 0.0f, ""},
    {"utf-8 string", Kind::text, 0, 0.0f, "\xe9\x87\x91\xe5\xb8\x81"},
    {"string with nul", Kind::text, 0, 0.0f, std::string("a\0b", 3)},
};

void write_case(PrefStore& store, const TypedCase& c) {
    switch (c.kind) {
        case Kind::none:
            break;
        case Kind::integer:
            store.set_int("k", c.int_value);
            break;
        case Kind::real:
            store.set_float("k", c.float_value);
            break;
        case Kind::text:
            store.set_string("k", c.text_value);
            break;
    }
}

// The defaults -7, -7.5f and "fallback" are values no case stores, so a getter that fell back
// cannot pass for one that found the row: "int zero" must give 0, not -7. Floats are compared
// exactly, so 0.1f has to come back as the very same float.
void check_case(const PrefStore& store, const TypedCase& c) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(store.has_key("k"), c.kind != Kind::none);
    EXPECT_EQ(store.get_int("k", -7), c.kind == Kind::integer ? c.int_value : -7);
    EXPECT_EQ(store.get_float("k", -7.5f), c.kind == Kind::real ? c.float_value : -7.5f);
    EXPECT_EQ(store.get_string("k", "fallback"), c.kind == Kind::text ? c.text_value : "fallback");
}

TEST(PrefStoreTyped, EachTypeReadsBackAndOtherTypesGiveTheDefault) {
    for (const TypedCase& c : kTypedCases) {
        auto store = PrefStore::in_memory();
        write_case(*store, c);
        check_case(*store, c);
    }
}

TEST(PrefStoreTyped, ValuesSurviveReopeningTheFile) {
    TempDir dir;
    for (const TypedCase& c : kTypedCases) {
        std::filesystem::path file = dir.path() / (std::string(c.name) + ".db");
        // The write and the check each open the file themselves, so the value checked has to come
        // from the file and not from the memory of the store that wrote it.
        write_case(*PrefStore::open(file), c);
        check_case(*PrefStore::open(file), c);
    }
}

TEST(PrefStoreTyped, DefaultsWithoutArgumentsAreZeroAndEmpty) {
    auto store = PrefStore::in_memory();
    EXPECT_EQ(store->get_int("missing"), 0);
    EXPECT_EQ(store->get_float("missing"), 0.0f);
    EXPECT_EQ(store->get_string("missing"), "");
}

TEST(PrefStoreTyped, RewritingWithAnotherTypeReplacesTheType) {
    auto store = PrefStore::in_memory();
    store->set_int("k", 5);
    store->set_string("k", "five");
    // The integer getter must give its default here, neither the earlier 5 nor anything made from
    // "five".
    EXPECT_EQ(store->get_int("k", -1), -1);
    EXPECT_EQ(store->get_string("k"), "five");
    store->set_float("k", 5.5f);
    EXPECT_EQ(store->get_string("k", "none"), "none");
    EXPECT_EQ(store->get_float("k"), 5.5f);
}

// A save edited by hand, or by another program, may hold a value in another form than the one
// the store writes: read whole when it can be, else reported with what is read instead.
TEST(PrefStoreTyped, ValuesInAnotherFormAreReadWholeOrReported) {
    struct Case {
        const char* name;
        // Spliced as it stands into the INSERT after the key, so its SQL quoting decides what is
        // stored: '3247' is text, 2.5 a real.
        const char* row;  // type, value
        int as_int;
        float as_float;
        const char* logged;  // empty: nothing
    };
    // An expected -1 means the getter gave its default. A whole number out of range is clamped
    // instead: 99999999999999 reads as INT_MAX, -99999999999999 as INT_MIN, both with a log line.
    const Case cases[] = {
        {"64-bit integer", "0, 99999999999999", INT_MAX, -1.0f, "99999999999999, beyond a 32-bit"},
        {"negative 64-bit", "0, -99999999999999", INT_MIN, -1.0f, "beyond a 32-bit"},
        {"integer as text", "0, '3247'", 3247, -1.0f, ""},
        {"integer as other text", "0, '32x'", -1, -1.0f, "'32x', which is not a whole number"},
        {"integer as a fraction", "0, 2.5", -1, -1.0f, "'2.5', which is not a whole number"},
        {"float as text", "1, '0.75'", -1, 0.75f, ""},
        {"float as other text", "1, 'loud'", -1, -1.0f, "'loud', which is not a number"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = dir.path() / (std::string(c.name) + ".db");
        // Opened once just to create the prefs table, which the raw INSERT below needs.
        PrefStore::open(file);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        const std::string insert = std::string("INSERT INTO prefs VALUES('k', ") + c.row + ")";
        EXPECT_EQ(sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        auto store = PrefStore::open(file);
        // Capturing starts after the open, so the lines checked are those logged from the reads
        // on.
        LogCapture log;
        EXPECT_EQ(store->get_int("k", -1), c.as_int);
        EXPECT_EQ(store->get_float("k", -1.0f), c.as_float);
        if (*c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << (log.lines().empty() ? "" : log.lines()[0]);
            EXPECT_TRUE(log.contains("key 'k'"));
        } else {
            // The message after << is evaluated only when the check fails, so lines()[0] is never
            // reached on an empty list.
            EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
        }
    }
}

// The row of a key as "type, value", the value quoted as SQL writes it.
std::string stored_row(const std::filesystem::path& file, const char* key) {
    // Uses a connection of its own, so it sees what the file holds, not what the store would
    // answer. A missing key gives an empty string.
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* row = nullptr;
    EXPECT_EQ(
        sqlite3_prepare_v2(db, "SELECT type || ', ' || quote(value) FROM prefs WHERE key = ?1", -1,
                           &row, nullptr),
        SQLITE_OK);
    sqlite3_bind_text(row, 1, key, -1, SQLITE_STATIC);
    std::string text;
    if (sqlite3_step(row) == SQLITE_ROW) {
        // Copied before the finalize, since SQLite frees the column's text along with the
        // statement.
        text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    }
    sqlite3_finalize(row);
    sqlite3_close(db);
    return text;
}

// The type column of a save edited by hand may name another type than its value's: the value
// is read for what it holds, the key is named in the log and the player is told, and nothing
// is written over it before then.
TEST(PrefStoreTyped, AValueMarkedWithAnotherTypeIsReadForWhatItHoldsAndTold) {
    struct Case {
        const char* name;
        const char* row;  // type, value
        int as_int;
        float as_float;
        const char* as_text;
    };
    // The rows are also compared with stored_row, so they must be spelled as quote() prints them:
    // 2.5 would match, 2.50 would not.
    const Case cases[] = {
        {"integer marked as a float", "1, 777", 777, 777.0f, "none"},
        {"integer marked as text", "2, 777", 777, 777.0f, "none"},
        {"fraction marked as text", "2, 2.5", -1, 2.5f, "none"},
        {"integer marked with no type of ours", "99, 777", 777, 777.0f, "none"},
        {"text marked with no type of ours", "99, 'Ranger'", -1, -1.0f, "Ranger"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = dir.path() / (std::string(c.name) + ".db");
        // A well-formed neighbour, to show that the log and the notice name only the mismatched
        // key.
        PrefStore::open(file)->set_int("gold", 5);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        const std::string insert = std::string("INSERT INTO prefs VALUES('dia', ") + c.row + ")";
        EXPECT_EQ(sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        {
            // Must precede the open: here the mismatch is reported on opening, before any getter
            // runs.
            LogCapture log;
            auto store = PrefStore::open(file);
            EXPECT_TRUE(log.contains("key 'dia' holds"))
                << (log.lines().empty() ? "" : log.lines()[0]);
            EXPECT_FALSE(log.contains("key 'gold'"));
            EXPECT_EQ(store->get_int("dia", -1), c.as_int);
            EXPECT_EQ(store->get_float("dia", -1.0f), c.as_float);
            EXPECT_EQ(store->get_string("dia", "none"), c.as_text);
            EXPECT_EQ(store->get_int("gold"), 5);
            EXPECT_EQ(stored_row(file, "dia"), c.row);
            const std::string notice = store->take_notice();
            EXPECT_NE(notice.find("dia"), std::string::npos) << notice;
            EXPECT_EQ(notice.find("gold"), std::string::npos) << notice;
            // Writing through the setter stores a matching type, which is why the reopening below
            // logs nothing and has no notice.
            store->set_int("dia", store->get_int("dia") + 1);
        }
        LogCapture log;
        auto reopened = PrefStore::open(file);
        // The increment read with the default 0, while as_int holds -1 for a fallback, hence the
        // max: 'Ranger' gives 0 + 1 = 1, and 777 gives 778.
        EXPECT_EQ(reopened->get_int("dia"), std::max(c.as_int, 0) + 1);
        EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
        EXPECT_EQ(reopened->take_notice(), "");
    }
}

TEST(PrefStoreDelete, DeleteKeyRemovesOnlyThatKey) {
    auto store = PrefStore::in_memory();
    // GUN1 is a prefix of GUN10, so a delete that matched by prefix would remove both and fail
    // below.
    store->set_int("GUN1", 1);
    store->set_int("GUN10", 1);
    store->delete_key("GUN1");
    store->delete_key("never written");
    EXPECT_FALSE(store->has_key("GUN1"));
    EXPECT_EQ(store->get_int("GUN1", -1), -1);
    EXPECT_TRUE(store->has_key("GUN10"));
}

TEST(PrefStoreDelete, DeleteAllEmptiesTheFileAndLeavesItWritable) {
    TempDir dir;
    std::filesystem::path file = dir.path() / kPrefsFileName;
    {
        auto store = PrefStore::open(file);
        store->set_int("dia", 10);
        store->set_float("volume", 0.5f);
        store->set_string("player_name", "x");
        store->delete_all();
        store->set_int("after", 3);
        store->save();
    }
    auto store = PrefStore::open(file);
    EXPECT_FALSE(store->has_key("dia"));
    EXPECT_FALSE(store->has_key("volume"));
    EXPECT_FALSE(store->has_key("player_name"));
    EXPECT_EQ(store->get_int("after"), 3);
}

TEST(PrefStoreTrace, EveryWriteAndDeleteIsTracedWithItsValueType) {
    TempDir dir;
    std::filesystem::path trace_file = dir.path() / "trace.jsonl";
    {
        Trace trace(trace_file.string());
        Trace::set_active(&trace);
        auto store = PrefStore::in_memory();
        store->set_int("dia", 3);
        store->set_float("vol", 0.25f);
        store->set_string("player_name", "a \"b\"");
        store->get_int("dia");
        store->delete_key("dia");
        store->delete_all();
        // The active trace is a pointer to a local, so it is cleared before the scope ends and the
        // object goes away. The file is read only after that.
        Trace::set_active(nullptr);
    }
    std::string text = read_file(trace_file);
    // One line per write; reads are not traced.
    const char* expected[] = {
        R"("kind":"pref","key":"dia","value":3})",
        R"("kind":"pref","key":"vol","value":0.25})",
        R"("kind":"pref","key":"player_name","value":"a \"b\""})",
        R"("kind":"pref","key":"dia","value":null})",
        R"("kind":"pref","key":null,"value":null})",
    };
    std::size_t lines = 0;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = text.substr(start, end - start);
        // Stops before expected is indexed past its end when there are too many lines; too few are
        // caught by the count after the loop. Lines are matched in order by substring, so whatever
        // precedes "kind" may vary.
        ASSERT_LT(lines, std::size(expected)) << line;
        EXPECT_NE(line.find(expected[lines]), std::string::npos) << line;
        ++lines;
    }
    EXPECT_EQ(lines, std::size(expected));
}

}  // namespace
}  // namespace engine
