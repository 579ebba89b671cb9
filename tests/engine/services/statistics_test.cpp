#include "engine/services/statistics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/services/device.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

using bulwark::testing::TempDir;

constexpr const char* kAppKey = "7C08A06C70FC9F06A590F3FAA37CB831";

// A file that cannot be opened reads as an empty string, so a check that some text is absent needs
// another check that the file was written at all.
std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A line counts only once its newline is there: "a\nb" gives just "a". A torn last line is
// therefore left out of the result.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

class StatisticsTest : public ::testing::Test {
protected:
    // The active trace is a plain pointer to a member. It is set here, after the members are
    // built, and cleared in the destructor body, before they are destroyed.
    StatisticsTest() { Trace::set_active(&m_trace); }
    ~StatisticsTest() override { Trace::set_active(nullptr); }

    std::string journal() const { return read_file(m_save.path() / kEventsFileName); }
    // The trace's event lines from their kind on (the frame stamp before it varies).
    std::vector<std::string> traced_events() const {
        std::vector<std::string> events;
        for (const std::string& line : lines_of(read_file(m_trace_dir.path() / "trace.jsonl"))) {
            // The search starts at the kind and the cut keeps everything after it, including the
            // rest of the event's fields; lines of other kinds are passed over.
            if (std::size_t kind = line.find("\"kind\":\"event\""); kind != std::string::npos) {
                events.push_back(line.substr(kind));
            }
        }
        return events;
    }

    // Members are built in the order of declaration, so the folders have to stay ahead of the
    // trace, the device and the services that take paths in them.
    TempDir m_save;
    TempDir m_trace_dir;
    Trace m_trace{(m_trace_dir.path() / "trace.jsonl").string()};
    Device m_device{m_save.path()};
    StandInStatistics m_statistics{m_device, m_save.path()};
    StandInAnalytics m_analytics{m_save.path()};
    LogCapture m_log;
};

TEST_F(StatisticsTest, EventsGoToTheJournalAndTheTraceInOrder) {
    m_statistics.start(kAppKey, "Brightmoor");
    m_statistics.set_account(m_statistics.device_id());
    m_analytics.set_device_stats(true);
    m_statistics.record_event("gameOver", {{"level", "7"}});
    m_analytics.record_custom_event("game_over", {{"level", "7"}});
    m_statistics.record_event("showAds", {});
    // The parameters are given as die, b and expected as b, die, so the line is ordered by key.
    // The quote inside the value has to come out escaped.
    m_analytics.record_custom_event("Add_dia", {{"die", "30"}, {"b", "x\"y"}});

    const std::vector<std::string> expected = {
        R"({"service":"statistics","name":"gameOver","params":{"level":"7"}})",
        R"({"service":"analytics","name":"game_over","params":{"level":"7"}})",
        R"({"service":"statistics","name":"showAds","params":{}})",
        R"({"service":"analytics","name":"Add_dia","params":{"b":"x\"y","die":"30"}})",
    };
    // Two services write this one file in turn, so the order of the calls survives only if each
    // line reaches the file before the other service writes its own.
    EXPECT_EQ(lines_of(journal()), expected);
    std::vector<std::string> traced = traced_events();
    // The loop below indexes both lists by the same position, so a difference in length has to
    // stop the test here.
    ASSERT_EQ(traced.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The trace line is the journal line with the kind in front of its fields.
        EXPECT_EQ(traced[i], "\"kind\":\"event\"," + expected[i].substr(1));
    }
    EXPECT_EQ(m_statistics.channel(), "Brightmoor");
    EXPECT_EQ(m_statistics.account(), m_device.device_id());
    EXPECT_TRUE(m_analytics.device_stats());
}

TEST_F(StatisticsTest, TheAppKeyIsWrittenNowhere) {
    m_statistics.start(kAppKey, "Brightmoor");
    m_statistics.record_event("start_game", {{"level", "1"}});
    m_statistics.end();
    // Shows that the journal was really written; without it, the search for the key would also
    // pass on an empty file.
    EXPECT_NE(journal().find("start_game"), std::string::npos);
    EXPECT_EQ(journal().find(kAppKey), std::string::npos);
    EXPECT_EQ(read_file(m_trace_dir.path() / "trace.jsonl").find(kAppKey), std::string::npos);
    for (const std::string& line : m_log.lines()) {
        EXPECT_EQ(line.find(kAppKey), std::string::npos) << line;
    }
}

TEST_F(StatisticsTest, StatisticsTakeEventsOnlyBetweenStartAndEnd) {
    m_statistics.record_event("early", {});
    EXPECT_TRUE(m_log.contains("event 'early' dropped"));
    m_statistics.start(kAppKey, "Brightmoor");
    EXPECT_TRUE(m_statistics.started());
    m_statistics.record_event("game_win", {{"level", "3"}});
    m_statistics.end();
    EXPECT_FALSE(m_statistics.started());
    m_statistics.record_event("late", {});
    EXPECT_TRUE(m_log.contains("event 'late' dropped"));
    // Comparing the whole journal shows that neither dropped event left a line, before or after
    // the accepted one.
    EXPECT_EQ(lines_of(journal()),
              std::vector<std::string>{
                  R"({"service":"statistics","name":"game_win","params":{"level":"3"}})"});
    // A dropped event is kept out of the trace too, not just out of the journal.
    EXPECT_EQ(traced_events().size(), 1u);
}

TEST_F(StatisticsTest, WithoutASaveFolderEventsAreOnlyTraced) {
    StandInAnalytics analytics{std::nullopt};
    analytics.record_custom_event("start_game", {{"level", "2"}});
    // The fixture's own services were built on this folder as well, so this also shows that
    // building them creates no journal.
    EXPECT_FALSE(std::filesystem::exists(m_save.path() / kEventsFileName));
    EXPECT_EQ(
        traced_events(),
        std::vector<std::string>{
            R"("kind":"event","service":"analytics","name":"start_game","params":{"level":"2"}})"});
}

TEST_F(StatisticsTest, JournalAppendsAcrossRuns) {
    m_analytics.record_custom_event("a", {});
    // The first service is still alive here. Two lines at the end mean that the second one added
    // to the file instead of starting it over.
    StandInAnalytics next_run{m_save.path()};
    next_run.record_custom_event("b", {});
    EXPECT_EQ(lines_of(journal()).size(), 2u);
}

// A run killed while writing left its last line torn: the next run's lines start on a line of
// their own; a journal that ends whole gets no empty line.
TEST_F(StatisticsTest, ARunAppendsFromAFreshLineAfterATornOne) {
    const std::string whole = R"({"service":"analytics","name":"a","params":{}})";
    const std::string torn = R"({"service":"analytics","name":"cut","par)";
    const std::string next = R"({"service":"analytics","name":"b","params":{}})";
    // The first text ends in the middle of a line, the second with a newline. Each round writes
    // the file anew and builds new services over it.
    for (const std::string& earlier : {whole + "\n" + torn, whole + "\n"}) {
        SCOPED_TRACE(earlier);
        m_save.write(kEventsFileName, earlier);
        StandInAnalytics next_run{m_save.path()};
        // Both services append to the same journal. Whichever writes first ends the torn line, and
        // the other must not add a second newline.
        StandInStatistics statistics{m_device, m_save.path()};
        statistics.start(kAppKey, "Brightmoor");
        next_run.record_custom_event("b", {});
        statistics.record_event("c", {});
        next_run.record_custom_event("b", {});
        // The torn text stays in the journal as it is and only gains the newline it lacked.
        const std::string fresh = earlier.ends_with('\n') ? earlier : earlier + "\n";
        EXPECT_EQ(journal(), fresh + next + "\n" +
                                 R"({"service":"statistics","name":"c","params":{}})" + "\n" +
                                 next + "\n");
    }
}

TEST_F(StatisticsTest, AJournalPastItsBoundKeepsItsNewestWholeLines) {
    const std::string old_line = R"({"service":"analytics","name":"old","params":{"n":"12345"}})";
    std::string old;
    for (std::size_t n = 0; old.size() <= kEventsMaxBytes; ++n) {
        // The last 8 characters of the pattern are the five digits and the closing "}}, so the cut
        // leaves room for a number of up to five digits. With n = 7 the line ends in "n":"7"}} and
        // is never longer than the pattern.
        old += old_line.substr(0, old_line.size() - 8) + std::to_string(n % 100000) + "\"}}\n";
    }
    m_save.write(kEventsFileName, old);
    StandInAnalytics next_run{m_save.path()};
    next_run.record_custom_event("new", {});
    const std::string kept = journal();
    EXPECT_LE(kept.size(), kEventsMaxBytes);
    // The lower limit allows for cutting to half the bound and then losing up to one line that the
    // cut went through.
    EXPECT_GE(kept.size(), kEventsMaxBytes / 2 - old_line.size());
    const std::vector<std::string> lines = lines_of(kept);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back(), R"({"service":"analytics","name":"new","params":{}})");
    // The newest old lines, each whole.
    EXPECT_NE(old.find(lines.front() + "\n"), std::string::npos);
    // A line cut at its front would also be found in the old text, so its first character is
    // checked as well.
    EXPECT_EQ(lines.front().front(), '{');
    // The line before the new one has to be the last old one: what is dropped comes from the
    // oldest end. This index is why at least two lines are asserted above.
    EXPECT_TRUE(old.ends_with(lines[lines.size() - 2] + "\n"));
    EXPECT_FALSE(std::filesystem::exists(m_save.path() / "events.jsonl.tmp"));
}

// A first start on a full disk: nothing is left behind, not even empty files; a journal of
// earlier runs keeps its bytes.
TEST(ServicesOnAFullDisk, LeaveNoFileBehindAndNoTornLine) {
    bulwark::testing::SmallDisk disk;
    // mount gives a reason when the small disk cannot be set up, and the test is then skipped
    // rather than failed.
    if (auto why = disk.mount(64)) {
        GTEST_SKIP() << *why;
    }
    const std::filesystem::path first = disk.path() / "first";
    const std::filesystem::path later = disk.path() / "later";
    std::filesystem::create_directories(first);
    std::filesystem::create_directories(later);
    // One whole page of the tmpfs, so that any more needs a page the disk no longer has.
    const std::string head = R"({"service":"analytics","name":"a","params":{"pad":")";
    const std::string tail = "\"}}\n";
    // The padding makes the line exactly 4096 bytes, its newline included.
    const std::string earlier = head + std::string(4096 - head.size() - tail.size(), 'x') + tail;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the disk is filled.
    std::ofstream(later / kEventsFileName) << earlier;
    disk.fill();
    // Capturing has to begin before the device is built, because its message about the id is among
    // those checked.
    LogCapture log;
    Device device{first};
    // The device still has an id of full length, although it could not be stored.
    EXPECT_EQ(device.device_id().size(), 32u);
    StandInAnalytics analytics{first};
    analytics.record_custom_event("start_game", {{"level", "2"}});
    StandInAnalytics later_analytics{later};
    later_analytics.record_custom_event("start_game", {{"level", "2"}});
    EXPECT_TRUE(log.contains("the device id lasts this run only"));
    EXPECT_TRUE(log.contains("events go to the trace only"));
    EXPECT_TRUE(std::filesystem::is_empty(first));
    // Comparing every byte rules out a partly written event after the earlier line.
    EXPECT_EQ(read_file(later / kEventsFileName), earlier);
}

}  // namespace
}  // namespace engine
