#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class JsonObject;

// File name of the preference store inside the save folder.
inline constexpr const char* kPrefsFileName = "prefs.db";

// The game's key-value preference store: integers (32-bit), floats and strings by key.
//
// The store is typed: a value keeps the type it was written with, and reading it as another
// type gives the caller's default, as does an absent key. A value that a save edited by hand
// marks with a type that is not its own is read for what it holds, and told (take_notice()).
//
// Every write is durable when the call returns. Each write is its own small transaction on a
// write-ahead log with synchronous=NORMAL: the commit reaches the operating system before the
// call returns, so killing the process at any moment loses nothing already written. Only an
// operating-system crash or power cut could drop the last few writes (never corrupt the file);
// FULL would close that too, at the price of a disk flush per write, which a preference store
// written on every pickup cannot afford. save() is therefore only a flush point kept for
// callers that mark where they expect data to be safe; it has nothing left to do.
//
// Every write is traced as a "pref" line once it has committed: {"key":k,"value":v} with v in
// its own type; deleting a key traces {"key":k,"value":null} and deleting everything
// {"key":null,"value":null}. While the store is not saving (see failure()) each line also
// carries "saved":false.
//
// A store never fails its callers, and only a file that is really corrupt (not a database,
// damaged, or holding something else) is given up: it is moved aside under a dated name
// (prefs.db.corrupt-20261218-121500), the debug log says so and a fresh store takes its place.
// Any other fault (a read-only file, a full disk, a folder that cannot be written) leaves the
// file as it is: the run goes on with its values in memory and the log says why. A first start
// that fails that way leaves no empty or half-made file behind. A write that fails later does
// the same: the file keeps its last committed state and the values, the failed one with them,
// live on in memory for the run. Before each write the store makes sure the file is still
// the one it opened: deleted, it is written anew with every value; replaced by another file,
// that file is left alone and the values are kept in memory.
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

    // Why progress is not being saved: empty while every write reaches the file, and for a
    // store made in memory on purpose.
    const std::string& failure() const { return m_failure; }
    // What the store could not take when it opened (a damaged save moved aside, writes dropped
    // from a damaged write-ahead log, values marked with another type than their own), for the
    // player to be told once: the first call returns it, later ones the empty text, as does a
    // store that found nothing wrong.
    std::string take_notice() { return std::exchange(m_notice, {}); }

    // Which file the path names, to notice it deleted or replaced.
    struct FileId {
        unsigned long device;
        unsigned long inode;
        bool operator==(const FileId&) const = default;
    };

private:
    class Database;
    struct OpenFailure {
        std::string why;
        // The file is damaged or not ours, rather than out of reach.
        bool corrupt = false;
    };

    // A store kept in memory starts empty or with what the file holds.
    enum class MemoryStart : bool { empty, copy_of_file };

    PrefStore(std::unique_ptr<Database> database, std::string failure);
    static std::unique_ptr<PrefStore> open_file(const std::filesystem::path& file);
    static std::unique_ptr<PrefStore> keep_in_memory(const std::filesystem::path& file,
                                                     MemoryStart start, const std::string& why);
    static std::unique_ptr<PrefStore> on_disk(std::unique_ptr<Database> db,
                                              const std::filesystem::path& file,
                                              const std::string& notice);
    void add_notice(const std::string& notice);
    void stop_saving(const std::string& why);
    void check_file();
    std::optional<std::string> write_anew();
    // Runs the write apply (false when it failed), falls back to memory on a first failure
    // and traces the change as describe() gives it.
    template <typename Describe, typename Change>
    void change(const Describe& describe, const Change& apply);

    std::unique_ptr<Database> m_db;
    std::string m_failure;
    std::string m_notice;
    // The save file, whether the store writes to it, and which file it was when last checked:
    // none when it was already gone then (taken away while the store opened it).
    std::filesystem::path m_file;
    bool m_saving_to_file = false;
    std::optional<FileId> m_file_id;
};

// The save folder: the --save-dir option when given, else $XDG_DATA_HOME/bulwark when that is
// set and not empty, else $HOME/.local/share/bulwark. Created when missing (a failure to create
// it is written to the debug log; the path is returned all the same).
std::filesystem::path resolve_save_dir(const std::optional<std::filesystem::path>& save_dir_option);

}  // namespace engine
