/*
 * Checks the command line in two stages: parse_options turns a list of arguments into either
 * options or an error text, and mode_error then judges whether the parsed options fit together.
 * Refusals are compared with the full error text, so the wording is part of what is fixed here.
 * parse_local_time is tested on its own as well, because the options keep the time as the text
 * that was given and the conversion to milliseconds is a separate call.
 */
#include <gtest/gtest.h>

#include "app/options.h"

using bulwark::app::parse_local_time;
using bulwark::app::parse_options;

namespace {

TEST(Options, ParsesEveryOption) {
    auto parsed =
        parse_options({"--headless", "--frames", "120", "--seconds", "2.5", "--dt", "0.02",
                       "--seed", "7", "--scenario", "s.txt", "--trace", "t.jsonl", "--save-dir",
                       "save", "--assets", "assets", "--local-time", "2026-03-04T05:06:07"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const auto& o = *parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    // 2.5 has an exact binary form and can be compared exactly; 0.02 has none, hence the float
    // comparison for dt.
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_FLOAT_EQ(o.dt, 0.02f);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.scenario, "s.txt");
    EXPECT_EQ(o.trace, "t.jsonl");
    EXPECT_EQ(o.save_dir, "save");
    EXPECT_EQ(o.assets, "assets");
    EXPECT_EQ(o.local_time, "2026-03-04T05:06:07");
}

TEST(Options, DefaultsToSixtyFramesASecond) {
    // An empty argument list is valid and leaves every option at its default.
    auto parsed = parse_options({});
    ASSERT_TRUE(parsed.options);
    EXPECT_FALSE(parsed.options->headless);
    EXPECT_FLOAT_EQ(parsed.options->dt, 1.0f / 60.0f);
}

TEST(Options, RefusesUnknownOptionsAndBadValues) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The number cases mark the edges: 1e-30 is positive and 1e300 is finite, yet both are
    // refused, so dt has a floor above zero and seconds a ceiling. Among the dates, 2027 is no
    // multiple of 4, and 1900 is a multiple of 100 but not of 400, so neither has a 29 February.
    // The vector's type is spelled out because nested braces alone give the loop nothing to
    // deduce.
    for (const Case& c : std::vector<Case>{
             {{"--fast"}, "unknown option --fast"},
             {{"--frames"}, "--frames needs a value"},
             {{"--frames", "ten"}, "bad value for --frames: ten"},
             {{"--frames", "-1"}, "bad value for --frames: -1"},
             {{"--dt", "0"}, "bad value for --dt: 0"},
             {{"--dt", "inf"}, "bad value for --dt: inf"},
             {{"--dt", "nan"}, "bad value for --dt: nan"},
             {{"--dt", "1e-30"}, "bad value for --dt: 1e-30"},
             {{"--seconds", "1e300"}, "bad value for --seconds: 1e300"},
             {{"--seconds", "nan"}, "bad value for --seconds: nan"},
             {{"--seconds", "-1"}, "bad value for --seconds: -1"},
             {{"--seed", "1.5"}, "bad value for --seed: 1.5"},
             {{"--local-time", "yesterday"}, "bad value for --local-time: yesterday"},
             // Days a month does not have, with a time and without one.
             {{"--local-time", "2026-02-31T00:00:00"},
              "bad value for --local-time: 2026-02-31T00:00:00"},
             {{"--local-time", "2027-02-29T00:00:00"},
              "bad value for --local-time: 2027-02-29T00:00:00"},
             {{"--local-time", "2026-04-31T00:00:00"},
              "bad value for --local-time: 2026-04-31T00:00:00"},
             {{"--local-time", "1900-02-29T12:00:00"},
              "bad value for --local-time: 1900-02-29T12:00:00"},
             {{"--local-time", "2026-02-31"}, "bad value for --local-time: 2026-02-31"},
         }) {
        auto parsed = parse_options(c.args);
        EXPECT_FALSE(parsed.options) << c.error;
        // The error repeats the value just as it was typed, which tells the user which argument to
        // correct.
        EXPECT_EQ(parsed.error, c.error);
    }
}

TEST(Options, AdsChoosesTheStandInNetworksOutcomeAndDefaultsToFinish) {
    using engine::AdOutcome;
    EXPECT_EQ(parse_options({}).options->ads, AdOutcome::finish);
    const std::pair<const char*, AdOutcome> cases[] = {{"finish", AdOutcome::finish},
                                                       {"skip", AdOutcome::skip},
                                                       {"fail", AdOutcome::fail},
                                                       {"unready", AdOutcome::unready}};
    for (const auto& [text, outcome] : cases) {
        auto parsed = parse_options({"--ads", text});
        ASSERT_TRUE(parsed.options) << text;
        EXPECT_EQ(parsed.options->ads, outcome) << text;
    }
    // The words match exactly: another case, a longer word and an empty value are all refused. For
    // the empty one the error simply ends after the colon and space.
    for (const char* bad : {"Fail", "finished", ""}) {
        auto parsed = parse_options({"--ads", bad});
        EXPECT_FALSE(parsed.options) << bad;
        EXPECT_EQ(parsed.error, std::string("bad value for --ads: ") + bad);
    }
    EXPECT_NE(bulwark::app::usage().find("[--ads finish|skip|fail|unready]"), std::string::npos);
}

TEST(Options, SizeIsWidthByHeightInPoints) {
    auto parsed = parse_options({"--size", "800x600"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(parsed.options->size, (std::pair{800, 600}));
    // Both sides must be present and positive, with nothing after the second. 99999x10 is well
    // formed but still refused, so the width has an upper limit below 99999.
    for (const char* bad : {"800", "0x600", "800x", "x600", "800x600x2", "-1x5", "99999x10"}) {
        auto refused = parse_options({"--size", bad});
        EXPECT_FALSE(refused.options) << bad;
        EXPECT_EQ(refused.error, std::string("bad value for --size: ") + bad);
    }
}

TEST(Options, FlagsAndTheModesTheyBelongTo) {
    auto flags = parse_options({"--verbose", "--help", "--version"});
    ASSERT_TRUE(flags.options);
    EXPECT_TRUE(flags.options->verbose);
    EXPECT_TRUE(flags.options->help);
    EXPECT_TRUE(flags.options->version);
    struct Case {
        std::vector<std::string> args;
        bool refused;
    };
    // The same option can pass or fail by its company: --dt is accepted with --headless or
    // --screenshot but refused alone, and --size goes with --screenshot but not with --headless.
    for (const Case& c : std::vector<Case>{
             {{"--headless", "--dt", "0.02", "--frames", "3", "--trace", "t"}, false},
             {{"--screenshot", "x.png", "--dt", "0.02", "--size", "800x600"}, false},
             {{"--scenario", "s.txt", "--trace", "t", "--seconds", "2"}, false},
             {{"--headless", "--scene", "gaze_room"}, false},
             {{"--headless", "--size", "800x600"}, true},
             {{"--headless", "--screenshot", "x.png"}, true},
             {{"--dt", "0.02"}, true},
         }) {
        auto parsed = parse_options(c.args);
        // Even a refused combination parses without error; only mode_error, called on the result,
        // turns it down. A caller therefore needs both steps.
        ASSERT_TRUE(parsed.options) << parsed.error;
        EXPECT_EQ(bulwark::app::mode_error(*parsed.options).has_value(), c.refused) << c.args[0];
    }
}

TEST(Options, LocalTimeCountsFromTheUnixEpoch) {
    // 1970-01-02 is one day: 86,400,000 ms; 2000-03-01 is 11,017 days after 1970-01-01
    // (30 years of 365 days plus 7 leap days, then January's 31 and February's 29).
    EXPECT_EQ(parse_local_time("1970-01-01T00:00:00"), 0);
    // One day and one second: 86,400,000 + 1,000 ms.
    EXPECT_EQ(parse_local_time("1970-01-02T00:00:01"), 86'401'000);
    // The LL suffix makes the product 64-bit; 951,868,800,000 would overflow a 32-bit int.
    EXPECT_EQ(parse_local_time("2000-03-01T00:00:00"), 11'017LL * 86'400'000);
    // Leap days: 2000 (a multiple of 400) and 2028 have one.
    EXPECT_EQ(parse_local_time("2000-02-29T00:00:00"), 11'016LL * 86'400'000);
    // One day before 1 March must be 29 February; were the leap day not counted, the two would not
    // differ by a full day.
    EXPECT_EQ(parse_local_time("2028-02-29T00:00:00"),
              *parse_local_time("2028-03-01T00:00:00") - 86'400'000);
    // The last second of a year lies 1,000 ms before the next year, so the carry through every
    // field is checked at once.
    EXPECT_EQ(parse_local_time("2026-12-31T23:59:59"),
              *parse_local_time("2027-01-01T00:00:00") - 1000);
    // Month 13 is refused rather than rolled into the next year, and so is a trailing Z: the text
    // must end with the seconds.
    EXPECT_FALSE(parse_local_time("2000-13-01T00:00:00"));
    EXPECT_FALSE(parse_local_time("2000-01-01T00:00:00Z"));
}

}  // namespace
