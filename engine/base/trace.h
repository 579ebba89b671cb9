#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/base/json.h"

namespace engine {

// The run's trace: one JSON line per recorded happening, each stamped with the frame (from 1),
// the game time and the real time of the frame it happened in. One trace is active at a time;
// everything that records (the bus, the store, the log, services) writes to the active one,
// and nothing is recorded while none is.
class Trace {
public:
    // Opens (truncates) the file. ok() tells whether that worked.
    explicit Trace(const std::string& path);
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // False when the file could not be opened, or a line could not be written since.
    bool ok() const { return m_file != nullptr && m_failure.empty(); }
    // Why a line could not be written (a full disk, say); empty while every line was. From
    // the first failure on, nothing more is written.
    const std::string& failure() const { return m_failure; }

    // The frame stamp for the lines that follow.
    void stamp(int frame, double time, double real);
    // Writes {"frame":..,"time":..,"real":..,"kind":kind, ...fields}.
    void write(std::string_view kind, const JsonObject& fields);

    static Trace* active();
    static void set_active(Trace* trace);
    // Writes to the active trace, if any.
    static void record(std::string_view kind, const JsonObject& fields);

private:
    std::FILE* m_file = nullptr;
    std::string m_failure;
    int m_frame = 0;
    double m_time = 0.0;
    double m_real = 0.0;
    int m_log_sink = 0;
};

}  // namespace engine
