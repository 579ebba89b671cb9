/*
 * Feeds short scenario texts to parse_scenario and checks either the actions that come back or the
 * exact wording of the error. Accepted text gives a list ordered by time, where the kind of each
 * action decides which of its other fields matter. Refused text gives an error whose str() reads
 * name:line: message, the name being the second argument of the call. The last test goes through
 * load_scenario instead, which takes a path and has to open the file itself. Messages are compared
 * whole, so a change of wording in the parser needs the same change here.
 */
#include <gtest/gtest.h>

#include "app/scenario.h"

using bulwark::app::parse_scenario;
using bulwark::app::ScenarioAction;
using Kind = bulwark::app::ScenarioAction::Kind;

namespace {

TEST(Scenario, ParsesEveryActionWithCommentsAndQuotes) {
    auto parsed = parse_scenario(
        "# a whole comment line\n"
        "at 0.5 post play_director s:\"level1,start\" i:3 f:1.5 b:true   # trailing comment\n"
        "\n"
        "at 2.0 click \"UI Root (2D)/login/start\"\n"
        "at 3.0 touch 400 300 to 420 200 over 0.5\n"
        "at 3.5 touch 10 20\n"
        "at 4.0 key escape\n"
        "at 1 timescale 0\n",
        "s.txt");
    // The text after << is evaluated only when the assertion fails, so error is dereferenced only
    // when there is one.
    ASSERT_FALSE(parsed.error) << parsed.error->str();
    // The checks below index up to actions[5], so a wrong count has to end the test here.
    ASSERT_EQ(parsed.actions.size(), 6u);
    const ScenarioAction& post = parsed.actions[0];
    EXPECT_EQ(post.kind, Kind::post);
    EXPECT_EQ(post.text, "play_director");
    // The comma sits inside the quotes and does not split the string. Each payload entry goes to
    // the list of its own type, so the four lists hold one value each.
    EXPECT_EQ(post.payload.strings, (std::vector<std::string>{"level1,start"}));
    EXPECT_EQ(post.payload.ints, (std::vector<int>{3}));
    EXPECT_EQ(post.payload.floats, (std::vector<float>{1.5f}));
    EXPECT_EQ(post.payload.bools, (std::vector<bool>{true}));
    EXPECT_EQ(parsed.actions[1].kind, Kind::timescale);  // sorted by time
    EXPECT_EQ(parsed.actions[1].line, 8);
    // The quotes are dropped, and the spaces between them stay part of the path.
    EXPECT_EQ(parsed.actions[2].text, "UI Root (2D)/login/start");
    const ScenarioAction& drag = parsed.actions[3];
    EXPECT_EQ(drag.from, engine::Vec2(400, 300));
    EXPECT_EQ(drag.to, engine::Vec2(420, 200));
    EXPECT_FLOAT_EQ(drag.over, 0.5f);
    // A touch without 'to' still fills in this field, with the touched point itself.
    EXPECT_EQ(parsed.actions[4].to, engine::Vec2(10, 20));
    EXPECT_EQ(parsed.actions[5].text, "escape");
}

// Each case pairs one faulty line with the message it must give, without the file and line prefix.
TEST(Scenario, ABadLineNamesTheFileTheLineAndTheFault) {
    struct Case {
        const char* line;
        const char* message;
    };
    // A time of nan or inf counts as no number at all, while 1e300 is a number that fails the
    // range check and is repeated as typed. The actions do not make that difference: timescale has
    // one message for -2, inf and 1e30, and touch answers 1e30 in the same words as a missing y.
    for (const Case& c : {
             Case{"post x", "expected 'at <seconds>' at the start of the line"},
             Case{"at soon post x", "expected a time in seconds after 'at'"},
             Case{"at -1 post x", "the time -1 is outside 0 to 1000000 s"},
             Case{"at 1000001 post x", "the time 1000001 is outside 0 to 1000000 s"},
             Case{"at 5", "expected an action after the time"},
             Case{"at 1 jump", "unknown action 'jump'"},
             Case{"at 1 post", "post needs a message type"},
             Case{"at 1 post x i:one", "bad payload entry 'i:one' (i:N f:N s:TEXT b:true|false)"},
             Case{"at 1 post x b:yes", "bad payload entry 'b:yes' (i:N f:N s:TEXT b:true|false)"},
             Case{"at 1 post x s:\"open", "unclosed quote"},
             Case{"at 1 click", "click needs an object path"},
             Case{"at 1 touch 4", "touch needs x and y"},
             Case{"at 1 touch 4 5 to 6 7",
                  "expected 'touch X Y' or 'touch X Y to X Y over SECONDS'"},
             Case{"at 1 key", "key needs a key name"},
             Case{"at 1 key w for", "expected 'key NAME' or 'key NAME for SECONDS'"},
             Case{"at 1 key w during 2", "expected 'key NAME' or 'key NAME for SECONDS'"},
             Case{"at 1 key w for -1", "expected 'key NAME' or 'key NAME for SECONDS'"},
             Case{"at 1 focus", "focus needs 'in' or 'out'"},
             Case{"at 1 focus lost", "focus needs 'in' or 'out'"},
             Case{"at 1 timescale -2", "timescale needs one number from 0 to 100"},
             Case{"at 1 timescale inf", "timescale needs one number from 0 to 100"},
             Case{"at 1 timescale 1e30", "timescale needs one number from 0 to 100"},
             Case{"at 1 timescale nan", "timescale needs one number from 0 to 100"},
             Case{"at nan post x", "expected a time in seconds after 'at'"},
             Case{"at inf post x", "expected a time in seconds after 'at'"},
             Case{"at 1e300 post x", "the time 1e300 is outside 0 to 1000000 s"},
             Case{"at 1 touch nan nan", "touch needs x and y"},
             Case{"at 1 touch 1e30 5", "touch needs x and y"},
             Case{"at 1 touch 4 5 to 6 7 over inf",
                  "expected 'touch X Y' or 'touch X Y to X Y over SECONDS'"},
             Case{"at 1 touch 4 5 to 6 inf over 1",
                  "expected 'touch X Y' or 'touch X Y to X Y over SECONDS'"},
             Case{"at 1 post x f:nan", "bad payload entry 'f:nan' (i:N f:N s:TEXT b:true|false)"},
             Case{"at 1 post x f:-inf", "bad payload entry 'f:-inf' (i:N f:N s:TEXT b:true|false)"},
         }) {
        // A valid action and a blank line come first, so the faulty line is the third. The
        // expected 3 shows that blank lines are counted and that the good line before it raises no
        // error.
        auto parsed = parse_scenario(std::string("at 0 key a\n\n") + c.line + "\n", "run.txt");
        // Stops before the next line would dereference an error that is not there.
        ASSERT_TRUE(parsed.error) << c.line;
        EXPECT_EQ(parsed.error->str(), std::string("run.txt:3: ") + c.message);
    }
}

// The names the window gives the keys, in any case; any other name would press nothing.
TEST(Scenario, AKeyIsOneAPlayerHas) {
    // Covers single characters, function keys up to F24, and names of two words, which stand in
    // quotes.
    for (const char* name : {"escape", "W", "f11", "F24", "\"left shift\"", "\"keypad enter\"",
                             "\"keypad 7\"", "/", "pageup", "space"}) {
        auto parsed = parse_scenario(std::string("at 1 key ") + name + "\n", "k.txt");
        EXPECT_FALSE(parsed.error) << parsed.error->str();
    }
    struct Case {
        // The key as it stands in the file, with quotes where it has them.
        const char* token;
        // The same key as the message shows it, without the quotes.
        const char* name;
    };
    // Near misses of valid names: f0 and f25 lie just outside f1 to f24, f01 has a leading zero,
    // and the doubled space in "left  shift" is not folded into one. The byte 0xff is not valid
    // UTF-8 and still comes back unchanged in the message.
    for (const Case& c : {Case{"hyperspace", "hyperspace"}, Case{"f25", "f25"}, Case{"f0", "f0"},
                          Case{"f01", "f01"}, Case{"\"keypad\"", "keypad"},
                          Case{"\"left  shift\"", "left  shift"}, Case{"\"\xff\"", "\xff"}}) {
        // The hold time is well formed, so the name is the only thing left to complain about.
        auto parsed = parse_scenario(std::string("at 1 key ") + c.token + " for 2\n", "k.txt");
        ASSERT_TRUE(parsed.error) << c.token;
        EXPECT_EQ(parsed.error->str(),
                  std::string("k.txt:1: unknown key name '") + c.name +
                      "' (a character, f1 to f24, escape, space, return, left, up, left shift, "
                      "...)");
    }
}

TEST(Scenario, AFileWithAByteOrderMarkIsRefusedForIt) {
    // The marks of UTF-8 and of little-endian UTF-16. The text after them is plain ASCII in both
    // cases, so the mark alone causes the refusal.
    for (const char* mark : {"\xEF\xBB\xBF", "\xFF\xFE"}) {
        auto parsed = parse_scenario(std::string(mark) + "at 1 key a\n", "bom.txt");
        ASSERT_TRUE(parsed.error);
        EXPECT_EQ(parsed.error->str(),
                  "bom.txt:1: the file starts with a byte-order mark; save it without one");
    }
}

// A line's text that a message repeats is cut: a long path or name is not echoed whole.
TEST(Scenario, WhatAMessageRepeatsIsCut) {
    // 10 << 20 is 10485760, the byte count the message must give after the cut.
    const std::string verb(10 << 20, 'j');
    auto parsed = parse_scenario("at 1 " + verb + "\n", "long.txt");
    ASSERT_TRUE(parsed.error);
    EXPECT_EQ(parsed.error->str(), "long.txt:1: unknown action '" +
                                       verb.substr(0, bulwark::app::kEchoedBytes) +
                                       "... (10485760 bytes)'");
    // Text under the limit comes back as it is, with no dots and no byte count.
    EXPECT_EQ(bulwark::app::echoed("short"), "short");
    // Cut where a character starts, not in the middle of one.
    const std::string wide = std::string(bulwark::app::kEchoedBytes - 1, 'a') + "\xe9\x87\x91";
    // The count of 82 is 79 letters plus a three-byte character, so kEchoedBytes is 80. Cutting at
    // 80 would keep only the first byte of that character, so the cut moves back to 79. The count
    // still gives the full length before the cut.
    EXPECT_EQ(bulwark::app::echoed(wide),
              std::string(bulwark::app::kEchoedBytes - 1, 'a') + "... (82 bytes)");
}

TEST(ScenarioHead, TurnsTheHeadAtOnceOrOverATimeAndRejectsBadAngles) {
    auto parsed = parse_scenario("at 1 head 10 -30 0 over 0.5\nat 2 head 0 0 0\n", "h.txt");
    ASSERT_FALSE(parsed.error) << parsed.error->str();
    ASSERT_EQ(parsed.actions.size(), 2u);
    EXPECT_EQ(parsed.actions[0].kind, Kind::head);
    EXPECT_EQ(parsed.actions[0].angles, engine::Vec3(10.0f, -30.0f, 0.0f));
    EXPECT_FLOAT_EQ(parsed.actions[0].over, 0.5f);
    // Without 'over' the duration is 0, which stands for a turn made at once.
    EXPECT_EQ(parsed.actions[1].over, 0.0f);

    // Too few angles, words in their place and nan all get the same answer: three finite numbers
    // are needed before anything after them is looked at.
    for (const char* line : {"at 1 head 10 20", "at 1 head a b c", "at 1 head 1 2 nan"}) {
        auto bad = parse_scenario(std::string(line) + "\n", "h.txt");
        ASSERT_TRUE(bad.error) << line;
        EXPECT_EQ(bad.error->str(), "h.txt:1: head needs three angles in degrees");
    }
    // Here the three angles are good and the fault lies in what follows, so the message shows the
    // whole form instead.
    for (const char* line :
         {"at 1 head 1 2 3 over", "at 1 head 1 2 3 over -1", "at 1 head 1 2 3 in 2"}) {
        auto bad = parse_scenario(std::string(line) + "\n", "h.txt");
        ASSERT_TRUE(bad.error) << line;
        EXPECT_EQ(bad.error->str(), "h.txt:1: expected 'head X Y Z' or 'head X Y Z over SECONDS'");
    }
}

TEST(ScenarioGyro, SetsTheDeviceAttitudeAndRejectsBadAngles) {
    auto parsed = parse_scenario("at 1 gyro 0 45 -10\n", "g.txt");
    ASSERT_FALSE(parsed.error) << parsed.error->str();
    ASSERT_EQ(parsed.actions.size(), 1u);
    EXPECT_EQ(parsed.actions[0].kind, Kind::gyro);
    EXPECT_EQ(parsed.actions[0].angles, engine::Vec3(0.0f, 45.0f, -10.0f));
    // Unlike head, gyro takes no duration: a trailing 'over 1' is refused with the same message as
    // a missing angle.
    for (const char* line : {"at 1 gyro 10 20", "at 1 gyro a b c", "at 1 gyro 1 2 3 over 1"}) {
        auto bad = parse_scenario(std::string(line) + "\n", "g.txt");
        ASSERT_TRUE(bad.error) << line;
        EXPECT_EQ(bad.error->str(), "g.txt:1: gyro needs three angles in degrees");
    }
}

TEST(Scenario, AKeyMayBeHeldForATimeAndTheFocusGoesOutAndIn) {
    auto parsed = parse_scenario("at 1 key w for 1.5\nat 2 focus out\nat 3 focus in\nat 4 key a\n",
                                 "run.txt");
    ASSERT_FALSE(parsed.error) << parsed.error->str();
    ASSERT_EQ(parsed.actions.size(), 4u);
    const auto& held = parsed.actions[0];
    EXPECT_EQ(held.kind, ScenarioAction::Kind::key);
    EXPECT_EQ(held.text, "w");
    // For a key, over holds the seconds after 'for', the same field that gives a drag or a head
    // turn its duration.
    EXPECT_FLOAT_EQ(held.over, 1.5f);
    EXPECT_EQ(parsed.actions[1].kind, ScenarioAction::Kind::focus);
    EXPECT_FALSE(parsed.actions[1].focus);
    EXPECT_TRUE(parsed.actions[2].focus);
    // A key without 'for' has a hold time of 0.
    EXPECT_FLOAT_EQ(parsed.actions[3].over, 0.0f);
}

// What is not a scenario file is refused before anything is read whole: a folder, an endless
// device, a file that cannot be opened.
TEST(Scenario, AFileThatIsNoScenarioIsRefusedWithoutReadingItWhole) {
    struct Case {
        const char* path;
        const char* error;
    };
    const Case cases[] = {
        {"/tmp", "/tmp:0: is a folder, not a scenario file"},
        {"/dev/zero", "/dev/zero:0: is longer than 16 MiB"},
        {"/nonexistent/s.txt", "/nonexistent/s.txt:0: cannot read the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto parsed = bulwark::app::load_scenario(c.path);
        ASSERT_TRUE(parsed.error);
        EXPECT_EQ(parsed.error->str(), c.error);
        // A refused file leaves no actions behind that a caller could run by mistake.
        EXPECT_TRUE(parsed.actions.empty());
    }
}

}  // namespace
