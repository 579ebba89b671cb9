/*
 * Checks the trace file, the JSON text it is made of, the debug log and the guard that turns
 * exceptions into log lines. A line given to the debug log goes to the terminal, to the sinks and,
 * while one is active, to the trace; the tests read these ends back and compare the whole text.
 * The active trace, the terminal switch and the sinks are reached through static functions and
 * outlast a test, so a test that changes them has to put them back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/base/guard.h"
#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "tests/support/temp_dir.h"

namespace {

// Returns the whole file with its line breaks, so that tests can compare exact text. A file that
// cannot be opened gives an empty string.
std::string read(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Trace, StampsEveryLineAndTakesTheDebugLogWhileActive) {
    bulwark::testing::TempDir dir;
    auto path = dir.path() / "t.jsonl";
    {
        engine::Trace trace(path.string());
        ASSERT_TRUE(trace.ok());
        // No trace is active yet, so this line must be missing from the file, like the record made
        // after set_active(nullptr).
        engine::DebugLog::write("before it is active");
        engine::Trace::set_active(&trace);
        // A stamp holds for the lines that follow it: both lines below carry frame 3 and the times
        // 0.05 and 0.25.
        trace.stamp(3, 0.05, 0.25);
        engine::DebugLog::write("say \"hi\"\n");
        engine::Trace::record("bus", engine::JsonObject()
                                         .field("type", "login")
                                         .field("ints", std::vector<int>{1, -2})
                                         .field("floats", std::vector<float>{0.1f, 2.0f})
                                         .field("strings", std::vector<std::string>{"a,b"})
                                         .field("bools", std::vector<bool>{true}));
        engine::Trace::set_active(nullptr);
        engine::Trace::record("bus", engine::JsonObject().field("type", "lost"));
    }
    EXPECT_EQ(read(path),
              "{\"frame\":3,\"time\":0.05,\"real\":0.25,\"kind\":\"log\",\"text\":\"say "
              "\\\"hi\\\"\\n\"}\n"
              "{\"frame\":3,\"time\":0.05,\"real\":0.25,\"kind\":\"bus\",\"type\":\"login\","
              "\"ints\":[1,-2],\"floats\":[0.1,2],\"strings\":[\"a,b\"],\"bools\":[true]}\n");
}

TEST(Trace, ALineThatCannotBeWrittenIsKeptAsTheFailureAndNothingMoreIsWritten) {
    // On Linux this device opens like a file but fails each write for lack of space, so the trace
    // is still ok until its first line.
    engine::Trace trace("/dev/full");
    EXPECT_TRUE(trace.ok());
    trace.write("bus", engine::JsonObject().field("type", "a"));
    EXPECT_FALSE(trace.ok());
    EXPECT_EQ(trace.failure(), "No space left on device");
    // A write after the failure is dropped and leaves the first failure's text in place.
    trace.write("bus", engine::JsonObject().field("type", "b"));
    EXPECT_EQ(trace.failure(), "No space left on device");
}

TEST(JsonObject, WritesShortestFloatsAndNullForNonFinite) {
    engine::JsonObject o;
    // The float nearest to a third needs eight digits to be read back as the same value, and JSON
    // has no way to write infinity, hence the null.
    o.field("a", 0.1f).field("b", 1.0f / 3.0f).field("c", std::numeric_limits<float>::infinity());
    EXPECT_EQ(o.str(), "{\"a\":0.1,\"b\":0.33333334,\"c\":null}");
    EXPECT_EQ(engine::JsonObject::quote(std::string("\x01", 1)), "\"\\u0001\"");
}

// JSON text is UTF-8: a byte outside a well-formed character is written as the text \xNN;
// well-formed characters of one to four bytes stay as they are.
TEST(JsonObject, BytesThatAreNoUtf8AreEscapedAndCharactersKept) {
    struct Case {
        std::string text;
        std::string quoted;
    };
    // A hex escape in C++ takes in all hex digits after it, so "\x80" and "a" are two literals;
    // joined, they would read as \x80a. The case with a zero byte gives its length, or the string
    // would end there. Expected texts show two backslashes because JSON escapes the one in \xNN.
    const Case cases[] = {
        {"\xe9\x87\x91 \xc3\xa9 \xf0\x9f\x98\x80", "\"\xe9\x87\x91 \xc3\xa9 \xf0\x9f\x98\x80\""},
        {"\xff", R"("\\xff")"},
        {std::string("\0\xff", 2), R"("\u0000\\xff")"},
        {"\x80"
         "a",
         R"("\\x80a")"},
        {"\xc0\xaf", R"("\\xc0\\xaf")"},                    // an overlong '/'
        {"\xed\xa0\x80", R"("\\xed\\xa0\\x80")"},           // a surrogate
        {"\xf4\x90\x80\x80", R"("\\xf4\\x90\\x80\\x80")"},  // past U+10FFFF
        {"\xe9\x87", R"("\\xe9\\x87")"},                    // cut short
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::JsonObject::quote(c.text), c.quoted) << c.quoted;
    }
}

// A line with a value read from outside (here a save's value x'00ff') reaches the terminal
// whole and escaped, and the trace as valid JSON; a plain line, its newline and tab included,
// is printed as it is.
TEST(DebugLog, TheTerminalCopyOfALineIsEscapedAndWhole) {
    struct Case {
        std::string line;
        std::string printed;
    };
    // The length of 31 counts the zero byte, at which the string would otherwise stop after 17
    // characters. In each case the printed text has one newline more than the line given.
    const Case cases[] = {
        {std::string("key 'dia' holds '\0\xff'; read as 0", 31),
         "key 'dia' holds '\\x00\\xff'; read as 0\n"},
        {"\x1b[31mred\x7f", "\\x1b[31mred\\x7f\n"},
        {"\xe8\x84\x9a\xe6\x9c\xac\ttab\nnext", "\xe8\x84\x9a\xe6\x9c\xac\ttab\nnext\n"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        engine::DebugLog::write(c.line);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.printed);
    }
    bulwark::testing::TempDir dir;
    auto path = dir.path() / "t.jsonl";
    {
        engine::Trace trace(path.string());
        engine::Trace::set_active(&trace);
        // Turns off only the terminal; the line must still reach the trace.
        engine::DebugLog::set_stderr_enabled(false);
        engine::DebugLog::write(cases[0].line);
        engine::DebugLog::set_stderr_enabled(true);
        engine::Trace::set_active(nullptr);
    }
    EXPECT_EQ(
        read(path),
        R"({"frame":0,"time":0,"real":0,"kind":"log","text":"key 'dia' holds '\u0000\\xff'; read as 0"})"
        "\n");
}

TEST(Guard, LogsTheExceptionAndReportsTheFailure) {
    engine::LogCapture log;
    EXPECT_TRUE(engine::guarded("nothing", [] {}));
    EXPECT_FALSE(engine::guarded("a parse", [] { throw std::invalid_argument("null"); }));
    // The label may also come from a function. An int carries no message, so the line says
    // "unknown"; the first call above succeeds and logs nothing.
    EXPECT_FALSE(engine::guarded([] { return std::string("built late"); }, [] { throw 3; }));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"exception in a parse: null",
                                                     "exception in built late: unknown"}));
}

// Sinks change while a line goes round: one removed before its turn is not called, one added
// hears only the lines after, and one that removes itself finishes its call.
TEST(DebugLog, ALineReachesTheSinksThereBothWhenItCameAndWhenTheirTurnComes) {
    engine::DebugLog::set_stderr_enabled(false);
    std::vector<std::string> heard;
    int late = 0;
    int second = 0;
    // The sink takes its own id by reference, because the id is assigned only after the lambda is
    // made. It goes on using its captures after removing itself, so it has to stay alive until its
    // call returns.
    int first = engine::DebugLog::add_sink([&](std::string_view line) {
        heard.push_back("first " + std::string(line));
        engine::DebugLog::remove_sink(first);
        engine::DebugLog::remove_sink(second);
        late = engine::DebugLog::add_sink(
            [&](std::string_view l) { heard.push_back("late " + std::string(l)); });
    });
    second = engine::DebugLog::add_sink(
        [&](std::string_view line) { heard.push_back("second " + std::string(line)); });
    {
        // Stands by as a listener that does not change the list, and has to get both lines
        // whatever the other sinks do.
        engine::LogCapture log;
        engine::DebugLog::write("one");
        engine::DebugLog::write("two");
        EXPECT_EQ(log.lines(), (std::vector<std::string>{"one", "two"}));
    }
    // This sink is still registered and refers to a local vector, so it must be removed before the
    // test returns.
    engine::DebugLog::remove_sink(late);
    engine::DebugLog::set_stderr_enabled(true);
    // Line "one" reaches the first sink, which removes the second before its turn and adds the
    // late one; line "two" then finds only the late one of these three.
    EXPECT_EQ(heard, (std::vector<std::string>{"first one", "late two"}));
}

TEST(LogCapture, KeepsEveryLineWholeAndStartsAgainWhenCleared) {
    engine::DebugLog::set_stderr_enabled(false);
    engine::LogCapture log;
    const std::string long_line(300000, 'x');
    engine::DebugLog::write("a line");
    // An empty line is kept as an entry of its own.
    engine::DebugLog::write("");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"a line", ""}));
    engine::DebugLog::write(long_line);
    engine::DebugLog::write("the last");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"a line", "", long_line, "the last"}));
    EXPECT_TRUE(log.contains("line"));
    // Put end to end without a break, "a line", the empty line and the run of x would contain
    // "linex".
    EXPECT_FALSE(log.contains("linex")) << "a match runs across two lines";
    log.clear();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(log.contains("line"));
    engine::DebugLog::write("after");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"after"}));
    engine::DebugLog::set_stderr_enabled(true);
}

}  // namespace
