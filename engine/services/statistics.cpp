/*
 * Writes game events to the trace and, given a save folder, as JSON lines to a journal file there.
 * StandInStatistics takes events only between start and end, StandInAnalytics at once; each owns
 * an EventJournal that trims the file when built, opens it at the first write and gives the file
 * up after one failed append. Both use the same file name, so with a shared folder both must be
 * built before either writes: a trim's rename would leave an open descriptor on the replaced file.
 */
#include "engine/services/statistics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <system_error>

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/services/device.h"

namespace engine {
namespace {

// Room for a journal line and its parameters: an event's line is far shorter.
constexpr std::size_t kLineRoom = 512;

void fill_params(JsonObject& object, const EventParams& params) {
    for (const auto& [key, value] : params) {
        // A C++17 lambda cannot capture a structured binding, so key gets an ordinary reference.
        const std::string& name = key;
        std::visit([&object, &name](const auto& v) { object.field(name, v); }, value);
    }
}

// Past its bound the journal keeps only its newest half, in whole lines; written beside and
// renamed into place before any stream of this run holds the file.
void trim_journal(const std::filesystem::path& file) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    // A missing file sets ec and is left alone without a log line.
    if (ec || size <= kEventsMaxBytes) {
        return;
    }
    std::string kept(kEventsMaxBytes / 2, '\0');
    {
        std::ifstream in(file, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(size - kept.size()));
        in.read(kept.data(), static_cast<std::streamsize>(kept.size()));
        // A short read must not leave the string's zero bytes in the journal.
        kept.resize(static_cast<std::size_t>(in.gcount()));
    }
    // The read begins at an arbitrary byte, so everything up to the first line end is dropped,
    // even if that happens to be a whole line. With no line end at all, nothing is kept.
    const std::size_t line_end = kept.find('\n');
    kept.erase(0, line_end == std::string::npos ? kept.size() : line_end + 1);
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << kept;
    out.close();
    if (out) {
        std::filesystem::rename(temporary, file, ec);
    }
    // After either failure the old journal stays in place, still over its bound.
    if (!out || ec) {
        std::filesystem::remove(temporary, ec);
        DebugLog::write("statistics: cannot trim " + file.string() + " to its bound");
    }
}

// Whether the file's last line lacks its end (a run killed while writing it, a full disk): the
// next line then starts on a fresh one instead of joining it.
bool ends_torn(int fd) {
    // Moving the offset does no harm, as O_APPEND sends writes to the end anyway. An empty or
    // unreadable file counts as not torn.
    const off_t size = ::lseek(fd, 0, SEEK_END);
    char last = '\n';
    return size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && last != '\n';
}

}  // namespace

EventJournal::EventJournal(const std::optional<std::filesystem::path>& save_dir) {
    if (save_dir) {
        m_file = *save_dir / kEventsFileName;
        trim_journal(*m_file);
    }
    m_params.reserve(kLineRoom);
    m_params_text.reserve(kLineRoom);
    m_line.reserve(2 * kLineRoom);
    m_text.reserve(2 * kLineRoom);
}

EventJournal::~EventJournal() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

void EventJournal::write(std::string_view service, std::string_view name,
                         const EventParams& params) {
    m_params.clear();
    fill_params(m_params, params);
    m_params_text.clear();
    m_params.append_to(m_params_text);
    m_line.clear();
    m_line.field("service", service).field("name", name).raw("params", m_params_text);
    // Comes before the file checks, so the trace gets events without a save folder or after a
    // failure too.
    Trace::record("event", m_line);
    if (!m_file || m_failed) {
        return;
    }
    std::error_code ec;
    // Taken before append_line, whose open may create the file: fail needs the earlier state to go
    // back to. If a 1000-byte file takes 40 bytes of a line and then fails, it is cut back to
    // 1000.
    const bool existed = std::filesystem::exists(*m_file, ec);
    const std::uintmax_t size = existed ? std::filesystem::file_size(*m_file, ec) : 0;
    m_text.clear();
    m_line.append_to(m_text);
    m_text += '\n';
    if (!append_line()) {
        fail(existed, size);
    }
}

bool EventJournal::append_line() {
    if (m_fd < 0) {
        // ends_torn needs the read access. O_APPEND keeps two journals on one file from
        // overwriting each other's lines.
        m_fd = ::open(m_file->c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (m_fd < 0) {
            return false;
        }
        if (ends_torn(m_fd)) {
            m_text.insert(m_text.begin(), '\n');
        }
    }
    std::size_t written = 0;
    // A write may take only part of the text, so the loop goes on from where it stopped. An
    // interrupted call is repeated; a result of 0 counts as failure, which avoids looping for
    // ever.
    while (written < m_text.size()) {
        const ssize_t n = ::write(m_fd, m_text.data() + written, m_text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

void EventJournal::fail(bool existed, std::uintmax_t size) {
    m_failed = true;
    if (m_fd >= 0) {
        ::close(m_fd);
        // Keeps the destructor from closing the number again, which may by then belong to another
        // file.
        m_fd = -1;
    }
    // No torn line and no empty file left behind (a full disk).
    std::error_code ec;
    if (existed) {
        std::filesystem::resize_file(*m_file, size, ec);
    } else {
        std::filesystem::remove(*m_file, ec);
    }
    DebugLog::write("statistics: cannot write " + m_file->string() +
                    "; events go to the trace only");
}

StandInStatistics::StandInStatistics(const Device& device,
                                     const std::optional<std::filesystem::path>& save_dir)
    : m_device(device), m_journal(save_dir) {}

void StandInStatistics::start(std::string_view, std::string_view channel) {
    m_started = true;
    m_channel = std::string(channel);
}

void StandInStatistics::end() {
    // Account and channel are kept; only events are shut off until the next start.
    m_started = false;
}

std::string StandInStatistics::device_id() const {
    return m_device.device_id();
}

void StandInStatistics::set_account(std::string_view account_id) {
    m_account = std::string(account_id);
}

void StandInStatistics::record_event(std::string_view name, const EventParams& params) {
    if (!m_started) {
        DebugLog::write("statistics: event '" + std::string(name) +
                        "' dropped: the service is not started");
        return;
    }
    m_journal.write("statistics", name, params);
}

void StandInStatistics::record_currency_reward(int amount, std::string_view reason) {
    // Goes through record_event, so a reward outside start and end is dropped and logged as well.
    record_event("currency_reward",
                 {{"amount", std::int64_t{amount}}, {"reason", std::string(reason)}});
}

StandInAnalytics::StandInAnalytics(const std::optional<std::filesystem::path>& save_dir)
    : m_journal(save_dir) {}

void StandInAnalytics::record_custom_event(std::string_view name, const EventParams& params) {
    m_journal.write("analytics", name, params);
}

}  // namespace engine
