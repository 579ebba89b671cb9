// Plays the story gate headless and reads the trace.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : ".";
}

// The trace lines of the run that hold every one of the texts.
std::vector<std::string> lines_with(const std::string& trace,
                                    std::initializer_list<const char*> texts) {
    std::vector<std::string> out;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        bool all = true;
        for (const char* t : texts) {
            all = all && line.find(t) != std::string::npos;
        }
        if (all) {
            out.push_back(line);
        }
    }
    return out;
}

int frame_of(const std::string& line) {
    return std::stoi(line.substr(line.find("\"frame\":") + 8));
}

TEST(HeadlessStory, AnAnswerAListCellAndAVehicleEachStartTheirScript) {
    bulwark::testing::TempDir dir;
    const std::string trace_path = (dir.path() / "story.jsonl").string();
    const std::string command =
        env("BULWARK_BINARY_DIR") + "/app/bulwark --headless --scene " + "story_gate --scenario " +
        env("BULWARK_SOURCE_DIR") + "/tests/screens/story/story.scenario --trace " + trace_path +
        " --save-dir " + (dir.path() / "save").string() + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(trace_path);
    std::stringstream s;
    s << in.rdbuf();
    const std::string trace = s.str();

    // Each press starts a script, whose first part the director runs in the same frame.
    const struct {
        const char* script;
        const char* first_part;
    } steps[] = {{"[\"story\",\"road\"]", "Two packs lie"},
                 {"[\"story\",\"medkit\"]", "Bandages and antiseptic"},
                 {"[\"story\",\"gate\"]", "\"type\":\"shake_ui\""},
                 {"[\"story\",\"bus\"]", "The old school bus"}};
    int last = 0;
    for (const auto& step : steps) {
        const auto started =
            lines_with(trace, {"\"kind\":\"bus\"", "\"play_director\"", step.script});
        ASSERT_EQ(started.size(), 1u) << step.script;
        const auto ran = lines_with(trace, {"\"kind\":\"director\"", step.first_part});
        ASSERT_FALSE(ran.empty()) << step.first_part;
        EXPECT_EQ(frame_of(ran[0]), frame_of(started[0])) << step.script;
        EXPECT_GT(frame_of(started[0]), last);
        last = frame_of(started[0]);
    }
    // The bus script's clock starts counting towards dawn.
    EXPECT_EQ(lines_with(trace, {"\"kind\":\"bus\"", "\"wait_gui\"", "Wedging the bus"}).size(),
              1u);
}

}  // namespace
