// Runs the real game headless through the shop's ad item and reads the trace it wrote.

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

// The shop opened by its bus message, then its ad item pressed.
constexpr const char* kScenario =
    "at 0.5 post shop\n"
    "at 1.0 click \"UI Root (2D)/shop/frame/items/ad/buy\"\n";

std::string binary() {
    const char* dir = std::getenv("BULWARK_BINARY_DIR");
    return std::string(dir ? dir : ".") + "/app/bulwark";
}

int run(const std::string& args, std::string& output) {
    FILE* pipe = popen((binary() + " " + args + " 2>&1").c_str(), "r");
    if (!pipe) {
        return -1;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, n);
    }
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> lines_of(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The index of the first line at or after from holding every piece; -1 when none does.
int find_line(const std::vector<std::string>& lines, std::size_t from,
              const std::vector<std::string>& pieces) {
    for (std::size_t i = from; i < lines.size(); ++i) {
        bool all = true;
        for (const std::string& piece : pieces) {
            all = all && lines[i].find(piece) != std::string::npos;
        }
        if (all) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

struct HeadlessCase {
    const char* ads;
    const char* result;
    // Whether the item paid and locked itself, or showed prompt 29.
    bool paid;
};

class HeadlessShop : public ::testing::TestWithParam<HeadlessCase> {
protected:
    bulwark::testing::TempDir dir;
};

// 5 s of game: the press at 1 s, a failure at once or a 2 s video, then the outcome.
TEST_P(HeadlessShop, TheAdItemsOutcomeFollowsItsAdLineInTheTrace) {
    const HeadlessCase& c = GetParam();
    const auto scenario = dir.write("shop.scenario", kScenario);
    const auto trace = dir.path() / "trace.jsonl";
    std::string output;
    const int status = run("--headless --frames 300 --ads " + std::string(c.ads) + " --scenario " +
                               scenario.string() + " --trace " + trace.string() + " --save-dir " +
                               (dir.path() / "save").string(),
                           output);
    ASSERT_EQ(status, 0) << output;
    const std::vector<std::string> lines = lines_of(trace);
    const int shop = find_line(lines, 0, {R"("kind":"bus")", R"("type":"shop")"});
    ASSERT_GE(shop, 0) << output;
    const int ad = find_line(lines, static_cast<std::size_t>(shop),
                             {R"("kind":"ad")", std::string("\"result\":\"") + c.result + "\""});
    ASSERT_GE(ad, 0) << output;
    const auto after = static_cast<std::size_t>(ad);
    const int prompt = find_line(lines, after, {R"("kind":"prompt")", R"("id":29)"});
    const int lock = find_line(lines, after, {R"("kind":"pref")", R"("key":"shop_ad_time")"});
    const int gold = find_line(lines, after, {R"("kind":"pref")", R"("key":"gold")"});
    EXPECT_EQ(prompt >= 0, !c.paid);
    EXPECT_EQ(lock >= 0, c.paid);
    EXPECT_EQ(gold >= 0, c.paid);
    EXPECT_EQ(find_line(lines, 0, {R"("kind":"prompt")"}), prompt);
}

INSTANTIATE_TEST_SUITE_P(Ads, HeadlessShop,
                         ::testing::Values(HeadlessCase{"fail", "failed", false},
                                           HeadlessCase{"finish", "finished", true}),
                         [](const auto& info) { return std::string(info.param.ads); });

}  // namespace
