/*
 * Plays small XML level scripts through the director in frames of 0.125 s and checks which part
 * runs in which frame. A reference such as "lvl,seq" picks the element <seq> of config/lvl.xml.
 * Results are read from three records: the trace of parts as type@frame, the journal of what the
 * recorder received, and the captured log. Within a frame the bus delivers first, then timed parts
 * count down, then a sequential part may run, and the expected frame numbers rest on that order.
 * Later tests cover pausing, restarting, replaying, malformed parts and failed loads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/director.h"
#include "core/message_center.h"
#include "core/sys.h"
#include "engine/scene/routine.h"
#include "tests/support/core_fixture.h"

namespace bulwark {
namespace {

using testing::Recorder;
using Strings = std::vector<std::string>;

// Every script the tests play, in one file "lvl".
const char* const kScripts = R"(<root>
    <seq>
        <part type="HideFort"/>
        <part type="NoSuchCommand"/>
        <part type="HideBattleUI"/>
        <part type="HideIntermission"/>
    </seq>
    <timed>
        <part type="A" time_delayed="0.25"/>
        <part type="B" time_delayed="0.5"/>
        <part type="C" time_delayed="0.5"/>
        <part type="D" time_delayed="0"/>
    </timed>
    <untimed_then_timed>
        <part type="U1"/>
        <part type="U2"/>
        <part type="T1" time_delayed="0.125"/>
    </untimed_then_timed>
    <timed_then_untimed>
        <part type="T1" time_delayed="0"/>
        <part type="T2" time_delayed="0"/>
        <part type="U1"/>
    </timed_then_untimed>
    <switch>
        <part type="S1"/>
        <part type="play_director" v0="lvl,next"/>
        <part type="NeverRuns"/>
    </switch>
    <next>
        <part type="N1"/>
        <part type="N2"/>
    </next>
    <pause>
        <part type="P1"/>
        <part type="PauseDirector"/>
        <part type="P2"/>
    </pause>
    <args>
        <part type="X" v0="a" v1="b" v3="skipped">
            <value v="x"/>
            <value/>
            <value v="y"/>
        </part>
    </args>
    <malformed>
        <part v0="no type"/>
        <part type="BadDelay" time_delayed="soon"/>
        <part type="M1"/>
        <part type="M2"/>
    </malformed>
    <to_timed>
        <part type="play_director" v0="lvl,timed_now"/>
    </to_timed>
    <timed_now>
        <part type="Z" time_delayed="0"/>
    </timed_now>
    <from_timed>
        <part type="play_director" v0="lvl,next" time_delayed="0"/>
    </from_timed>
    <game>
        <part type="PauseGame"/>
        <part type="G1"/>
        <part type="G2"/>
    </game>
    <again>
        <part type="HideFort" time_delayed="0"/>
        <part type="play_director" v0="lvl,again" time_delayed="0.125"/>
    </again>
</root>)";

// Builds a bus, a game state, a director and a recorder for each test. The members are initialised
// in the order they are declared, before the constructor body writes the script files, so a
// director can exist before its files do: they are needed only when a script is played.
class DirectorTest : public testing::CoreTest {
protected:
    DirectorTest() {
        assets_dir.write("config/lvl.xml", kScripts);
        // Well-formed XML whose root element is not <root>, used for the load that fails on the
        // root's name.
        assets_dir.write("config/broken.xml", "<scripts><seq/></scripts>");
        // Without this registration the journal would have no "r:" entries from the bus.
        bus.add_handle(&recorder);
    }

    // Plays a script and runs frames of 0.125 s, returning the parts that ran as
    // "<type>@<frame>".
    Strings run(const std::string& reference, int frames) {
        // Playing comes before the first step, so a fresh script's first part can run in frame 1.
        // Frame numbers count from the start of the test, not from this call: a second run after
        // three frames starts at 4, and the result still holds the earlier parts.
        levels.play_director(reference);
        // 0.125 is exact in binary, as are the delays in the scripts, so a countdown reaches 0
        // exactly. A step such as 0.1 could leave a remainder and move a part by a frame.
        step_by(0.125f, frames);
        return trace.director_parts();
    }

    testing::TraceCapture trace;
    cmessage_center& bus = make_bus();
    // Its m_pause and m_is_loading flags hold the director back, and several tests set them
    // directly.
    sys& game = make_game();
    director& levels = world.create_object("director").add_component<director>();
    Recorder& recorder = make_recorder("r");
};

// Six frames are run for four parts, so the two spare frames show that a finished script does not
// repeat. NoSuchCommand still uses up frame 3's predecessor, frame 2, but posts nothing, which is
// why the journal has no entry at 3.
TEST_F(DirectorTest, SequentialPartsRunOnePerFrameInDocumentOrderAndPostTheirMessages) {
    EXPECT_EQ(run("lvl,seq", 6),
              (Strings{"HideFort@1", "NoSuchCommand@2", "HideBattleUI@3", "HideIntermission@4"}));
    // Posted during the director's turn, after the bus pumped: delivered the next frame. The
    // login is the game state's own, posted before its first frame.
    EXPECT_EQ(journal, (Strings{"r:login@1", "r:hide_fort@2", "r:hide_battle_ui@4",
                                "r:hide_intermission@5"}));
}

TEST_F(DirectorTest, SequentialPartsRunAtTimeScaleZero) {
    // Sequential parts are paced by frames and not by scaled time, so stopping the clock changes
    // nothing here.
    world.clock().set_time_scale(0.0f);
    EXPECT_EQ(run("lvl,seq", 4),
              (Strings{"HideFort@1", "NoSuchCommand@2", "HideBattleUI@3", "HideIntermission@4"}));
}

TEST_F(DirectorTest, TimedPartsRunAtTheirDelaysOnePerFrameSameDelaysInDocumentOrder) {
    // Sorted: D 0, A 0.25, B 0.5, C 0.5. Each frame takes 0.125 from every waiting part and
    // then runs the first part when it is at 0: D at once; A reaches 0 in frame 2; B and C
    // reach 0 in frame 4, B runs then and C, already at 0, the frame after.
    EXPECT_EQ(run("lvl,timed", 8), (Strings{"D@1", "A@2", "B@4", "C@5"}));
}

TEST_F(DirectorTest, TimedPartsWaitAtTimeScaleZero) {
    world.clock().set_time_scale(0.0f);
    // D has a delay of 0 and needs no time to pass. The frames that follow take 0 from A, B and C,
    // so they stay where they are.
    EXPECT_EQ(run("lvl,timed", 8), (Strings{"D@1"}));
}

struct ModeCase {
    const char* script;
    Strings ran;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to name the parameter in
// failure output, so it has to stay in the namespace of the type it prints.
void PrintTo(const ModeCase& c, std::ostream* out) {
    *out << c.script;
}

class DirectorModeTest : public DirectorTest, public ::testing::WithParamInterface<ModeCase> {};

// A time_delayed attribute makes a part timed even when its value is 0. In untimed_then_timed the
// last part is timed, so U1 and U2 are left out; in timed_then_untimed the last part has no delay,
// so T1 and T2 are left out.
TEST_P(DirectorModeTest, TheLastPartDecidesTheModeAndOnlyThatKindRuns) {
    EXPECT_EQ(run(std::string("lvl,") + GetParam().script, 6), GetParam().ran);
}

// The lambda at the end turns the script name into the test name, so scripts listed here must be
// unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Scripts, DirectorModeTest,
    // T1 waits 0.125 s: the first frame's walk brings it to 0 and it runs in that frame.
    ::testing::Values(ModeCase{"untimed_then_timed", {"T1@1"}},
                      ModeCase{"timed_then_untimed", {"U1@1"}},
                      // A sequential script loaded by a timed part starts in the same frame.
                      ModeCase{"from_timed", {"play_director@1", "N1@1", "N2@2"}},
                      // A timed script loaded by a sequential part starts the next frame.
                      ModeCase{"to_timed", {"play_director@1", "Z@2"}}),
    [](const auto& case_info) { return std::string(case_info.param.script); });

TEST_F(DirectorTest, APlayDirectorPartSwitchesAndTheRestOfTheOldScriptNeverRuns) {
    // The switch costs no extra frame: play_director runs in frame 2 and N1 follows in frame 3.
    // NeverRuns stood next in the old list and is gone with it.
    EXPECT_EQ(run("lvl,switch", 6), (Strings{"S1@1", "play_director@2", "N1@3", "N2@4"}));
}

TEST_F(DirectorTest, ThePauseFlagHoldsSequentialAndTimedScripts) {
    // PauseDirector sets the flag during frame 2, so frames 3 and 4 pass without a part. P2 then
    // keeps its place and runs in frame 5, the first one after ContinueDirector.
    EXPECT_EQ(run("lvl,pause", 4), (Strings{"P1@1", "PauseDirector@2"}));
    EXPECT_TRUE(game.m_pause);
    game.ContinueDirector();
    step_by(0.125f);
    EXPECT_EQ(trace.director_parts().back(), "P2@5");

    game.m_pause = true;
    levels.play_director("lvl,timed");  // loading is allowed while paused
    step_by(0.125f, 4);
    // Frames 6 to 9 pass here. The last entry is still P2, so even D, whose delay is 0, waits for
    // the flag to clear.
    EXPECT_EQ(trace.director_parts().back(), "P2@5");
    game.m_pause = false;
    step_by(0.125f, 2);  // the countdown starts now: D at once, A one frame later
    EXPECT_EQ(trace.director_parts().back(), "A@11");
}

TEST_F(DirectorTest, TheLoadingFlagHoldsTheDirector) {
    game.m_is_loading = true;
    EXPECT_EQ(run("lvl,seq", 3), Strings{});
}

TEST_F(DirectorTest, PauseGameStopsTime) {
    run("lvl,game", 3);
    // PauseGame stops the clock but leaves the director's own flag alone, so the sequential parts
    // G1 and G2 still run in the next two frames.
    EXPECT_EQ(world.clock().time_scale(), 0.0f);
    EXPECT_EQ(trace.director_parts(), (Strings{"PauseGame@1", "G1@2", "G2@3"}));
}

// The text is taken by value because the coroutine outlives the call: its frame keeps its own copy
// across the wait. The journal is held only by pointer and must outlive the routine.
engine::Routine journal_later(Strings* journal, std::string text) {
    co_await engine::wait_seconds(0.5f);
    journal->push_back(text);
}

TEST_F(DirectorTest, RestartGameDropsTimedPartsAndStopsOnlyTheDirectorsRoutines) {
    levels.play_director("lvl,timed");
    levels.start_routine(journal_later(&journal, "director routine"));
    recorder.start_routine(journal_later(&journal, "other routine"));
    step_by(0.125f);  // D runs
    // Posted after frame 1 and delivered at the start of frame 2, before the timed parts count
    // down. A would have reached 0 in that same frame, so its absence shows the list was dropped
    // first.
    post("restart_game");
    // Eight more frames give a full second, well past the 0.5 s wait. A director routine that had
    // survived the restart would therefore show up in the journal.
    step_by(0.125f, 8);
    EXPECT_EQ(trace.director_parts(), (Strings{"D@1"}));
    EXPECT_EQ(journal, (Strings{"r:login@1", "r:restart_game@2", "other routine"}));
}

TEST_F(DirectorTest, RestartGameKeepsTheSequentialPosition) {
    levels.play_director("lvl,seq");
    step_by(0.125f, 2);
    // Unlike the timed list, a sequential script goes on: HideBattleUI runs in frame 3, the very
    // frame in which the restart is delivered.
    post("restart_game");
    step_by(0.125f, 2);
    EXPECT_EQ(trace.director_parts(),
              (Strings{"HideFort@1", "NoSuchCommand@2", "HideBattleUI@3", "HideIntermission@4"}));
}

struct BadPartCase {
    const char* part;
    const char* logged;  // empty: nothing is logged
};

void PrintTo(const BadPartCase& c, std::ostream* out) {
    *out << c.part;
}

class DirectorBadPartTest : public DirectorTest,
                            public ::testing::WithParamInterface<BadPartCase> {};

// The bad part is followed by a marker, After. Two entries in four frames mean the bad part was
// tried once, in frame 1, and the marker ran in frame 2; a part retried after its error would add
// entries or delay the marker.
TEST_P(DirectorBadPartTest, ABadPartIsLoggedConsumedOnceAndTheScriptGoesOn) {
    assets_dir.write("config/bad.xml", std::string("<root><s>") + GetParam().part +
                                           "<part type=\"After\"/></s></root>");
    Strings ran = run("bad,s", 4);
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_EQ(ran[1], "After@2");
    // This reads the first character, so logged must point to a string and may not be null.
    if (*GetParam().logged) {
        EXPECT_TRUE(log.contains(GetParam().logged)) << ::testing::PrintToString(log.lines());
    } else {
        EXPECT_FALSE(log.contains("director")) << ::testing::PrintToString(log.lines());
    }
}

// The cases separate two kinds of failure. A missing argument or a bad required number is reported
// as an error of the command, while v2 to v5 of ins_unit, and a negative InitLevelGlod value, are
// reported and replaced by 0.
INSTANTIATE_TEST_SUITE_P(
    Parts, DirectorBadPartTest,
    ::testing::Values(
        BadPartCase{R"(<part type="ins_unit" v0="1" v1="0" v2="1" v3="1" v4="1"/>)",
                    "part \"ins_unit\" needs 6 arguments, has 5"},
        BadPartCase{R"(<part type="ins_unit" v0="x" v1="0" v2="1" v3="1" v4="1" v5="1"/>)",
                    "\"ins_unit\" of config/bad.xml line 1 (s part #0): not an integer: \"x\""},
        // The last four of ins_unit count as 0 when they are not integers.
        BadPartCase{R"(<part type="ins_unit" v0="1" v1="0" v2="a" v3="" v4="null" v5="1.5"/>)",
                    "导演脚本错误 config/bad.xml line 1 (s part #0): ins_unit v2 \"a\" is not an "
                    "integer; 0 is used"},
        BadPartCase{R"(<part type="ins_unit" v0="1" v1="0" v2="1" v3="1" v4="1" v5="nan"/>)",
                    "ins_unit v5 \"nan\" is not an integer; 0 is used"},
        BadPartCase{R"(<part type="InitLevelGlod" v0="null"/>)", "not an integer: \"null\""},
        BadPartCase{R"(<part type="InitLevelGlod" v0="-2147483648"/>)",
                    "InitLevelGlod v0 \"-2147483648\" is below 0; 0 is used"},
        BadPartCase{R"(<part type="InitLevelGlod"/>)", "needs 1 arguments, has 0"},
        BadPartCase{R"(<part type="SetPlayerRect" v0="1" v1="2" v2="x" v3="4"/>)",
                    "not a number: \"x\""},
        BadPartCase{R"(<part type="Intermission" v0="10" v1="1"/>)", "needs 3 arguments"},
        BadPartCase{R"(<part type="InitScenesFort" v0="6" v1="3" v2="y"/>)",
                    "not an integer: \"y\""},
        BadPartCase{R"(<part type="play_director" v0="nocomma"/>)",
                    "script reference \"nocomma\" has no comma"},
        BadPartCase{R"(<part type="UnknownCommand" v0="1"/>)", ""}));

// A misspelt type in a level script is reported; a script of nothing but other readers' parts
// (the story panels') is not the director's to judge.
TEST_F(DirectorTest, AnUnknownTypeAmongCommandsIsReportedWithItsFileAndLine) {
    assets_dir.write("config/typo.xml",
                     "<root><s>\n<part type=\"AllEnemyNum\" v0=\"3\"/>\n"
                     "<part type=\"ins_unti\" v0=\"1\"/></s>\n"
                     "<story><part type=\"show_speak_text\" v0=\"say\"/></story></root>");
    levels.play_director("typo,s");
    // No frame has been stepped, so the report comes from loading the script and not from running
    // the part.
    EXPECT_TRUE(
        log.contains("导演脚本错误 config/typo.xml line 3 (s part #1): unknown type "
                     "\"ins_unti\"; the part does nothing"))
        << ::testing::PrintToString(log.lines());
    log.clear();
    levels.play_director("typo,story");
    // The message after << is evaluated only when the check fails, so lines()[0] is read only when
    // there is a first line.
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
}

TEST_F(DirectorTest, AScriptFileThatIsNotXmlIsLoggedWithItsLine) {
    assets_dir.write("config/torn.xml",
                     "<root><s>\n<part type=\"AllEnemyNum\" v0=\"3\"/>\n<part ty");
    levels.play_director("torn,s");
    EXPECT_TRUE(
        log.contains(std::string(director::kMissingFileLog) + " config/torn.xml line 3: not XML ("))
        << ::testing::PrintToString(log.lines());
    EXPECT_FALSE(log.contains("offset"));
}

TEST_F(DirectorTest, APartWithoutTheGameStateIsLoggedAndConsumed) {
    // Destruction takes effect later, so the load on the next line still finds the game state.
    // After the first step the game reference must not be used.
    world.destroy(game.object());
    levels.play_director("lvl,switch");  // loaded while the game state still lives
    step_by(0.125f, 3);
    // With no game state the play_director part cannot load its target. It is still consumed, and
    // because a failed load leaves the old script in place, NeverRuns does run here, in frame 3.
    EXPECT_EQ(trace.director_parts(), (Strings{"S1@1", "play_director@2", "NeverRuns@3"}));
    EXPECT_TRUE(log.contains(std::string(director::kMissingFileLog) +
                             "lvl (no configuration to load it from)"));
}

TEST_F(DirectorTest, ArgumentsAreTheIndexedAttributesThenTheValueChildren) {
    levels.play_director("lvl,args");
    ASSERT_TRUE(levels.current());
    ASSERT_EQ(levels.current()->lists.size(), 1u);
    // Indexed attributes are read up to the first gap: v2 is absent, so v3="skipped" is not taken.
    // The <value> children follow in order, and the one without v is logged and adds no empty
    // string.
    EXPECT_EQ(levels.current()->lists[0]->m_string, (Strings{"a", "b", "x", "y"}));
    EXPECT_TRUE(log.contains("config/lvl.xml line 39 (args part #0) (X) has a value without v"));
}

TEST_F(DirectorTest, MalformedPartsAreLoggedAndTheRestOfTheScriptLoads) {
    // Parts dropped at load take no frame, so M1 runs in frame 1. They still count in the
    // numbering, which makes BadDelay part #1.
    EXPECT_EQ(run("lvl,malformed", 4), (Strings{"M1@1", "M2@2"}));
    // The quoted line counts from the <root> that opens the raw string. Inserting XML above this
    // part changes the number here and in the other texts that quote config/lvl.xml.
    EXPECT_TRUE(log.contains("config/lvl.xml line 46 (malformed part #0) has no type; skipped"));
    EXPECT_TRUE(log.contains(
        "config/lvl.xml line 47 (malformed part #1) (BadDelay) has time_delayed \"soon\""));
}

struct LoadFailureCase {
    const char* reference;
    const char* logged;
};

void PrintTo(const LoadFailureCase& c, std::ostream* out) {
    *out << c.reference;
}

class DirectorLoadFailureTest : public DirectorTest,
                                public ::testing::WithParamInterface<LoadFailureCase> {};

// The failing load comes between frames 1 and 2. Had it cleared the list or rewound it, frame 2
// would be empty or show HideFort again instead of NoSuchCommand.
TEST_P(DirectorLoadFailureTest, AFailedLoadIsLoggedAndTheCurrentScriptGoesOn) {
    levels.play_director("lvl,seq");
    step_by(0.125f);
    levels.play_director(GetParam().reference);
    step_by(0.125f, 3);
    EXPECT_TRUE(log.contains(GetParam().logged)) << ::testing::PrintToString(log.lines());
    EXPECT_EQ(trace.director_parts(),
              (Strings{"HideFort@1", "NoSuchCommand@2", "HideBattleUI@3", "HideIntermission@4"}));
}

INSTANTIATE_TEST_SUITE_P(
    References, DirectorLoadFailureTest,
    ::testing::Values(LoadFailureCase{"nofile,start", "导演脚本错误nofile"},
                      LoadFailureCase{"lvl,nope", "directors错误nope"},
                      LoadFailureCase{"broken,seq",
                                      "导演脚本错误broken: root element is <scripts>"},
                      LoadFailureCase{"lvl", "script reference \"lvl\" has no comma"},
                      LoadFailureCase{"lvl,nope,seq", "directors错误nope"}));

struct BusFormCase {
    Strings strings;
    Strings ran;
};

void PrintTo(const BusFormCase& c, std::ostream* out) {
    *out << ::testing::PrintToString(c.strings);
}

class DirectorBusFormTest : public DirectorTest,
                            public ::testing::WithParamInterface<BusFormCase> {};

// The message is posted before the first frame and delivered in it, ahead of the director's turn,
// so N1 already runs in frame 1. When the first string has a comma it is the whole reference and
// "seq" is ignored; an empty list, or a file name alone, plays nothing.
TEST_P(DirectorBusFormTest, PlayDirectorTakesAReferenceOrAFileAndAScriptName) {
    post("play_director", GetParam().strings);
    step_by(0.125f, 3);
    EXPECT_EQ(trace.director_parts(), GetParam().ran);
}

INSTANTIATE_TEST_SUITE_P(Forms, DirectorBusFormTest,
                         ::testing::Values(BusFormCase{{"lvl,next"}, {"N1@1", "N2@2"}},
                                           BusFormCase{{"lvl", "next"}, {"N1@1", "N2@2"}},
                                           BusFormCase{{"lvl,next", "seq"}, {"N1@1", "N2@2"}},
                                           BusFormCase{{}, {}}, BusFormCase{{"lvl"}, {}}));

TEST_F(DirectorTest, FinishDirectorDropsTimedPartsLoadsAndEndsUnpaused) {
    levels.play_director("lvl,timed");
    step_by(0.125f);  // D runs; A, B and C wait
    // Delivered in frame 2, where A would have been due. N1 takes that frame instead, and the two
    // frames left after N2 show that B and C are gone as well.
    post("finish_director", {"lvl,next"});
    step_by(0.125f, 4);
    EXPECT_EQ(trace.director_parts(), (Strings{"D@1", "N1@2", "N2@3"}));
    EXPECT_FALSE(game.m_pause);
}

TEST_F(DirectorTest, AddingToTheCurrentScriptKeepsItsPosition) {
    levels.play_director("lvl,next");
    step_by(0.125f);
    // With both flags false the parts of seq are put behind those of next instead of replacing
    // them. N1 has already run, so N2 comes in frame 2 and HideFort in frame 3.
    levels.play_director("lvl", "seq", false, false);
    step_by(0.125f, 2);
    EXPECT_EQ(trace.director_parts(), (Strings{"N1@1", "N2@2", "HideFort@3"}));
}

struct ReplayCase {
    const char* script;
    int frames_before;
    Strings ran;
};

void PrintTo(const ReplayCase& c, std::ostream* out) {
    *out << c.script;
}

class DirectorReplayTest : public DirectorTest, public ::testing::WithParamInterface<ReplayCase> {};

// Played again part way through, a script starts over: every part runs again, the timed ones
// at their full delays.
TEST_P(DirectorReplayTest, AScriptPlayedAgainStartsOver) {
    const std::string reference = std::string("lvl,") + GetParam().script;
    levels.play_director(reference);
    step_by(0.125f, GetParam().frames_before);
    EXPECT_EQ(run(reference, 8), GetParam().ran);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, DirectorReplayTest,
    ::testing::Values(ReplayCase{"timed", 3, {"D@1", "A@2", "D@4", "A@5", "B@7", "C@8"}},
                      ReplayCase{"next", 1, {"N1@1", "N1@2", "N2@3"}},
                      // Its unknown type is reported at every play, so it is loaded each time.
                      ReplayCase{"seq",
                                 2,
                                 {"HideFort@1", "NoSuchCommand@2", "HideFort@3", "NoSuchCommand@4",
                                  "HideBattleUI@5", "HideIntermission@6"}}),
    [](const auto& case_info) { return std::string(case_info.param.script); });

TEST_F(DirectorTest, AScriptPlayingItselfAgainStartsOverEachTime) {
    // Both parts are timed. In frame 1 HideFort runs and the 0.125 s wait reaches 0, but only one
    // part runs per frame, so play_director follows in frame 2. The reloaded timed script then
    // starts in frame 3, not in the frame that loaded it.
    EXPECT_EQ(run("lvl,again", 5), (Strings{"HideFort@1", "play_director@2", "HideFort@3",
                                            "play_director@4", "HideFort@5"}));
}

// The file is read and parsed at its first play; a wave starting later reads nothing.
TEST_F(DirectorTest, AFileIsReadOnceAndItsScriptsKept) {
    levels.play_director("lvl,next");
    // The file on disk now holds only Changed. Seeing N1 and N2 afterwards shows that the second
    // play used the scripts kept from the first.
    assets_dir.write("config/lvl.xml", "<root><next><part type=\"Changed\"/></next></root>");
    EXPECT_EQ(run("lvl,next", 3), (Strings{"N1@1", "N2@2"}));
}

TEST_F(DirectorTest, WhatLoadingAScriptReportsIsReportedAtEveryPlay) {
    auto reports = [&](std::string_view text) {
        return std::count_if(
            log.lines().begin(), log.lines().end(),
            [text](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    // Two scripts of the same file are played in turn, twice over. Keeping the parsed file must
    // not silence its reports, so each text is expected once per play.
    for (int play = 0; play < 2; ++play) {
        levels.play_director("lvl,malformed");
        levels.play_director("lvl,seq");
    }
    EXPECT_EQ(reports("(malformed part #0) has no type; skipped"), 2);
    EXPECT_EQ(reports("unknown type \"NoSuchCommand\""), 2);
}

// The extra director marks its object for destruction as soon as it is added, and GetInstance
// still gives the fixture's director.
TEST_F(DirectorTest, ASecondDirectorDestroysItsOwnObject) {
    engine::SceneObject& second = world.create_object("director2");
    second.add_component<director>();
    EXPECT_TRUE(second.is_destroying());
    EXPECT_EQ(director::GetInstance(), &levels);
}

struct CompareCase {
    float time_a;
    std::int64_t guid_a;
    float time_b;
    std::int64_t guid_b;
    int expected;
};

TEST(MessageCompare, OrdersByDelayThenByDocumentIndex) {
    const CompareCase cases[] = {
        {1.0f, 5, 2.0f, 0, -1}, {2.0f, 0, 1.0f, 5, 1}, {1.0f, 1, 1.0f, 2, -1},
        {1.0f, 2, 1.0f, 1, 1},  {1.0f, 3, 1.0f, 3, 0}, {-1.0f, 9, 0.0f, 0, -1},
    };
    for (const CompareCase& c : cases) {
        s_message a;
        a.time = c.time_a;
        a.m_guid = c.guid_a;
        s_message b;
        b.time = c.time_b;
        b.m_guid = c.guid_b;
        EXPECT_EQ(MessageCompare::Compare(a, b), c.expected)
            << c.time_a << "/" << c.guid_a << " vs " << c.time_b << "/" << c.guid_b;
    }
}

}  // namespace
}  // namespace bulwark
