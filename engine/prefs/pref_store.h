#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// File name of the preference store inside the save folder.
inline constexpr const char* kPrefsFileName = "prefs.db";

// The game's key-value preference store: integers (32-bit), floats and strings by key.
//
// The store is typed: a value keeps the type it was written with, and reading it as another
// type gives the caller's default, as does an absent key.
//
// Every write is durable when the call returns. Each write is its own small transaction on a
// write-ahead log with synchronous=NORMAL: the commit reaches the operating system before the
// call returns, so killing the process at any moment loses nothing already written. Only an
// operating-system crash or power cut could drop the last few writes (never corrupt the file);
// FULL would close that too, at the price of a disk flush per write, which a preference store
// written on every pickup cannot afford. save() is therefore only a flush point kept for
// callers that mark where they expect data to be safe; it has nothing left to do.
//
// Every write is traced as a "pref" line: {"key":k,"value":v} with v in its own type; deleting
// a key traces {"key":k,"value":null} and deleting everything {"key":null,"value":null}.
//
// A store whose file is corrupt or cannot be used never fails: the file is moved aside under a
// dated name (prefs.db.corrupt-20261218-121500), the debug log says so and a fresh store takes
// its place. When even a fresh file cannot be made, the store lives in memory for the run.
//
// Main thread only.
class PrefStore {
public:
    static std::unique_ptr<PrefStore> open(const std::filesystem::path& file);
    static std::unique_ptr<PrefStore> in_memory();

    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    void set_int(std::string_view key, int value);
    void set_float(std::string_view key, float value);
    void set_string(std::string_view key, std::string_view value);

    int get_int(std::string_view key, int fallback = 0) const;
    float get_float(std::string_view key, float fallback = 0.0f) const;
    std::string get_string(std::string_view key, std::string_view fallback = "") const;

    bool has_key(std::string_view key) const;
    void delete_key(std::string_view key);
    void delete_all();
    // Writes are already durable; see the class comment.
    void save();

private:
    class Database;
    explicit PrefStore(std::unique_ptr<Database> database);

    std::unique_ptr<Database> m_db;
};

// The save folder: the --save-dir option when given, else $XDG_DATA_HOME/bulwark when that is
// set and not empty, else $HOME/.local/share/bulwark. Created when missing (a failure to create
// it is written to the debug log; the path is returned all the same).
std::filesystem::path resolve_save_dir(const std::optional<std::filesystem::path>& save_dir_option);

}  // namespace engine
