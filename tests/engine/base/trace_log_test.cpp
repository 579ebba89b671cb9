#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/base/guard.h"
#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "tests/support/temp_dir.h"

namespace {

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
        engine::DebugLog::write("before it is active");
        engine::Trace::set_active(&trace);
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
    engine::Trace trace("/dev/full");
    EXPECT_TRUE(trace.ok());
    trace.write("bus", engine::JsonObject().field("type", "a"));
    EXPECT_FALSE(trace.ok());
    EXPECT_EQ(trace.failure(), "No space left on device");
    trace.write("bus", engine::JsonObject().field("type", "b"));
    EXPECT_EQ(trace.failure(), "No space left on device");
}

TEST(JsonObject, WritesShortestFloatsAndNullForNonFinite) {
    engine::JsonObject o;
    o.field("a", 0.1f).field("b", 1.0f / 3.0f).field("c", std::numeric_limits<float>::infinity());
    EXPECT_EQ(o.str(), "{\"a\":0.1,\"b\":0.33333334,\"c\":null}");
    EXPECT_EQ(engine::JsonObject::quote(std::string("\x01", 1)), "\"\\u0001\"");
}

TEST(Guard, LogsTheExceptionAndReportsTheFailure) {
    engine::LogCapture log;
    EXPECT_TRUE(engine::guarded("nothing", [] {}));
    EXPECT_FALSE(engine::guarded("a parse", [] { throw std::invalid_argument("null"); }));
    EXPECT_FALSE(engine::guarded([] { return std::string("built late"); }, [] { throw 3; }));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"exception in a parse: null",
                                                     "exception in built late: unknown"}));
}

}  // namespace
