// Runs the real game headless through the shop's ad item and reads the trace it wrote.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/headless_run.h"
#include "tests/support/temp_dir.h"

namespace {

// The shop opened by its bus message, then its ad item pressed.
constexpr const char* kScenario =
    "at 0.5 post shop\n"
    "at 1.0 click \"UI Root (2D)/shop/frame/items/ad/buy\"\n";

using bulwark::testing::find_line;

struct HeadlessCase {
    const char* ads;
    const char* result;
};

void PrintTo(const HeadlessCase& c, std::ostream* out) {
    *out << "ads " << c.ads;
}

class HeadlessShop : public ::testing::TestWithParam<HeadlessCase> {
protected:
    bulwark::testing::TempDir dir;
};

// 5 s of game: the press at 1 s locks the item and pays before the ad's result, a failure at
// once or a 2 s video, and no prompt follows either.
TEST_P(HeadlessShop, TheAdItemLocksAndPaysBeforeItsAdLineWhateverTheResult) {
    const HeadlessCase& c = GetParam();
    const auto scenario = dir.write("shop.scenario", kScenario);
    const auto trace = dir.path() / "trace.jsonl";
    const auto run = bulwark::testing::run_game(
        "--headless --frames 300 --ads " + std::string(c.ads) + " --scenario " + scenario.string() +
            " --save-dir " + (dir.path() / "save").string(),
        trace);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string& output = run.output;
    const std::vector<std::string>& lines = run.trace;
    const int shop = find_line(lines, 0, {R"("kind":"bus")", R"("type":"shop")"});
    ASSERT_GE(shop, 0) << output;
    const int ad = find_line(lines, static_cast<std::size_t>(shop),
                             {R"("kind":"ad")", std::string("\"result\":\"") + c.result + "\""});
    ASSERT_GE(ad, 0) << output;
    const auto from = static_cast<std::size_t>(shop);
    const int lock = find_line(lines, from, {R"("kind":"pref")", R"("key":"shop_ad_time")"});
    const int gold = find_line(lines, from, {R"("kind":"pref")", R"("key":"gold")"});
    EXPECT_GE(lock, 0) << output;
    EXPECT_LT(lock, ad);
    EXPECT_GE(gold, 0) << output;
    EXPECT_LT(gold, ad);
    EXPECT_LT(find_line(lines, 0, {R"("kind":"prompt")"}), 0);
}

INSTANTIATE_TEST_SUITE_P(Ads, HeadlessShop,
                         ::testing::Values(HeadlessCase{"fail", "failed"},
                                           HeadlessCase{"finish", "finished"}),
                         [](const auto& case_info) { return std::string(case_info.param.ads); });

}  // namespace
