#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/timer.h"
#include "engine/time/clock.h"

namespace bulwark {
namespace {

// Local milliseconds since 1970 of a date at a time, worked out by hand from whole days:
// 1970-01-01 to 2000-01-01 is 10,957 days; 2000-01-01 to 2026-01-01 is 26 years with 7 leap
// days (2000 to 2024), 9,497 days.
constexpr std::int64_t kDay = 86'400'000;
constexpr std::int64_t kHour = 3'600'000;
constexpr std::int64_t k2000 = 10'957 * kDay;
constexpr std::int64_t k2026 = (10'957 + 9'497) * kDay;  // a Thursday
constexpr std::int64_t kYearOne = 719'162 * kDay;

// timer reads a clock the test sets; every stored time is a timer::now value.
class TimerTest : public ::testing::Test {
protected:
    TimerTest() { timer::use_clock(&clock); }
    ~TimerTest() override {
        timer::use_clock(nullptr);
        timer::dtime_ = 0;
        timer::dtime1_ = 0;
    }
    void set_now(std::int64_t local_ms_since_1970) { clock.set_now_ms(local_ms_since_1970); }
    static std::int64_t stored(std::int64_t local_ms_since_1970) {
        return local_ms_since_1970 + kYearOne;
    }

    engine::LocalClock clock;
};

TEST_F(TimerTest, NowCountsMillisecondsFromTheFirstDayOfYearOne) {
    set_now(k2000);
    EXPECT_EQ(timer::now(), 63'082'281'600'000u);
    set_now(k2026 + 12 * kHour + 5);
    EXPECT_EQ(timer::now(), 63'082'281'600'000ull + 9'497ull * 86'400'000ull + 43'200'005ull);
}

TEST_F(TimerTest, DtnowGivesTheLocalCalendarDateAndTime) {
    set_now(k2026 + 13 * kHour + 14 * 60'000 + 15'000);
    const timer::date_time now = timer::dtnow();
    EXPECT_EQ(now.year(), 2026);
    EXPECT_EQ(now.month(), 1);
    EXPECT_EQ(now.day(), 1);
    EXPECT_EQ(now.hour(), 13);
    EXPECT_EQ(now.minute(), 14);
    EXPECT_EQ(now.second(), 15);
    EXPECT_EQ(now.day_of_week(), 4);
    // 2000-02-29 is day 59 of a leap year.
    set_now(k2000 + 59 * kDay);
    EXPECT_EQ(timer::dtnow().month(), 2);
    EXPECT_EQ(timer::dtnow().day(), 29);
}

TEST_F(TimerTest, Time2dtReadsMillisecondsSince1970PlusEightHours) {
    const timer::date_time t = timer::time2dt(0);
    EXPECT_EQ(t.year(), 1970);
    EXPECT_EQ(t.hour(), 8);
    EXPECT_EQ(timer::time2dt(k2000).year(), 2000);
}

struct ShowCase {
    std::int64_t ms;
    const char* text;
};

void PrintTo(const ShowCase& c, std::ostream* out) {
    *out << c.ms << " ms";
}

class TimerShowTest : public ::testing::TestWithParam<ShowCase> {};

// 3,725 s = 1 h 2 min 5 s; 90,000 s = 25 h.
TEST_P(TimerShowTest, TheCountdownTextHasTwoDigitFieldsAndUnlimitedHours) {
    EXPECT_EQ(timer::get_time_show(GetParam().ms), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, TimerShowTest,
                         ::testing::Values(ShowCase{3'725'000, "01:02:05"},
                                           ShowCase{90'000'000, "25:00:00"},
                                           ShowCase{-5'000, "00:00:00"}, ShowCase{999, "00:00:00"},
                                           ShowCase{360'000'000, "100:00:00"}));

struct TriggerCase {
    std::int64_t stored;
    std::int64_t now;
    int hour;
    int minute;
    bool fired;
};

void PrintTo(const TriggerCase& c, std::ostream* out) {
    *out << "from hour " << (c.stored - k2026) / kHour << " to hour " << (c.now - k2026) / kHour
         << ", firing at " << c.hour << ":" << (c.minute < 10 ? "0" : "") << c.minute;
}

class TimerTriggerTest : public TimerTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TimerTriggerTest, TheDailyMomentFiresOnceItLiesBetweenTheStoredTimeAndNow) {
    const TriggerCase c = GetParam();
    set_now(c.now);
    EXPECT_EQ(timer::trigger_time(stored(c.stored), c.hour, c.minute), c.fired);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimerTriggerTest,
    ::testing::Values(
        // 09:00 to 11:00 passes 10:00; 11:00 to 12:00 does not.
        TriggerCase{k2026 + 9 * kHour, k2026 + 11 * kHour, 10, 0, true},
        TriggerCase{k2026 + 11 * kHour, k2026 + 12 * kHour, 10, 0, false},
        // Not earlier than now; a full day or more.
        TriggerCase{k2026 + 11 * kHour, k2026 + 11 * kHour, 10, 0, false},
        TriggerCase{k2026 + 11 * kHour, k2026 + 11 * kHour + kDay, 10, 0, true},
        // Across midnight: 23:00 to 09:00 next day misses 10:00, 23:00 to 11:00 passes it.
        TriggerCase{k2026 + 23 * kHour, k2026 + kDay + 9 * kHour, 10, 0, false},
        TriggerCase{k2026 + 23 * kHour, k2026 + kDay + 11 * kHour, 10, 0, true},
        // 10:00 to the next day's 09:00 passes 10:30 of the first day.
        TriggerCase{k2026 + 10 * kHour, k2026 + kDay + 9 * kHour, 10, 30, true}));

TEST_F(TimerTest, DaysPassedCountMidnights) {
    set_now(k2026 + 13 * kHour);
    EXPECT_EQ(timer::run_day(stored(k2026 + 12 * kHour)), 0);
    EXPECT_EQ(timer::run_day(stored(k2026 - kHour)), 1);
    // 49 hours back from 13:00 is 12:00 two days earlier: two whole days, no third midnight.
    EXPECT_EQ(timer::run_day(stored(k2026 + 13 * kHour - 49 * kHour)), 2);
    // 47 hours back is 14:00 two days earlier: one whole day, then a midnight.
    EXPECT_EQ(timer::run_day(stored(k2026 + 13 * kHour - 47 * kHour)), 2);
    EXPECT_EQ(timer::run_day(stored(k2026 + 14 * kHour)), 0);
}

TEST_F(TimerTest, AWeekBeginsOnMonday) {
    // 2026-01-01 is a Thursday: the Sunday before is 4 days earlier, the Monday after 4 later.
    const std::int64_t sunday = k2026 + 3 * kDay;
    const std::int64_t monday = k2026 + 4 * kDay;
    set_now(monday + kHour);
    EXPECT_TRUE(timer::trigger_week_time(stored(sunday)));
    EXPECT_FALSE(timer::trigger_week_time(stored(monday)));
    set_now(sunday + 20 * kHour);
    EXPECT_FALSE(timer::trigger_week_time(stored(k2026)));
    // Thursday 01:00 to the next Thursday 00:30: the same weekday, more than six days apart.
    set_now(k2026 + 7 * kDay + kHour / 2);
    EXPECT_TRUE(timer::trigger_week_time(stored(k2026 + kHour)));
}

TEST_F(TimerTest, AMonthBeginsOnItsFirstDay) {
    set_now(k2026 + 31 * kDay + kHour);  // 2026-02-01 01:00
    EXPECT_TRUE(timer::trigger_month_time(stored(k2026 + 30 * kDay + 23 * kHour)));
    EXPECT_FALSE(timer::trigger_month_time(stored(k2026 + 31 * kDay)));
    EXPECT_FALSE(timer::trigger_month_time(stored(k2026 + 32 * kDay)));
}

// Counted to 23:59:59, so the day's last second comes out below 0.
TEST_F(TimerTest, TheTimeLeftInTheDayRunsTo235959) {
    set_now(k2026 + 12 * kHour);
    EXPECT_EQ(timer::last_time_today(), 11 * kHour + 59 * 60'000 + 59'000);
    set_now(k2026);
    EXPECT_EQ(timer::last_time_today(), kDay - 1'000);
    set_now(k2026 + kDay - 500);
    EXPECT_EQ(timer::last_time_today(), -500);
}

// now then gives the server's count since 1970; dtnow the server's time in its zone, 8 hours
// ahead of the count.
TEST_F(TimerTest, AServerCorrectionGivesNowTheServersCountAndDtnowItsZonesTime) {
    set_now(k2026);
    const std::int64_t server = k2000 + 5 * kHour;
    timer::set_server_time(static_cast<std::uint64_t>(server));
    EXPECT_EQ(timer::dtime_, stored(k2026) - server);
    EXPECT_EQ(timer::dtime1_, k2026 - server - 8 * kHour);
    EXPECT_EQ(timer::now(), static_cast<std::uint64_t>(server));
    EXPECT_EQ(timer::dtnow().ms(), stored(server + 8 * kHour));
    EXPECT_EQ(timer::dtnow().hour(), 13);
    set_now(k2026 + 1'000);
    EXPECT_EQ(timer::now(), static_cast<std::uint64_t>(server + 1'000));
}

TEST_F(TimerTest, SmallAndSameDayCompareTheCalendarFields) {
    const timer::date_time t = timer::date_time::from_ms(stored(k2026 + 10 * kHour + 30 * 60'000));
    EXPECT_TRUE(timer::is_small(t, 11, 0));
    EXPECT_TRUE(timer::is_small(t, 10, 31));
    EXPECT_FALSE(timer::is_small(t, 10, 30));
    EXPECT_TRUE(timer::is_same_day(t, timer::date_time::from_ms(stored(k2026))));
    EXPECT_FALSE(timer::is_same_day(t, timer::date_time::from_ms(stored(k2026 + kDay))));
}

TEST_F(TimerTest, GetTimeReadsWholeSecondsAndRefusesOtherText) {
    const timer::date_time a = timer::GetTime("0");
    const timer::date_time b = timer::GetTime("3600");
    EXPECT_EQ(b.ms() - a.ms(), kHour);
    EXPECT_THROW(timer::GetTime("12x"), std::invalid_argument);
    EXPECT_THROW(timer::GetTime("1.5"), std::invalid_argument);
}

}  // namespace
}  // namespace bulwark
