#include "engine/prefs/pref_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/prefs/sqlite_memory.h"

namespace engine {
namespace {

// Before main, so that no connection or file system made first leaves SQLite on malloc.
[[maybe_unused]] const bool g_sqlite_memory = install_sqlite_memory();

// The type stored beside each value; the numbers are part of the file format.
enum class ValueType : int { integer = 0, real = 1, text = 2 };

// The value column has no NOT NULL: SQLite stores a NaN float as NULL.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
    "WITHOUT ROWID";

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Leaves a kept statement ready for its next use whatever way the call ends.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : m_statement(statement) {}
    ~StatementUse() {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* m_statement;
};

void bind_key(sqlite3_stmt* statement, std::string_view key) {
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

// Runs a statement and returns the first column of each row as text; nullopt on error.
std::optional<std::vector<std::string>> query_texts(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        return std::nullopt;
    }
    Statement statement(raw);
    std::vector<std::string> rows;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        rows.emplace_back(text ? text : "");
    }
    if (rc != SQLITE_DONE) {
        return std::nullopt;
    }
    return rows;
}

// Writes the whole database into a new file at path; the reason when that fails. The statement
// is finalized before it returns, so that the source can be closed at once afterwards.
std::optional<std::string> copy_into(sqlite3* db, const std::string& path) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &raw, nullptr) != SQLITE_OK) {
        return sqlite3_errmsg(db);
    }
    Statement copy(raw);
    sqlite3_bind_text(raw, 1, path.c_str(), static_cast<int>(path.size()), SQLITE_STATIC);
    if (sqlite3_step(raw) != SQLITE_DONE) {
        return sqlite3_errmsg(db);
    }
    return std::nullopt;
}

std::string date_stamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::filesystem::path sibling(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += std::string(suffix);
    return result;
}

// Moves an unusable store and its write-ahead log aside. The log has to go too: left in place
// it could be replayed into the fresh file. Returns the new name of the store, or empty.
std::filesystem::path move_aside(const std::filesystem::path& file) {
    std::string base = ".corrupt-" + date_stamp();
    std::filesystem::path target = sibling(file, base);
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(target, ec); ++n) {
        target = sibling(file, base + "-" + std::to_string(n));
    }
    std::filesystem::rename(file, target, ec);
    if (ec) {
        return {};
    }
    std::filesystem::rename(sibling(file, "-wal"), sibling(target, "-wal"), ec);
    std::filesystem::remove(sibling(file, "-shm"), ec);
    return target;
}

// The write-ahead log's layout: a 32-byte header, then frames of a 24-byte header and a page.
// Fields are big-endian; the checksums run over 32-bit words in the byte order the magic
// number names.
constexpr std::size_t kWalHeader = 32;
constexpr std::size_t kFrameHeader = 24;
constexpr std::uint32_t kWalMagic = 0x377f0682;
constexpr std::uint32_t kWalVersion = 3007000;

std::uint32_t big_endian(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// Adds the bytes (a multiple of 8) to the running checksum s.
void wal_checksum(const unsigned char* data, std::size_t size, bool big, std::uint32_t s[2]) {
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        std::uint32_t x0 = big_endian(data + i);
        std::uint32_t x1 = big_endian(data + i + 4);
        if (!big) {
            x0 = __builtin_bswap32(x0);
            x1 = __builtin_bswap32(x1);
        }
        s[0] += x0 + s[1];
        s[1] += x1 + s[0];
    }
}

bool valid_page_size(std::size_t page) {
    return page >= 512 && page <= 65536 && (page & (page - 1)) == 0;
}

// The bytes of a file; empty when it is no file or cannot be read.
std::string read_whole(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return in ? bytes.str() : std::string();
}

// The page size a database file's header gives, 0 when it gives none.
std::size_t database_page_size(const std::string& database) {
    if (database.size() < 100) {
        return 0;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(database.data());
    const std::size_t page = (std::size_t{bytes[16]} << 8) | bytes[17];
    return page == 1 ? 65536 : page;
}

// What a write-ahead log holds, read the way SQLite replays it: from the header through
// every frame whose salts match the header's and whose checksum chain holds, up to the last
// commit among them; everything after the first frame that fails is dropped.
//
// To say how much that drops, the log is read further than SQLite does. A frame is one of
// this log's when its salts match the header's or its own checksum holds, seeded by the
// stored checksum before it (each of the two survives damage to the other), or when a later
// frame carries the header's salts. Frames of an older generation left behind a reset match
// neither and end the log. Commits already copied into the database file (a checkpoint that
// could not empty the log) are not lost, whatever happened to the log.
//
// A frame that names page 0 ends the log as SQLite reads it. One that names a page or a
// database size beyond what the file and its log can hold (each frame adds one page at most)
// is replayed by SQLite, but what it names there is never read: it is damage, told, and not
// folded into the image. A log whose header is damaged with whole frames behind it none of
// which can be read (zeroed or overwritten) held writes that SQLite drops all the same.
struct WalReading {
    std::size_t page = 0;
    // Offsets of the frames SQLite replays, in order, and the database's size in pages after
    // their last commit.
    std::vector<std::size_t> replayed;
    std::uint32_t pages_after = 0;
    // The most pages the database can have with this log, and the first frame SQLite replays
    // that names more (-1: none).
    std::size_t most_pages = 0;
    int beyond_frame = -1;
    // Commits of this log that SQLite drops, and the first frame it refuses (0: the header).
    int lost_commits = 0;
    int damaged_frame = -1;
    // The whole frames of a log damaged in its header of which no write can be told.
    std::size_t unreadable_frames = 0;
};

struct WalFrame {
    std::size_t at;
    bool commit;
    bool replayed;
    // Its salts and checksum hold: a damaged last frame that is not intact may be a torn write.
    bool intact;
    // Its page and database size are within what the file and its log can hold.
    bool in_bounds;
};

class WalReader {
public:
    WalReader(const std::string& wal, const std::string& database)
        : m_wal(wal),
          m_database(database),
          m_bytes(reinterpret_cast<const unsigned char*>(wal.data())) {}

    WalReading read() {
        if (m_wal.size() < kWalHeader) {
            return m_reading;
        }
        read_header();
        m_reading.most_pages = m_database.size() / m_reading.page + whole_frames();
        const std::vector<WalFrame> frames = read_frames();
        const std::size_t kept = std::max(replayed_commits(frames), checkpointed_commits(frames));
        for (std::size_t i = 0; i < m_reading.replayed.size(); ++i) {
            if (!frames[i].in_bounds && m_reading.beyond_frame < 0) {
                m_reading.beyond_frame = static_cast<int>(i) + 1;
            }
        }
        for (std::size_t i = kept; i < frames.size(); ++i) {
            if (!frames[i].replayed && m_reading.damaged_frame < 0) {
                m_reading.damaged_frame = m_header_ok ? static_cast<int>(i) + 1 : 0;
            }
            m_reading.lost_commits += frames[i].commit ? 1 : 0;
        }
        // A damaged last frame with nothing after it may be a write torn by a crash, never
        // acknowledged.
        if (m_header_ok && m_reading.damaged_frame == static_cast<int>(frames.size()) &&
            !frames.back().intact) {
            m_reading.lost_commits = 0;
        }
        if (!m_header_ok && m_reading.lost_commits == 0 && kept == 0) {
            m_reading.unreadable_frames = whole_frames();
        }
        return m_reading;
    }

private:
    void read_header() {
        const std::uint32_t magic = big_endian(m_bytes);
        const bool magic_ok = (magic & ~1u) == kWalMagic;
        m_big = magic_ok && (magic & 1u) != 0;
        std::uint32_t sum[2] = {0, 0};
        wal_checksum(m_bytes, 24, m_big, sum);
        const std::size_t header_page = big_endian(m_bytes + 8);
        m_header_ok = magic_ok && big_endian(m_bytes + 4) == kWalVersion &&
                      valid_page_size(header_page) && sum[0] == big_endian(m_bytes + 24) &&
                      sum[1] == big_endian(m_bytes + 28);
        // A damaged header may give a wrong page size; the database file gives the same one.
        m_reading.page = m_header_ok ? header_page : database_page_size(m_database);
        if (!valid_page_size(m_reading.page)) {
            m_reading.page = valid_page_size(header_page) ? header_page : 4096;
        }
    }

    bool salts_match(std::size_t at) const {
        return std::memcmp(m_bytes + at + 8, m_bytes + 16, 8) == 0;
    }

    std::size_t whole_frames() const {
        return (m_wal.size() - kWalHeader) / (kFrameHeader + m_reading.page);
    }

    std::vector<WalFrame> read_frames() const {
        const std::size_t frame_size = kFrameHeader + m_reading.page;
        const std::size_t most_pages = m_reading.most_pages;
        std::size_t last_with_salts = 0;
        for (std::size_t at = kWalHeader; at + frame_size <= m_wal.size(); at += frame_size) {
            if (salts_match(at)) {
                last_with_salts = at;
            }
        }
        std::vector<WalFrame> frames;
        std::uint32_t stored[2] = {big_endian(m_bytes + 24), big_endian(m_bytes + 28)};
        bool replaying = m_header_ok;
        for (std::size_t at = kWalHeader; at + frame_size <= m_wal.size(); at += frame_size) {
            const unsigned char* header = m_bytes + at;
            std::uint32_t local[2] = {stored[0], stored[1]};
            wal_checksum(header, 8, m_big, local);
            wal_checksum(header + kFrameHeader, m_reading.page, m_big, local);
            stored[0] = big_endian(header + 16);
            stored[1] = big_endian(header + 20);
            const bool chain_ok = local[0] == stored[0] && local[1] == stored[1];
            if (!salts_match(at) && !chain_ok && at > last_with_salts) {
                break;
            }
            const std::size_t page_number = big_endian(header);
            const std::size_t pages_after = big_endian(header + 4);
            const bool intact = salts_match(at) && chain_ok;
            replaying = replaying && intact && page_number != 0;
            frames.push_back({at, pages_after != 0, replaying, intact,
                              page_number <= most_pages && pages_after <= most_pages});
        }
        return frames;
    }

    // How many frames SQLite replays: those up to its last commit.
    std::size_t replayed_commits(const std::vector<WalFrame>& frames) {
        std::size_t end = 0;
        for (std::size_t i = 0; i < frames.size() && frames[i].replayed; ++i) {
            if (frames[i].commit) {
                end = i + 1;
                m_reading.pages_after = big_endian(m_bytes + frames[i].at + 4);
            }
        }
        for (std::size_t i = 0; i < end; ++i) {
            m_reading.replayed.push_back(frames[i].at);
        }
        return end;
    }

    // How many frames the database file already holds: up to the last commit after which
    // every page the log wrote so far reads in the file as the log last wrote it.
    std::size_t checkpointed_commits(const std::vector<WalFrame>& frames) const {
        std::map<std::size_t, std::size_t> latest;
        std::size_t end = 0;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            latest[big_endian(m_bytes + frames[i].at)] = frames[i].at;
            if (frames[i].commit && in_database(latest)) {
                end = i + 1;
            }
        }
        return end;
    }

    bool in_database(const std::map<std::size_t, std::size_t>& latest) const {
        for (const auto& [page_number, at] : latest) {
            const std::size_t offset = (page_number - 1) * m_reading.page;
            if (page_number == 0 || offset + m_reading.page > m_database.size() ||
                m_database.compare(offset, m_reading.page, m_wal, at + kFrameHeader,
                                   m_reading.page) != 0) {
                return false;
            }
        }
        return true;
    }

    const std::string& m_wal;
    const std::string& m_database;
    const unsigned char* m_bytes;
    bool m_big = false;
    bool m_header_ok = false;
    WalReading m_reading;
};

WalReading read_wal(const std::string& wal, const std::string& database) {
    return WalReader(wal, database).read();
}

// The database file with what its write-ahead log commits folded in, as SQLite would read it,
// marked as a file without a log (so that it can be opened from memory). A page or size
// beyond what the file and its log can hold is left out, as SQLite never reads it.
std::string replayed_image(const std::string& database, const std::string& wal,
                           const WalReading& reading) {
    std::string image = database;
    const auto* bytes = reinterpret_cast<const unsigned char*>(wal.data());
    for (std::size_t at : reading.replayed) {
        const std::size_t page_number = big_endian(bytes + at);
        if (page_number > reading.most_pages) {
            continue;
        }
        const std::size_t offset = (page_number - 1) * reading.page;
        if (image.size() < offset + reading.page) {
            image.resize(offset + reading.page, '\0');
        }
        image.replace(offset, reading.page, wal, at + kFrameHeader, reading.page);
    }
    if (reading.pages_after > 0 && reading.pages_after <= reading.most_pages) {
        image.resize(std::size_t{reading.pages_after} * reading.page, '\0');
    }
    if (image.size() >= 100) {
        image[18] = 1;
        image[19] = 1;
    }
    return image;
}

// SQLite replays a write-ahead log up to its first damaged frame and silently drops the
// rest: the debug log says so, with the number of writes dropped when it can be told. Returns
// the notice for the player, empty when the log is sound.
std::string report_damaged_wal(const std::filesystem::path& file) {
    const std::string wal = read_whole(sibling(file, "-wal"));
    const WalReading reading = read_wal(wal, read_whole(file));
    const std::string log = "prefs: the write-ahead log of " + file.string() + " is damaged ";
    std::string notice;
    if (reading.beyond_frame > 0) {
        DebugLog::write(log + "at frame " + std::to_string(reading.beyond_frame) +
                        ", which names a page or a size beyond what the file can hold; that is "
                        "not read");
        notice = "the damaged write-ahead log names pages beyond the save";
    }
    const auto lost = [&notice](const std::string& what) {
        return notice + (notice.empty() ? "" : "; ") + what;
    };
    if (reading.unreadable_frames > 0) {
        DebugLog::write(log + "in its header and cannot be read; the writes it held (" +
                        std::to_string(reading.unreadable_frames) + " frames) are lost");
        return lost("the writes held in the damaged write-ahead log were lost");
    }
    if (reading.lost_commits == 0) {
        return notice;
    }
    const std::string where = reading.damaged_frame == 0
                                  ? std::string("in its header")
                                  : "at frame " + std::to_string(reading.damaged_frame);
    DebugLog::write(log + where + "; the " + std::to_string(reading.lost_commits) +
                    " writes from there on are lost");
    return lost(std::to_string(reading.lost_commits) +
                " writes were lost from the damaged write-ahead log");
}

std::string column_text(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return std::string(text ? text : "",
                       static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// The store only ever writes each value in its own type; a value in another form (a file
// edited by hand, or by another program) is read when it is whole and in range, and otherwise
// reported with what is used instead.
template <typename Used>
void report_unreadable(std::string_view key, std::string_view held, const Used& used) {
    std::ostringstream text;
    text << "prefs: key '" << key << "' holds " << held << "; it is read as " << used;
    DebugLog::write(text.str());
}

int read_int(std::string_view key, sqlite3_stmt* statement, int column, int fallback) {
    std::int64_t value = 0;
    if (sqlite3_column_type(statement, column) == SQLITE_INTEGER) {
        value = sqlite3_column_int64(statement, column);
    } else {
        const std::string text = column_text(statement, column);
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (sqlite3_column_type(statement, column) != SQLITE_TEXT || error != std::errc() ||
            end != text.data() + text.size()) {
            report_unreadable(key, "'" + text + "', which is not a whole number", fallback);
            return fallback;
        }
    }
    const std::int64_t low = std::numeric_limits<int>::min();
    const std::int64_t high = std::numeric_limits<int>::max();
    if (value < low || value > high) {
        const int nearest = static_cast<int>(std::clamp(value, low, high));
        report_unreadable(key, std::to_string(value) + ", beyond a 32-bit integer", nearest);
        return nearest;
    }
    return static_cast<int>(value);
}

// Whether a row's type column names the type of the value beside it: the type the store
// writes it with, or one that reads it in another form (an integer or a float kept as text,
// a fraction marked as an integer). A number marked as text, an integer marked as a float, or
// a type the store has not got, is a hand edit that would hide the value from every read.
bool type_names_value(sqlite3_stmt* row, int type_column, int value_column) {
    if (sqlite3_column_type(row, type_column) != SQLITE_INTEGER) {
        return false;
    }
    const int value = sqlite3_column_type(row, value_column);
    switch (sqlite3_column_int64(row, type_column)) {
        case static_cast<int>(ValueType::integer):
            return true;
        case static_cast<int>(ValueType::real):
            return value != SQLITE_INTEGER;
        case static_cast<int>(ValueType::text):
            return value != SQLITE_INTEGER && value != SQLITE_FLOAT;
        default:
            return false;
    }
}

float read_float(std::string_view key, sqlite3_stmt* statement, int column, float fallback) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_NULL:
            // SQLite stores a NaN as NULL.
            return std::numeric_limits<float>::quiet_NaN();
        case SQLITE_FLOAT:
        case SQLITE_INTEGER:
            return static_cast<float>(sqlite3_column_double(statement, column));
        default:
            break;
    }
    const std::string text = column_text(statement, column);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (sqlite3_column_type(statement, column) != SQLITE_TEXT || error != std::errc() ||
        end != text.data() + text.size()) {
        report_unreadable(key, "'" + text + "', which is not a number", fallback);
        return fallback;
    }
    return static_cast<float>(value);
}

}  // namespace

// The open SQLite connection with its kept statements.
class PrefStore::Database {
public:
    // A store on disk must keep a write-ahead log; one in memory has none to keep.
    enum class Storage : bool { memory, disk };

    // nullptr with the reason in failure when the file cannot serve as a store.
    static std::unique_ptr<Database> open(const std::string& filename, Storage storage,
                                          OpenFailure& failure);
    // A store in memory holding what source holds; an empty one when source is null or
    // cannot be read (the reason is in the debug log).
    static std::unique_ptr<Database> memory_copy(sqlite3* source);
    // The same from the bytes of a database file; an empty one when they do not serve.
    static std::unique_ptr<Database> memory_image(const std::string& image);
    // A statement still open elsewhere keeps the connection until it is finalized, rather than
    // leaving it open for good.
    ~Database() {
        m_statements.clear();
        sqlite3_close_v2(m_db);
    }

    sqlite3* handle() const { return m_db; }
    // Why the last read or write failed.
    const std::string& last_error() const { return m_last_error; }

    // False when the write did not commit (the reason is in the debug log).
    bool put(std::string_view key, ValueType type, const auto& bind_value) {
        StatementUse use(m_put);
        bind_key(m_put, key);
        sqlite3_bind_int(m_put, 2, static_cast<int>(type));
        bind_value(m_put, 3);
        return finish(m_put, "write", key);
    }

    // Calls read_value(statement, column) when the key holds a value of the type, or a value
    // marked with a type that is not its own (told when the store opened), which every read
    // takes for what it holds.
    template <typename T>
    T get(std::string_view key, ValueType type, T fallback, const auto& read_value) const {
        StatementUse use(m_get);
        bind_key(m_get, key);
        int rc = sqlite3_step(m_get);
        if (rc == SQLITE_ROW) {
            const bool own_type = type_names_value(m_get, 0, 1);
            if (own_type ? sqlite3_column_int(m_get, 0) == static_cast<int>(type)
                         : sqlite3_column_type(m_get, 1) != SQLITE_NULL) {
                return read_value(m_get, 1);
            }
        } else if (rc != SQLITE_DONE) {
            report("read", key);
        }
        return fallback;
    }

    bool has(std::string_view key) const {
        StatementUse use(m_has);
        bind_key(m_has, key);
        int rc = sqlite3_step(m_has);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            report("read", key);
        }
        return rc == SQLITE_ROW;
    }

    bool remove(std::string_view key) {
        StatementUse use(m_delete);
        bind_key(m_delete, key);
        return finish(m_delete, "delete", key);
    }

    bool remove_all() {
        StatementUse use(m_delete_all);
        return finish(m_delete_all, "delete", "*");
    }

    // The keys whose value is marked with a type that is not its own, each named in the log.
    std::vector<std::string> keys_of_another_type() const;

private:
    explicit Database(sqlite3* db) : m_db(db) {}

    static std::unique_ptr<Database> empty_memory();
    std::optional<OpenFailure> set_up(Storage storage);
    // set_up for a store in memory, dropping what does not serve as a store.
    void set_up_in_memory();
    std::optional<OpenFailure> check_schema(bool& empty);
    sqlite3_stmt* prepare(const char* sql);
    // The connection's last error, corrupt when SQLite found the file damaged or foreign.
    OpenFailure last_failure() const;

    bool finish(sqlite3_stmt* statement, std::string_view action, std::string_view key) {
        if (sqlite3_step(statement) != SQLITE_DONE) {
            report(action, key);
            return false;
        }
        return true;
    }

    void report(std::string_view action, std::string_view key) const {
        m_last_error = sqlite3_errmsg(m_db);
        DebugLog::write("prefs: cannot " + std::string(action) + " key '" + std::string(key) +
                        "': " + m_last_error);
    }

    sqlite3* m_db;
    mutable std::string m_last_error;
    std::vector<Statement> m_statements;
    sqlite3_stmt* m_put = nullptr;
    sqlite3_stmt* m_get = nullptr;
    sqlite3_stmt* m_has = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_delete_all = nullptr;
};

std::unique_ptr<PrefStore::Database> PrefStore::Database::open(const std::string& filename,
                                                               Storage storage,
                                                               OpenFailure& failure) {
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(filename.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<Database> database(new Database(db));
    if (rc != SQLITE_OK) {
        failure = db ? database->last_failure() : OpenFailure{"out of memory", false};
        return nullptr;
    }
    if (auto set_up_failure = database->set_up(storage)) {
        failure = *set_up_failure;
        return nullptr;
    }
    return database;
}

std::unique_ptr<PrefStore::Database> PrefStore::Database::memory_copy(sqlite3* source) {
    std::unique_ptr<Database> database = empty_memory();
    if (source) {
        sqlite3_backup* backup = sqlite3_backup_init(database->m_db, "main", source, "main");
        const int rc = backup ? sqlite3_backup_step(backup, -1) : SQLITE_ERROR;
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) {
            const char* why = backup ? sqlite3_errstr(rc) : sqlite3_errmsg(source);
            DebugLog::write(std::string("prefs: cannot read the saved preferences (") + why +
                            "); starting from none");
            sqlite3_exec(database->m_db, "DROP TABLE IF EXISTS prefs", nullptr, nullptr, nullptr);
        }
    }
    database->set_up_in_memory();
    return database;
}

std::unique_ptr<PrefStore::Database> PrefStore::Database::memory_image(const std::string& image) {
    std::unique_ptr<Database> database = empty_memory();
    if (!image.empty()) {
        const auto size = static_cast<sqlite3_int64>(image.size());
        auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(image.size()));
        if (!copy) {
            DebugLog::write("prefs: cannot create an in-memory store");
            std::abort();
        }
        std::memcpy(copy, image.data(), image.size());
        const int rc =
            sqlite3_deserialize(database->m_db, "main", copy, size, size,
                                SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
        if (rc != SQLITE_OK) {
            DebugLog::write(std::string("prefs: cannot read the saved preferences (") +
                            sqlite3_errstr(rc) + "); starting from none");
        }
    }
    database->set_up_in_memory();
    return database;
}

std::vector<std::string> PrefStore::Database::keys_of_another_type() const {
    std::vector<std::string> keys;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT key, type, value FROM prefs", -1, &raw, nullptr) !=
        SQLITE_OK) {
        return keys;
    }
    Statement rows(raw);
    while (sqlite3_step(raw) == SQLITE_ROW) {
        if (type_names_value(raw, 1, 2)) {
            continue;
        }
        keys.push_back(column_text(raw, 0));
        const std::string value = sqlite3_column_type(raw, 2) == SQLITE_NULL
                                      ? std::string("no value")
                                      : "'" + column_text(raw, 2) + "'";
        DebugLog::write("prefs: key '" + keys.back() + "' holds " + value +
                        " marked with the type '" + column_text(raw, 1) +
                        "', which is not its own; it is read as the value it holds");
    }
    return keys;
}

std::unique_ptr<PrefStore::Database> PrefStore::Database::empty_memory() {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
        // Only running out of memory gets here; nothing sensible can go on without a store.
        DebugLog::write("prefs: cannot create an in-memory store");
        std::abort();
    }
    return std::unique_ptr<Database>(new Database(db));
}

void PrefStore::Database::set_up_in_memory() {
    if (auto failure = set_up(Storage::memory)) {
        DebugLog::write("prefs: the saved preferences cannot be used (" + failure->why +
                        "); starting from none");
        m_statements.clear();
        sqlite3_exec(m_db, "DROP TABLE IF EXISTS prefs", nullptr, nullptr, nullptr);
        if (auto again = set_up(Storage::memory)) {
            DebugLog::write("prefs: cannot create an in-memory store (" + again->why + ")");
            std::abort();
        }
    }
}

PrefStore::OpenFailure PrefStore::Database::last_failure() const {
    int code = sqlite3_errcode(m_db) & 0xff;
    return {sqlite3_errmsg(m_db), code == SQLITE_CORRUPT || code == SQLITE_NOTADB};
}

std::optional<PrefStore::OpenFailure> PrefStore::Database::set_up(Storage storage) {
    if (sqlite3_db_readonly(m_db, "main") == 1) {
        return OpenFailure{"the file is read-only", false};
    }
    // A second copy of the game holding the file waits a little rather than failing at once.
    sqlite3_busy_timeout(m_db, 1000);
    // Checked before anything is written, so that a file that is not ours is left untouched.
    auto check = query_texts(m_db, "PRAGMA quick_check");
    if (!check) {
        return last_failure();
    }
    if (check->empty() || check->front() != "ok") {
        return OpenFailure{
            "integrity check failed: " + (check->empty() ? std::string() : check->front()), true};
    }
    bool empty = false;
    if (auto failure = check_schema(empty)) {
        return failure;
    }
    auto mode = query_texts(m_db, "PRAGMA journal_mode=WAL");
    if (!mode || mode->empty()) {
        return last_failure();
    }
    if (storage == Storage::disk && mode->front() != "wal") {
        return OpenFailure{"cannot switch to a write-ahead log", false};
    }
    if (!query_texts(m_db, "PRAGMA synchronous=NORMAL")) {
        return last_failure();
    }
    if (empty && sqlite3_exec(m_db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) {
        return last_failure();
    }
    m_put = prepare(
        "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    m_get = prepare("SELECT type, value FROM prefs WHERE key = ?1");
    m_has = prepare("SELECT 1 FROM prefs WHERE key = ?1");
    m_delete = prepare("DELETE FROM prefs WHERE key = ?1");
    m_delete_all = prepare("DELETE FROM prefs");
    if (!m_put || !m_get || !m_has || !m_delete || !m_delete_all) {
        return last_failure();
    }
    return std::nullopt;
}

// A file that holds anything else than our one table, made as we make it, is not ours (a
// database of something else may hold a table of that name); an empty one is to get it.
std::optional<PrefStore::OpenFailure> PrefStore::Database::check_schema(bool& empty) {
    auto objects = query_texts(m_db, "SELECT sql FROM sqlite_schema");
    if (!objects) {
        return last_failure();
    }
    empty = objects->empty();
    if (!empty && *objects != std::vector<std::string>{kCreateTable}) {
        return OpenFailure{"the file holds something else than the preference table", true};
    }
    return std::nullopt;
}

sqlite3_stmt* PrefStore::Database::prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK) {
        return nullptr;
    }
    m_statements.emplace_back(statement);
    return statement;
}

PrefStore::PrefStore(std::unique_ptr<Database> database, std::string failure)
    : m_db(std::move(database)), m_failure(std::move(failure)) {}

PrefStore::~PrefStore() = default;

namespace {

std::optional<PrefStore::FileId> file_id(const std::filesystem::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return PrefStore::FileId{status.st_dev, status.st_ino};
}

void remove_store_files(const std::filesystem::path& file) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::remove(sibling(file, suffix), ec);
    }
}

}  // namespace

// The values marked with another type are told before anything can be written over them.
std::unique_ptr<PrefStore> PrefStore::open(const std::filesystem::path& file) {
    std::unique_ptr<PrefStore> store = open_file(file);
    const std::vector<std::string> keys = store->m_db->keys_of_another_type();
    if (!keys.empty()) {
        std::string names;
        for (const std::string& key : keys) {
            names += (names.empty() ? "" : ", ") + key;
        }
        store->add_notice("values are marked with another type than their own: " + names);
    }
    return store;
}

std::unique_ptr<PrefStore> PrefStore::open_file(const std::filesystem::path& file) {
    std::error_code ec;
    const bool existed = std::filesystem::exists(file, ec);
    std::string notice = report_damaged_wal(file);
    OpenFailure failure;
    if (auto db = Database::open(file.string(), Database::Storage::disk, failure)) {
        return on_disk(std::move(db), file, notice);
    }
    if (!failure.corrupt) {
        auto store = keep_in_memory(file, existed ? MemoryStart::copy_of_file : MemoryStart::empty,
                                    failure.why);
        store->m_notice = notice;
        return store;
    }
    std::filesystem::path aside = move_aside(file);
    if (aside.empty()) {
        DebugLog::write("prefs: " + file.string() + " is unusable (" + failure.why +
                        ") and cannot be moved aside");
        return keep_in_memory(file, MemoryStart::copy_of_file, failure.why);
    }
    DebugLog::write("prefs: " + file.string() + " is unusable (" + failure.why +
                    "); moved aside to " + aside.string() + ", starting a fresh store");
    notice = "the save was damaged and is kept aside as " + aside.string();
    if (auto db = Database::open(file.string(), Database::Storage::disk, failure)) {
        return on_disk(std::move(db), file, notice);
    }
    DebugLog::write("prefs: cannot create " + file.string() + " (" + failure.why + ")");
    auto store = keep_in_memory(file, MemoryStart::empty, failure.why);
    store->m_notice = notice;
    return store;
}

std::unique_ptr<PrefStore> PrefStore::on_disk(std::unique_ptr<Database> db,
                                              const std::filesystem::path& file,
                                              const std::string& notice) {
    std::unique_ptr<PrefStore> store(new PrefStore(std::move(db), ""));
    store->m_file = file;
    store->m_saving_to_file = true;
    // None when the file went since SQLite opened it: the first write finds it gone.
    store->m_file_id = file_id(file);
    store->m_notice = notice;
    return store;
}

void PrefStore::add_notice(const std::string& notice) {
    m_notice += (m_notice.empty() ? "" : "; ") + notice;
}

// The file may be sound and only out of reach for now (read-only, a full disk, a folder that
// cannot be written): it stays as it is, and the run goes on with a copy of what it holds.
std::unique_ptr<PrefStore> PrefStore::keep_in_memory(const std::filesystem::path& file,
                                                     MemoryStart start, const std::string& why) {
    std::unique_ptr<Database> db;
    if (start == MemoryStart::copy_of_file) {
        // Read by hand rather than through SQLite, which cannot open a file with a
        // write-ahead log where it may not make the log's shared-memory file beside it (a
        // read-only folder or mount, a full disk).
        const std::string database = read_whole(file);
        const std::string wal = read_whole(sibling(file, "-wal"));
        db = Database::memory_image(replayed_image(database, wal, read_wal(wal, database)));
    } else {
        // Whatever the failed first start made is empty or half made.
        remove_store_files(file);
        db = Database::memory_copy(nullptr);
    }
    DebugLog::write("prefs: cannot use " + file.string() + " (" + why +
                    "); it stays as it is and preferences are kept in memory for this run, so "
                    "progress is not saved");
    return std::unique_ptr<PrefStore>(new PrefStore(std::move(db), why));
}

std::unique_ptr<PrefStore> PrefStore::in_memory() {
    return std::unique_ptr<PrefStore>(new PrefStore(Database::memory_copy(nullptr), ""));
}

// The file keeps its last committed state; the values, with the one that failed, live on in
// memory.
void PrefStore::stop_saving(const std::string& why) {
    m_failure = why;
    m_saving_to_file = false;
    m_db = Database::memory_copy(m_db->handle());
    DebugLog::write(
        "prefs: the save file stays at its last good state and preferences are "
        "kept in memory for this run, so progress is not saved");
}

// Writes would go on reaching a file that is no longer the save: one deleted (alone or with
// its folder) lives on, unlinked, only as long as the run; one replaced is somebody else's.
void PrefStore::check_file() {
    const std::optional<FileId> now = file_id(m_file);
    if (now && now == m_file_id) {
        return;
    }
    // The log left at the path would be replayed into whatever file comes to stand there: its
    // writes go into the file it belongs to, wherever that went, and it is emptied.
    sqlite3_wal_checkpoint_v2(m_db->handle(), "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (now) {
        DebugLog::write("prefs: " + m_file.string() +
                        " was replaced by another file while the game ran; that file is left as "
                        "it is");
        stop_saving("the save file was replaced by another one");
        return;
    }
    DebugLog::write("prefs: " + m_file.string() +
                    " was deleted while the game ran; every value is written to it anew");
    if (auto why = write_anew()) {
        DebugLog::write("prefs: cannot write " + m_file.string() + " anew (" + *why + ")");
        stop_saving("the save file was deleted and cannot be written anew");
    }
}

// The values move to memory (closing the deleted file, whose leftover files must not be
// taken for the new one's), are copied into a new file at the save's path, and the store
// goes on with that file. The reason when that fails; the values stay in memory then.
std::optional<std::string> PrefStore::write_anew() {
    m_db = Database::memory_copy(m_db->handle());
    std::error_code ec;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::filesystem::remove(sibling(m_file, suffix), ec);
    }
    std::filesystem::create_directories(m_file.parent_path(), ec);
    const std::string name = m_file.string();
    OpenFailure failure;
    std::unique_ptr<Database> db;
    if (auto why = copy_into(m_db->handle(), name)) {
        failure.why = *why;
    } else {
        db = Database::open(name, Database::Storage::disk, failure);
    }
    if (!db) {
        remove_store_files(m_file);
        return failure.why;
    }
    m_db = std::move(db);
    m_file_id = file_id(m_file);
    return std::nullopt;
}

// The trace line is described only while a trace is active, so that a write in play builds
// none otherwise.
template <typename Describe, typename Change>
void PrefStore::change(const Describe& describe, const Change& apply) {
    if (m_saving_to_file) {
        check_file();
    }
    if (!apply() && m_failure.empty()) {
        stop_saving(m_db->last_error());
        apply();
    }
    if (!Trace::active()) {
        return;
    }
    JsonObject trace = describe();
    if (!m_failure.empty()) {
        trace.field("saved", false);
    }
    Trace::record("pref", trace);
}

void PrefStore::set_int(std::string_view key, int value) {
    change([&] { return JsonObject().field("key", key).field("value", value); },
           [&] {
               return m_db->put(key, ValueType::integer, [value](sqlite3_stmt* s, int column) {
                   sqlite3_bind_int(s, column, value);
               });
           });
}

void PrefStore::set_float(std::string_view key, float value) {
    change([&] { return JsonObject().field("key", key).field("value", value); },
           [&] {
               return m_db->put(key, ValueType::real, [value](sqlite3_stmt* s, int column) {
                   sqlite3_bind_double(s, column, static_cast<double>(value));
               });
           });
}

void PrefStore::set_string(std::string_view key, std::string_view value) {
    change([&] { return JsonObject().field("key", key).field("value", value); },
           [&] {
               return m_db->put(key, ValueType::text, [value](sqlite3_stmt* s, int column) {
                   sqlite3_bind_text(s, column, value.data(), static_cast<int>(value.size()),
                                     SQLITE_STATIC);
               });
           });
}

int PrefStore::get_int(std::string_view key, int fallback) const {
    return m_db->get(key, ValueType::integer, fallback, [&](sqlite3_stmt* s, int column) {
        return read_int(key, s, column, fallback);
    });
}

float PrefStore::get_float(std::string_view key, float fallback) const {
    return m_db->get(key, ValueType::real, fallback, [&](sqlite3_stmt* s, int column) {
        return read_float(key, s, column, fallback);
    });
}

std::string PrefStore::get_string(std::string_view key, std::string_view fallback) const {
    return m_db->get(key, ValueType::text, std::string(fallback), [&](sqlite3_stmt* s, int column) {
        switch (sqlite3_column_type(s, column)) {
            case SQLITE_NULL:
                report_unreadable(key, "no value", fallback);
                return std::string(fallback);
            case SQLITE_INTEGER:
            case SQLITE_FLOAT:
                report_unreadable(key, column_text(s, column) + ", which is not text", fallback);
                return std::string(fallback);
            default:
                return column_text(s, column);
        }
    });
}

bool PrefStore::has_key(std::string_view key) const {
    return m_db->has(key);
}

void PrefStore::delete_key(std::string_view key) {
    change([&] { return JsonObject().field("key", key).raw("value", "null"); },
           [&] { return m_db->remove(key); });
}

void PrefStore::delete_all() {
    change([] { return JsonObject().raw("key", "null").raw("value", "null"); },
           [&] { return m_db->remove_all(); });
}

void PrefStore::save() {}

std::filesystem::path resolve_save_dir(
    const std::optional<std::filesystem::path>& save_dir_option) {
    std::filesystem::path dir;
    const char* data_home = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (save_dir_option) {
        dir = *save_dir_option;
    } else if (data_home && *data_home) {
        dir = std::filesystem::path(data_home) / "bulwark";
    } else if (home && *home) {
        dir = std::filesystem::path(home) / ".local" / "share" / "bulwark";
    } else {
        DebugLog::write("prefs: neither XDG_DATA_HOME nor HOME is set; saving in ./bulwark-save");
        dir = "bulwark-save";
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        DebugLog::write("prefs: cannot create the save folder " + dir.string() + ": " +
                        ec.message());
    }
    return dir;
}

}  // namespace engine
