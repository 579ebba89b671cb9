#include "engine/base/log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {

struct LogState {
    bool to_stderr = true;
    bool verbose = false;
    int next_id = 1;
    std::vector<std::pair<int, DebugLog::Sink>> sinks;
};

LogState& state() {
    static LogState s;
    return s;
}

void emit(std::string_view line, bool to_stderr) {
    if (to_stderr) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
    // A sink may add or remove sinks while it runs; walk a copy.
    auto sinks = state().sinks;
    for (auto& [id, sink] : sinks) {
        sink(line);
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
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void DebugLog::remove_sink(int id) {
    auto& sinks = state().sinks;
    std::erase_if(sinks, [id](const auto& entry) { return entry.first == id; });
}

void DebugLog::set_stderr_enabled(bool enabled) {
    state().to_stderr = enabled;
}

LogCapture::LogCapture() {
    m_sink = DebugLog::add_sink([this](std::string_view line) { m_lines.emplace_back(line); });
}

LogCapture::~LogCapture() {
    DebugLog::remove_sink(m_sink);
}

bool LogCapture::contains(std::string_view text) const {
    for (const auto& line : m_lines) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
