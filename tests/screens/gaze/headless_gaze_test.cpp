// Plays the gaze room headless and reads the trace.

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

TEST(HeadlessGaze, TheHeadTurnsToTheBellHoldsAndTheDwellClicksIt) {
    bulwark::testing::TempDir dir;
    const std::string trace_path = (dir.path() / "gaze.jsonl").string();
    const std::string command =
        env("BULWARK_BINARY_DIR") + "/app/bulwark --headless --scene " + "gaze_room --scenario " +
        env("BULWARK_SOURCE_DIR") + "/tests/screens/gaze/gaze.scenario --trace " + trace_path +
        " --save-dir " + (dir.path() / "save").string() + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(trace_path);
    std::stringstream s;
    s << in.rdbuf();
    const std::string trace = s.str();

    const auto clicks =
        lines_with(trace, {"\"kind\":\"bus\"", "\"play_director\"", "[\"gaze\",\"bell\"]"});
    ASSERT_EQ(clicks.size(), 1u) << trace;
    // The head reaches the bell after one second of the run; the press comes two seconds of
    // dwell later, before the head turns away at four.
    const int frame = frame_of(clicks[0]);
    EXPECT_GT(frame, 150);
    EXPECT_LT(frame, 240);
    const auto told = lines_with(trace, {"\"kind\":\"director\"", "The bell rings out"});
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(frame_of(told[0]), frame);
    EXPECT_TRUE(lines_with(trace, {"[\"gaze\",\"radio\"]"}).empty());
}

}  // namespace
