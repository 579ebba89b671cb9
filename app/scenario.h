#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vec.h"

namespace bulwark::app {

// The payload of a posted bus message, in the order the line gives it.
struct ScenarioPayload {
    std::vector<int> ints;
    std::vector<float> floats;
    std::vector<std::string> strings;
    std::vector<bool> bools;
};

// One line of a scenario file:
//   at 0.5 post play_director s:"level1,start"     (payload entries i: f: s: b:)
//   at 2.0 click "UI Root (2D)/login/start"
//   at 3.0 touch 400 300 to 420 200 over 0.5       (screen pixels, origin bottom-left)
//   at 4.0 key escape                               (pressed for one frame)
//   at 4.5 key w for 1.5                            (held for 1.5 s)
//   at 5.0 timescale 0
//   at 6.0 head 10 -30 0 over 0.5                  (head angles in degrees; no 'over': at once)
//   at 6.5 gyro 0 45 0                            (the gyroscope's attitude, Euler degrees)
//   at 7.0 focus out                                (the window loses the focus; "in" again)
// Times are real seconds from the start of the run.
struct ScenarioAction {
    enum class Kind { post, click, touch, key, timescale, head, focus, gyro };

    double at = 0.0;
    int line = 0;
    Kind kind = Kind::post;
    std::string text;  // message type, object path or key name
    ScenarioPayload payload;
    engine::Vec2 from;
    engine::Vec2 to;
    engine::Vec3 angles;  // head angles aimed at
    float over = 0.0f;    // drag or head-turn time, or how long a key is held; 0 for a tap
    bool focus = true;    // focus: whether the window has it
    float value = 0.0f;   // time scale
};

struct ScenarioError {
    std::string file;
    int line = 0;
    std::string message;
    std::string str() const { return file + ":" + std::to_string(line) + ": " + message; }
};

struct ScenarioParse {
    std::vector<ScenarioAction> actions;  // in time order; equal times keep file order
    std::optional<ScenarioError> error;
};

ScenarioParse parse_scenario(std::string_view text, const std::string& file_name);
// The longest scenario file read; a longer one is refused.
inline constexpr std::size_t kScenarioMaxBytes = 16 * 1024 * 1024;

// A scenario's text as a message shows it: one longer than kEchoedBytes is cut there, and says
// how long it was.
inline constexpr std::size_t kEchoedBytes = 80;
std::string echoed(std::string_view text);

// Reads and parses a scenario file; a folder, a file that cannot be read or one past
// kScenarioMaxBytes is an error at line 0.
ScenarioParse load_scenario(const std::string& path);

}  // namespace bulwark::app
