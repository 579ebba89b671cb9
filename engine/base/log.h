#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The engine's debug log. Every line goes to each installed sink, such as the trace or a test's
// capture, and to standard error (unless switched off): warnings and errors (write) always,
// chatter (info: start-up lines of the stand-in services, the audio back-end's own messages,
// the game's debug lines such as what stepped on a mine) only when verbose. Main thread only,
// like the rest of the engine.
class DebugLog {
public:
    using Sink = std::function<void(std::string_view line)>;

    // A warning or an error: what a player or developer needs to see.
    static void write(std::string_view line);
    // Chatter: kept in the sinks, on standard error only when verbose.
    static void info(std::string_view line);
    static void set_verbose(bool verbose);
    // Returns an id for remove_sink.
    static int add_sink(Sink sink);
    static void remove_sink(int id);
    static void set_stderr_enabled(bool enabled);
};

// Collects the debug log's lines while it lives; tests use it to see what was reported. A line
// is kept as bytes in room made ahead, so that a line written in play allocates nothing; the
// lines are made into strings when asked for.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const;
    // True when some line contains the text.
    bool contains(std::string_view text) const;
    void clear();

private:
    void keep(std::string_view line);
    std::string_view line(std::size_t i) const;

    // Every line's bytes one after the other, and where each ends.
    std::string m_text;
    std::vector<std::size_t> m_ends;
    // The lines as strings, made up to date by lines().
    mutable std::vector<std::string> m_lines;
    int m_sink = 0;
};

}  // namespace engine
