/*
 * Writes trace lines to a file through one global pointer to the active trace. Each trace also
 * hooks a sink into the debug log, so log lines arrive by the same write() as other records and
 * carry the last stamp().
 */
#include "engine/base/trace.h"

#include <cerrno>
#include <cstring>

#include "engine/base/log.h"

namespace engine {
namespace {
Trace* g_active = nullptr;
}

Trace::Trace(const std::string& path) : m_file(std::fopen(path.c_str(), "w")) {
    m_log_sink = DebugLog::add_sink([this](std::string_view line) {
        // Each living trace has its own sink; this test lets only the active one record the line.
        if (g_active == this) {
            write("log", JsonObject().field("text", line));
        }
    });
}

Trace::~Trace() {
    DebugLog::remove_sink(m_log_sink);
    if (g_active == this) {
        g_active = nullptr;
    }
    if (m_file) {
        std::fclose(m_file);
    }
}

void Trace::stamp(int frame, double time, double real) {
    m_frame = frame;
    m_time = time;
    m_real = real;
}

void Trace::write(std::string_view kind, const JsonObject& fields) {
    if (!ok()) {
        return;
    }
    std::string body = fields.str();
    std::string line =
        "{\"frame\":" + std::to_string(m_frame) + ",\"time\":" + JsonObject::number(m_time) +
        ",\"real\":" + JsonObject::number(m_real) + ",\"kind\":" + JsonObject::quote(kind);
    // Two bytes are just the braces of an empty object; otherwise the braces are cut off, so
    // {"text":"hi"} continues the line as ,"text":"hi".
    if (body.size() > 2) {
        line += ',';
        line.append(body, 1, body.size() - 2);
    }
    line += "}\n";
    if (std::fwrite(line.data(), 1, line.size(), m_file) != line.size() ||
        std::fflush(m_file) != 0) {
        m_failure = std::strerror(errno);
    }
}

Trace* Trace::active() {
    return g_active;
}
void Trace::set_active(Trace* trace) {
    g_active = trace;
}

void Trace::record(std::string_view kind, const JsonObject& fields) {
    if (g_active) {
        g_active->write(kind, fields);
    }
}

}  // namespace engine
