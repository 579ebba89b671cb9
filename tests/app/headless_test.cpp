// Runs the real executable headless and reads what it wrote.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

#include "app/scenario.h"
#include "engine/base/text_escape.h"

#include "engine/prefs/pref_store.h"
#include "tests/support/headless_run.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_dir.h"

namespace {

using bulwark::testing::read_file;
using Outcome = bulwark::testing::GameRun;

Outcome run(const std::string& args) {
    return bulwark::testing::run_game(args);
}

// Googletest builds a new fixture for each test, so each starts with an empty temporary folder.
// Runs within one test share that folder and are kept apart by the name they pass to common().
class Headless : public ::testing::Test {
protected:
    // The name picks both the save folder and the trace: "a" gives a-save and a.jsonl. Reusing a
    // name within a test starts the next run on the save the last one left, which the damaged save
    // test relies on.
    std::string common(const std::string& name) {
        return "--headless --save-dir " + (dir.path() / (name + "-save")).string() + " --trace " +
               (dir.path() / (name + ".jsonl")).string();
    }
    // Reads what the last run under that name left on disk, so it has to follow the run it checks.
    std::string trace(const std::string& name) { return read_file(dir.path() / (name + ".jsonl")); }
    bulwark::testing::TempDir dir;
};

TEST_F(Headless, RunsTheStartSceneForNFramesAndWritesATrace) {
    Outcome r = run(common("a") + " --frames 30");
    ASSERT_EQ(r.status, 0) << r.output;
    std::string t = trace("a");
    EXPECT_NE(
        t.find(R"({"frame":0,"time":0,"real":0,"kind":"scene","name":"start","event":"load"})"),
        std::string::npos)
        << t;
    EXPECT_NE(t.find(R"("kind":"scene","name":"start","event":"loaded")"), std::string::npos);
    // Every line is one JSON object with the stamp first.
    std::istringstream lines(t);
    std::string line;
    while (std::getline(lines, line)) {
        EXPECT_EQ(line.rfind("{\"frame\":", 0), 0u) << line;
        EXPECT_EQ(line.back(), '}') << line;
    }
}

TEST_F(Headless, TheSameScenarioSeedAndFrameTimeGiveTheSameTraceByteForByte) {
    // The last action falls at 0.3 s and 40 frames of 0.02 s cover 0.8 s, so the whole scenario is
    // played before the run ends.
    auto scenario = dir.write("s.txt",
                              "at 0.1 key escape\n"
                              "at 0.2 touch 100 100 to 200 150 over 0.1\n"
                              "at 0.3 timescale 0.5\n");
    std::string args = " --frames 40 --seed 9 --dt 0.02 --scenario " + scenario.string();
    // Two names give two fresh save folders, so the second run cannot start from progress the
    // first one saved.
    ASSERT_EQ(run(common("first") + args).status, 0);
    ASSERT_EQ(run(common("second") + args).status, 0);
    // Two empty traces would also compare equal, so there must be something to compare.
    EXPECT_FALSE(trace("first").empty());
    EXPECT_EQ(trace("first"), trace("second"));
}

// A minute of level 1 is a fight (zombies spawned and shot, coins dropped): played twice it
// gives the same trace, so nothing in the battle reads the wall clock, an address or an
// unordered container's order.
TEST_F(Headless, ALevelPlayedTwiceGivesTheSameTraceByteForByte) {
    // Each play has a folder of its own, so nothing the first leaves there can reach the second.
    bulwark::testing::TempDir first;
    bulwark::testing::TempDir second;
    const auto one = bulwark::testing::play_level_script(first, "level1", 60);
    const auto two = bulwark::testing::play_level_script(second, "level1", 60);
    ASSERT_EQ(one.status, 0) << one.output;
    ASSERT_EQ(two.status, 0) << two.output;
    // Damage and gold lines prove that a fight took place; without them two idle minutes would
    // pass as a repeatable battle.
    EXPECT_FALSE(bulwark::testing::lines_with(one.trace, {"\"kind\":\"damage\""}).empty());
    EXPECT_FALSE(bulwark::testing::lines_with(one.trace, {"\"type\":\"add_gold\""}).empty());
    EXPECT_EQ(one.trace_text(), two.trace_text());
}

TEST_F(Headless, ABadScenarioLineStopsTheRunBeforeTheFirstFrame) {
    // The first line is valid and due at time 0, so the test also shows that no action is played
    // before the whole file has been parsed.
    auto scenario = dir.write("bad.txt", "at 0 key a\nat x key b\n");
    Outcome r = run(common("bad") + " --frames 5 --scenario " + scenario.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find(scenario.string() + ":2: expected a time in seconds after 'at'"),
              std::string::npos)
        << r.output;
    // The comma after the number keeps frames 10 to 19 from matching as frame 1.
    EXPECT_EQ(trace("bad").find("\"frame\":1,"), std::string::npos);
}

TEST_F(Headless, AnUnknownOptionPrintsTheUsageAndExitsWithTwo) {
    Outcome r = run("--headless --bogus");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("unknown option --bogus"), std::string::npos);
    EXPECT_NE(r.output.find("usage: bulwark"), std::string::npos);
}

TEST_F(Headless, HelpAndVersionPrintAndExitWithZero) {
    Outcome help = run("--help");
    EXPECT_EQ(help.status, 0);
    // Searching backwards from position 0 can match only there, so this tests how the output
    // starts.
    EXPECT_EQ(help.output.rfind("usage: bulwark", 0), 0u) << help.output;
    EXPECT_NE(help.output.find("Windowed only: --screenshot, --size."), std::string::npos);
    Outcome version = run("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output.rfind("bulwark ", 0), 0u) << version.output;
    // Any digit will do, so the test holds when the version changes.
    EXPECT_NE(version.output.find_first_of("0123456789"), std::string::npos);
}

TEST_F(Headless, AnOptionOfTheOtherModeIsAnError) {
    // The first two cases give windowed options to a headless run; the third gives --dt without
    // --headless.
    for (const char* args :
         {"--headless --size 800x600", "--headless --screenshot x.png", "--dt 0.02"}) {
        Outcome r = run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.output.find("bulwark --help lists the options"), std::string::npos) << r.output;
    }
}

TEST_F(Headless, AnUnknownSceneNamesTheScenesThereAreAndExitsWithTwo) {
    // The second mode leaves out --headless, so the scene name has to be checked on the windowed
    // path too. No frame is needed, as the run must end with the usage status.
    for (const char* mode : {"--headless", "--screenshot x.png"}) {
        Outcome r = run(std::string(mode) + " --scene jc_nowhere");
        EXPECT_EQ(r.status, 2) << mode;
        EXPECT_NE(r.output.find("no scene is named jc_nowhere; the scenes are start, level,"),
                  std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find("jc_swing"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("view_test"), std::string::npos) << r.output;
    }
}

TEST_F(Headless, AMissingOrForeignAssetsFolderStopsTheStartWithAClearMessage) {
    // One write serves two cases: the file itself is an assets path that is not a folder, and its
    // parent is a folder without a configuration.
    auto foreign = dir.write("foreign/readme.txt", "not the game's\n");
    struct Case {
        std::string assets;
        std::string says;
    };
    for (const Case& c :
         {Case{(dir.path() / "none").string(), "there is no assets folder at"},
          Case{foreign.string(), "is not a folder"},
          Case{foreign.parent_path().string(), "has no readable config/config.xml"}}) {
        Outcome r = run(common("assets") + " --frames 5 --assets " + c.assets);
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find("bulwark: "), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("exception"), std::string::npos) << r.output;
        EXPECT_EQ(trace("assets").find("\"frame\":1,"), std::string::npos);
    }
}

// A damaged configuration would start a game in which no level can be won: the start stops
// with one line naming the file and the line.
TEST_F(Headless, ADamagedConfigurationStopsTheStartWithOneMessage) {
    const std::string shipped = read_file(bulwark::testing::game_assets() / "config/config.xml");
    // Half of the file leaves its root element unclosed, so the parser reaches the end of the text
    // before the document is whole.
    const std::string truncated = shipped.substr(0, shipped.size() / 2);
    std::string binary;
    for (int i = 0; i < 512; ++i) {
        binary += static_cast<char>(i % 256);
    }
    // Text that ends before it is whole is faulted on its last line.
    auto at_end = [](const std::string& text) {
        return "config/config.xml line " +
               std::to_string(std::count(text.begin(), text.end(), '\n') + 1) + ": not XML";
    };
    struct Case {
        std::string name;
        std::string text;
        std::string says;
    };
    const Case cases[] = {
        {"empty", "", "config/config.xml line 1: not XML"},
        {"truncated", truncated, at_end(truncated)},
        {"binary", binary, at_end(binary)},
        {"foreign", "<?xml version=\"1.0\"?>\n<root/>\n",
         "config/config.xml line 2: the root element is <root>, not <configs>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto assets = dir.path() / ("assets-" + c.name);
        dir.write("assets-" + c.name + "/config/config.xml", c.text);
        Outcome r = run(common(c.name) + " --frames 5 --assets " + assets.string());
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_EQ(r.output.rfind("bulwark: ", 0), 0u) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        // Exactly one newline, together with the prefix checked above, means the output is that
        // single message with nothing before or after it.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
        EXPECT_EQ(trace(c.name).find("\"frame\":1,"), std::string::npos);
    }
}

// What a scenario or a command line gives that cannot be played stops the run before its
// first frame: a bad scenario line with its file and line (status 1), a bad value with the
// usage (status 2).
TEST_F(Headless, ABadScenarioLineOrValueStopsTheRunWithItsStatus) {
    struct Case {
        std::string scenario;
        std::string args;
        int status;
        std::string says;
    };
    // Each bad value sits just past a limit: 1000001 is one over the maximum, 2027 is not a leap
    // year and April has 30 days. The byte-order mark is a separate literal because the a of "at"
    // would otherwise be read as another digit of the hex escape. Cases with an empty scenario
    // fail on their arguments alone.
    const Case cases[] = {
        {"at 0 key a\nat 1 key hyperspace\n", "", 1, ":2: unknown key name 'hyperspace'"},
        {"\xEF\xBB\xBF" "at 0 key a\n", "", 1, ":1: the file starts with a byte-order mark"},
        {"at 1000001 key a\n", "", 1, ":1: the time 1000001 is outside 0 to 1000000 s"},
        {"", "--local-time 2026-02-31T00:00:00", 2,
         "bad value for --local-time: 2026-02-31T00:00:00"},
        {"", "--local-time 2027-02-29T12:00:00", 2,
         "bad value for --local-time: 2027-02-29T12:00:00"},
        {"", "--local-time 2026-04-31", 2, "bad value for --local-time: 2026-04-31"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const auto scenario = dir.write("s" + std::to_string(++n) + ".txt", c.scenario);
        Outcome r =
            run(common("bad") + " --frames 5 --scenario " + scenario.string() + " " + c.args);
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_EQ(trace("bad").find("\"frame\":1,"), std::string::npos);
    }
}

// Text from outside reaches the terminal escaped and cut, and the trace as valid UTF-8: a
// click on a path of raw bytes, and on one of 10 MB.
TEST_F(Headless, AScenariosTextIsEchoedEscapedAndCut) {
    // 10 << 20 is 10485760, the byte count the shortened message must report.
    const std::string long_path(10 << 20, 'p');
    // The length of 18 is passed because the text holds a zero byte, where a plain C string would
    // end. The literal is split after \xff since the b that follows is also a hex digit.
    auto scenario = dir.write("echo.txt", std::string("at 0 click \"a\0\xff"
                                                      "b\"\n",
                                                      18) +
                                              "at 0 click " + long_path + "\n");
    // Failure messages from here on print only the first 2000 bytes, so a run that echoes the long
    // path does not flood the test log.
    Outcome r = run(common("echo") + " --frames 5 --scenario " + scenario.string());
    ASSERT_EQ(r.status, 0) << r.output.substr(0, 2000);
    EXPECT_NE(r.output.find("scenario: no active object at a\\x00\\xffb\n"), std::string::npos)
        << r.output.substr(0, 2000);
    EXPECT_NE(
        r.output.find("scenario: no active object at " +
                      long_path.substr(0, bulwark::app::kEchoedBytes) + "... (10485760 bytes)\n"),
        std::string::npos)
        << r.output.substr(0, 2000);
    // Bounds the output as a whole, so the long path cannot slip through in some other message
    // either.
    EXPECT_LT(r.output.size(), 4096u);
    const std::string t = trace("echo");
    // Steps through the trace one character at a time. A length of 0 marks bytes that are not
    // UTF-8, and the fatal assertion is needed there because adding 0 would loop forever.
    for (std::size_t i = 0; i < t.size();) {
        const std::size_t length = engine::utf8_char_length(std::string_view(t).substr(i));
        ASSERT_NE(length, 0u) << "not UTF-8 at byte " << i;
        i += length;
    }
    // In the trace the zero byte is a JSON escape, while the 0xff byte became the text \xff before
    // its backslash was escaped for JSON.
    EXPECT_NE(t.find(R"(no active object at a\u0000\\xffb)"), std::string::npos);
}

TEST_F(Headless, TheAdNetworksStartUpLinesReachTheTerminalOnlyWhenVerbose) {
    const char* line = "Running precheck for Plexa Ads initialization...";
    Outcome quiet = run(common("quiet") + " --frames 5");
    ASSERT_EQ(quiet.status, 0);
    // A normal run prints nothing at all, so this also catches any other line that starts reaching
    // the terminal.
    EXPECT_EQ(quiet.output, "");
    EXPECT_NE(trace("quiet").find(line), std::string::npos);
    Outcome verbose = run(common("verbose") + " --frames 5 --verbose");
    ASSERT_EQ(verbose.status, 0);
    EXPECT_NE(verbose.output.find(line), std::string::npos) << verbose.output;
    // Warnings show either way: a scenario click on nothing.
    auto scenario = dir.write("nothing.txt", "at 0 click \"UI Root (2D)/nothing\"\n");
    // Run without --verbose, to show that the switch does not hold back warnings.
    Outcome warned = run(common("warned") + " --frames 5 --scenario " + scenario.string());
    EXPECT_NE(warned.output.find("scenario: no active object at UI Root (2D)/nothing"),
              std::string::npos)
        << warned.output;
}

TEST_F(Headless, ASaveFolderThatCannotBeWrittenIsToldOnTheMenuAndInTheLog) {
    const std::string prompt = R"("kind":"prompt","id":2013)";
    // The control run: if the prompt came up on every start, the check on the blocked folder would
    // prove nothing.
    Outcome healthy = run(common("healthy") + " --frames 10");
    ASSERT_EQ(healthy.status, 0) << healthy.output;
    EXPECT_EQ(trace("healthy").find(prompt), std::string::npos);

    // A file where the save folder should be: neither the folder nor the store can be made.
    auto blocker = dir.write("blocker", "not a folder");
    // A path below a plain file cannot be created, whatever rights the user running the test has.
    // The arguments are spelled out because common() would give a folder that works.
    Outcome r = run("--headless --frames 10 --save-dir " + (blocker / "save").string() +
                    " --trace " + (dir.path() / "blocked.jsonl").string());
    // The game still runs to its end without a save, unlike a trace that cannot be written, which
    // stops it.
    ASSERT_EQ(r.status, 0) << r.output;
    std::string t = trace("blocked");
    EXPECT_NE(t.find("progress is not saved"), std::string::npos) << t;
    EXPECT_NE(t.find(prompt), std::string::npos) << t;
}

// A save found damaged and moved aside is told once, on the first showing of the menu.
TEST_F(Headless, ADamagedSaveIsToldOnTheMenuOnce) {
    const std::string prompt = R"("kind":"prompt","id":2014)";
    // The folder is the one common("damaged") names, so the run finds this file as its save. An
    // SQLite database begins with a fixed header, which a run of Z bytes does not match.
    dir.write("damaged-save/prefs.db", std::string(5000, 'Z'));
    Outcome r = run(common("damaged") + " --frames 10");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string t = trace("damaged");
    EXPECT_NE(t.find("moved aside"), std::string::npos) << t;
    const std::size_t first = t.find(prompt);
    ASSERT_NE(first, std::string::npos) << t;
    // Searching on from just after the first match finds a second prompt, if there is one.
    EXPECT_EQ(t.find(prompt, first + 1), std::string::npos);
    EXPECT_EQ(t.find(R"("kind":"prompt","id":2013)"), std::string::npos);
    // The same name brings back the same save folder, so this start finds what the first one left
    // after moving the damaged file aside.
    ASSERT_EQ(run(common("damaged") + " --frames 10").status, 0);
    EXPECT_EQ(trace("damaged").find(prompt), std::string::npos);
}

// A save that is there but of which part cannot be read (a write-ahead log overwritten with
// zeros, a value marked with another type) is told on the menu and on the terminal.
TEST_F(Headless, ASavePartlyUnreadableIsToldOnTheMenuAndTheTerminal) {
    // Each damage function gets a closed store in which dia is already 777, and logged is the part
    // of the terminal message that names that kind of damage.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& save)> damage;
        const char* logged;
    };
    const Case cases[] = {
        {"zeroed-log",
         [](const std::filesystem::path& save) {
             // Killed with its last write in the log.
             const pid_t child = fork();
             if (child == 0) {
                 // release() keeps the store from being destroyed and _exit() skips the exit
                 // handlers, so the database is never closed. A clean close of the last connection
                 // would move the log into the database and delete it, leaving no log to damage.
                 engine::PrefStore::open(save).release()->set_int("dia", 786);
                 _exit(0);
             }
             int status = 0;
             // The child must be gone before its files are touched. A failed assertion here
             // returns from the lambda only, and the loop goes on to the run.
             ASSERT_EQ(waitpid(child, &status, 0), child);
             const std::filesystem::path wal = save.string() + "-wal";
             const auto size = std::filesystem::file_size(wal);
             // The log keeps its size and loses its content, so it is still there to be found but
             // has no valid header.
             std::ofstream(wal, std::ios::binary | std::ios::trunc) << std::string(size, '\0');
         },
         "is damaged in its header and cannot be read"},
        {"value-marked-as-text",
         [](const std::filesystem::path& save) {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(save.c_str(), &db), SQLITE_OK);
             // Only the type mark changes; the stored value stays 777, which is why the expected
             // message can quote it.
             EXPECT_EQ(sqlite3_exec(db, "UPDATE prefs SET type = 2 WHERE key = 'dia'", nullptr,
                                    nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(db);
         },
         "key 'dia' holds '777' marked with the type '2'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path save =
            dir.path() / (std::string(c.name) + "-save") / engine::kPrefsFileName;
        std::filesystem::create_directories(save.parent_path());
        // The temporary store is destroyed at the end of this statement, before the damage is
        // done.
        engine::PrefStore::open(save)->set_int("dia", 777);
        c.damage(save);
        Outcome r = run(common(c.name) + " --frames 10");
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find(c.logged), std::string::npos) << r.output;
        EXPECT_NE(trace(c.name).find(R"("kind":"prompt","id":2014)"), std::string::npos);
        // Both cases end at 777: the 786 existed only in the zeroed log, and the wrongly marked
        // value is still read as a number after the run.
        EXPECT_EQ(engine::PrefStore::open(save)->get_int("dia"), 777);
    }
}

// A trace that stops taking lines, at the first one or on a disk that fills up during the run,
// stops the run with a message.
TEST_F(Headless, ATraceThatFailsToTakeALineStopsTheRun) {
    // A level played for up to 3000 frames gives the trace enough lines to fill a small disk. The
    // --trace option is left out because the two runs below write to different places.
    const std::string play = " --headless --frames 3000 --save-dir " +
                             (dir.path() / "save").string() + " --scenario " +
                             dir.write("level.txt",
                                       "at 0.1 post start_game s:\"level1,start\" s:\"1\"\n"
                                       "at 0.1 post play_director s:\"level1,start\"\n")
                                 .string();
    // On Linux /dev/full opens normally and fails each write with "No space left on device", so
    // the error comes from writing a line and not from opening the file.
    Outcome full_device = run("--trace /dev/full" + play);
    EXPECT_EQ(full_device.status, 1);
    EXPECT_NE(full_device.output.find("cannot write the trace /dev/full (No space left on device)"),
              std::string::npos)
        << full_device.output;

    bulwark::testing::SmallDisk disk;
    // Where the disk cannot be mounted the rest is skipped with the reason; the /dev/full half has
    // been checked by then.
    if (auto why = disk.mount(16)) {
        GTEST_SKIP() << *why;
    }
    const std::filesystem::path trace_file = disk.path() / "trace.jsonl";
    Outcome filled = run("--trace " + trace_file.string() + play);
    EXPECT_EQ(filled.status, 1);
    EXPECT_NE(filled.output.find("cannot write the trace " + trace_file.string()),
              std::string::npos)
        << filled.output;
    // More than 8192 bytes arrived before the failure, so the disk filled up during the run and
    // did not refuse the first line.
    EXPECT_GT(std::filesystem::file_size(trace_file), 8u * 1024u);
}

TEST_F(Headless, ATraceThatCannotBeWrittenStopsTheRunAtStart) {
    // A path below a plain file fails when the trace is opened, before there is a line to write.
    auto blocker = dir.write("blocker", "not a folder");
    Outcome r = run("--headless --frames 5 --trace " + (blocker / "t.jsonl").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("cannot write the trace"), std::string::npos) << r.output;
}

}  // namespace
