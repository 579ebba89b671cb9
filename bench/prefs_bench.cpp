// Cost of the preference store per write and per read, as a ratio to the same work done with
// SQLite prepared statements called directly on a file set up the same way (write-ahead log,
// synchronous=NORMAL, one transaction per write).

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/pref_store.h"

namespace {

// Operations in one iteration of each side. compare() divides by it, so every piece of work passed
// there must touch each key exactly once.
constexpr int kKeys = 2000;

// A temporary directory that lives as long as the object. Each benchmark declares it first, so it
// is destroyed last, after both stores have been closed.
class BenchDir {
public:
    BenchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bulwark-bench-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place with a unique ending, so it needs a
        // writable string. If it fails, m_path stays empty.
        if (mkdtemp(pattern.data())) {
            m_path = pattern;
        }
    }
    ~BenchDir() {
        // The overload with an error code reports failure through it instead of throwing, which a
        // destructor must not do.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The keys are built once, ahead of the timing, so neither side's figures include making strings.
std::vector<std::string> make_keys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) {
        keys.push_back("GUN" + std::to_string(i));
    }
    return keys;
}

// The baseline: the store's table and statements, without the store around them.
class RawStore {
public:
    explicit RawStore(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &m_db);
        sqlite3_exec(m_db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
                     nullptr);
        sqlite3_exec(m_db,
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                     "value) WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        // Preparing compiles the statement against the schema, so the table has to exist by now.
        // Both statements are prepared once and reused, which keeps SQL parsing out of the
        // per-operation cost. The same statement inserts a new key and updates an existing one.
        sqlite3_prepare_v2(m_db,
                           "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) ON "
                           "CONFLICT(key) DO UPDATE SET type = excluded.type, value = "
                           "excluded.value",
                           -1, &m_put, nullptr);
        sqlite3_prepare_v2(m_db, "SELECT type, value FROM prefs WHERE key = ?1", -1, &m_get,
                           nullptr);
    }
    ~RawStore() {
        // Statements go before the connection: sqlite3_close refuses to close while any is left
        // unfinalized.
        sqlite3_finalize(m_put);
        sqlite3_finalize(m_get);
        sqlite3_close(m_db);
    }

    void set_int(const std::string& key, int value) {
        // SQLITE_STATIC makes SQLite use the caller's bytes without copying them, so key must stay
        // alive until the step is done. The next call binds a new key before stepping again.
        sqlite3_bind_text(m_put, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        // Type 0 marks an integer; get_int accepts a row only with this mark.
        sqlite3_bind_int(m_put, 2, 0);
        sqlite3_bind_int(m_put, 3, value);
        sqlite3_step(m_put);
        // A statement must be reset before it can be bound and run again.
        sqlite3_reset(m_put);
    }

    int get_int(const std::string& key) {
        sqlite3_bind_text(m_get, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        int value = 0;
        // Columns may be read only when a row came back, so the step is checked first. A missing
        // key and a value of another type both give 0.
        if (sqlite3_step(m_get) == SQLITE_ROW && sqlite3_column_int(m_get, 0) == 0) {
            value = sqlite3_column_int(m_get, 1);
        }
        sqlite3_reset(m_get);
        return value;
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_put = nullptr;
    sqlite3_stmt* m_get = nullptr;
};

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Each iteration does the work through both, interleaved, so that both see the same disk and
// cache state; the reported time is the store's, the baseline goes into the counters.
template <typename StoreWork, typename RawWork>
void compare(benchmark::State& state, StoreWork store_work, RawWork raw_work) {
    double store_seconds = 0.0;
    double raw_seconds = 0.0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        store_work();
        // Taken before the raw work starts, so the baseline never leaks into the time handed to
        // SetIterationTime.
        double store_time = seconds_since(start);
        start = Clock::now();
        raw_work();
        raw_seconds += seconds_since(start);
        store_seconds += store_time;
        state.SetIterationTime(store_time);
    }
    double operations = static_cast<double>(state.iterations()) * kKeys;
    // For example, 0.01 s of store time in one iteration is 1e7 ns over 2000 keys, or 5000 ns per
    // operation.
    state.counters["store_ns_per_op"] = store_seconds * 1e9 / operations;
    state.counters["raw_ns_per_op"] = raw_seconds * 1e9 / operations;
    state.counters["ratio_to_raw"] = store_seconds / raw_seconds;
}

void BM_PrefWrites(benchmark::State& state) {
    BenchDir dir;
    auto store = engine::PrefStore::open(dir.path() / engine::kPrefsFileName);
    RawStore raw(dir.path() / "raw.db");
    std::vector<std::string> keys = make_keys();
    int round = 0;
    compare(
        state,
        [&] {
            // Advanced only here; the raw work reads the same number, so it relies on compare()
            // running the store's work first. A new value each round means that every write
            // changes its row: the first round inserts, later ones update.
            ++round;
            for (const std::string& key : keys) {
                store->set_int(key, round);
            }
        },
        [&] {
            for (const std::string& key : keys) {
                raw.set_int(key, round);
            }
        });
}

void BM_PrefReads(benchmark::State& state) {
    BenchDir dir;
    auto store = engine::PrefStore::open(dir.path() / engine::kPrefsFileName);
    RawStore raw(dir.path() / "raw.db");
    std::vector<std::string> keys = make_keys();
    // Both stores are filled before the timing, so every read finds its key.
    for (int i = 0; i < kKeys; ++i) {
        store->set_int(keys[i], i);
        raw.set_int(keys[i], i);
    }
    compare(
        state,
        [&] {
            for (const std::string& key : keys) {
                benchmark::DoNotOptimize(store->get_int(key));
            }
        },
        [&] {
            for (const std::string& key : keys) {
                benchmark::DoNotOptimize(raw.get_int(key));
            }
        });
}

}  // namespace

// UseManualTime makes the library report the times passed to SetIterationTime; otherwise it would
// show its own clock, which covers both sides.
BENCHMARK(BM_PrefWrites)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrefReads)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
