#include "engine/base/log.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

#include "engine/base/text_escape.h"

namespace engine {
namespace {

struct LogState {
    bool to_stderr = true;
    bool verbose = false;
    int next_id = 1;
    // In the order added, so by id. Shared so that a sink removed while it runs lives to
    // its return.
    std::vector<std::pair<int, std::shared_ptr<const DebugLog::Sink>>> sinks;
};

LogState& state() {
    static LogState s;
    return s;
}

// The terminal's copy of a line: a line holding text from outside (a value read from the save,
// a scenario's text) is escaped, so that it is shown whole and cannot drive the terminal.
void print(std::string_view line) {
    std::string shown;
    if (needs_terminal_escape(line)) {
        append_terminal_escaped(shown, line);
        line = shown;
    }
    // Escaped, the line holds no NUL to cut the copy short.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void emit(std::string_view line, bool to_stderr) {
    if (to_stderr) {
        print(line);
    }
    // A sink may add or remove sinks while it runs: the walk goes by id, so that it calls
    // each sink there when the line came and still there when its turn comes, and makes no
    // copy of the list.
    const auto& sinks = state().sinks;
    const int newest = state().next_id - 1;
    for (int last = 0;;) {
        const auto next =
            std::upper_bound(sinks.begin(), sinks.end(), last,
                             [](int id, const auto& entry) { return id < entry.first; });
        if (next == sinks.end() || next->first > newest) {
            return;
        }
        last = next->first;
        const std::shared_ptr<const DebugLog::Sink> sink = next->second;
        (*sink)(line);
    }
}

}  // namespace

void DebugLog::write(std::string_view line) {
    emit(line, state().to_stderr);
}

void DebugLog::info(std::string_view line) {
    emit(line, state().to_stderr && state().verbose);
}

void DebugLog::set_verbose(bool verbose) {
    state().verbose = verbose;
}

int DebugLog::add_sink(Sink sink) {
    LogState& s = state();
    int id = s.next_id++;
    s.sinks.emplace_back(id, std::make_shared<const Sink>(std::move(sink)));
    return id;
}

void DebugLog::remove_sink(int id) {
    auto& sinks = state().sinks;
    std::erase_if(sinks, [id](const auto& entry) { return entry.first == id; });
}

void DebugLog::set_stderr_enabled(bool enabled) {
    state().to_stderr = enabled;
}

namespace {
// Room for the lines of a whole level played with a capture open, made when the capture is.
constexpr std::size_t kCaptureBytes = std::size_t{256} << 10;
constexpr std::size_t kCaptureLines = 4096;
}  // namespace

LogCapture::LogCapture() {
    m_text.reserve(kCaptureBytes);
    m_ends.reserve(kCaptureLines);
    m_sink = DebugLog::add_sink([this](std::string_view line) { keep(line); });
}

LogCapture::~LogCapture() {
    DebugLog::remove_sink(m_sink);
}

void LogCapture::keep(std::string_view line) {
    m_text.append(line);
    m_ends.push_back(m_text.size());
}

std::string_view LogCapture::line(std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : m_ends[i - 1];
    return std::string_view(m_text).substr(begin, m_ends[i] - begin);
}

const std::vector<std::string>& LogCapture::lines() const {
    for (std::size_t i = m_lines.size(); i < m_ends.size(); ++i) {
        m_lines.emplace_back(line(i));
    }
    return m_lines;
}

bool LogCapture::contains(std::string_view text) const {
    for (std::size_t i = 0; i < m_ends.size(); ++i) {
        if (line(i).find(text) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

void LogCapture::clear() {
    m_text.clear();
    m_ends.clear();
    m_lines.clear();
}

}  // namespace engine
