/*
 * Turns a local millisecond count into calendar dates and tells whether a daily, weekly or monthly
 * moment has passed. A reading comes from the clock set by use_clock, or else from the system, is
 * moved to the year-one epoch and then has an offset subtracted: dtime_ in now, dtime1_ in dtnow.
 * The trigger functions and run_day compare a stored now value with the current one, and a stored
 * time that is not in the past never triggers. The clock pointer and both offsets are static, so a
 * change affects every caller.
 */
#include "core/timer.h"

#include <charconv>
#include <ctime>
#include <stdexcept>

#include "engine/time/clock.h"

namespace bulwark {

namespace {

constexpr std::int64_t kMsPerHour = 3'600'000;
constexpr std::int64_t kMsPerMinute = 60'000;
constexpr std::int64_t kMsPerWeek = 7 * timer::kMsPerDay;
constexpr std::int64_t kMsPerSixDays = 6 * timer::kMsPerDay;
constexpr std::int64_t kMsPer31Days = 31 * timer::kMsPerDay;
constexpr std::int64_t kDayEndMs = 23 * kMsPerHour + 59 * kMsPerMinute + 59'000;

// Not owned: the clock has to outlive its use here, or be replaced through use_clock first.
const engine::LocalClock* g_clock = nullptr;

struct Civil {
    int year;
    int month;
    int day;
};

// The proleptic Gregorian date of a day counted from 0001-01-01 (day 0), by way of the days
// since 1970 (the usual era arithmetic: 400-year eras of 146,097 days starting in March).
Civil civil_from_days(std::int64_t days_since_year_one) {
    // Shifts the count to start at 0000-03-01, so that a leap day ends its year. Day 0 becomes
    // 306, which the steps below turn into day 1, month 1, year 1.
    const std::int64_t z = days_since_year_one - timer::kUnixEpochMs / timer::kMsPerDay + 719'468;
    // Division truncates toward zero, so negative values are lowered first to land in the earlier
    // era.
    const std::int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    const std::int64_t doe = z - era * 146'097;
    const std::int64_t yoe = (doe - doe / 1'460 + doe / 36'524 - doe / 146'096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
    // Months count from March as 0, so 10 and 11 are January and February, which belong to the
    // next calendar year.
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

// Rounds down where plain division rounds toward zero: -1 by 7 gives -1, not 0. Times before the
// epoch thus fall on the preceding day.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

std::string two_digits(int value) {
    std::string text = std::to_string(value);
    return text.size() == 1 ? "0" + text : text;
}

timer::date_time as_date_time(std::int64_t ms_since_year_one) {
    return timer::date_time::from_ms(ms_since_year_one);
}

}  // namespace

std::int64_t timer::dtime_ = 0;
std::int64_t timer::dtime1_ = 0;
std::uint64_t timer::start_time_ = 0;

// ---- date_time ---------------------------------------------------------------------------

int timer::date_time::year() const {
    return civil_from_days(floor_div(ms(), kMsPerDay)).year;
}

int timer::date_time::month() const {
    return civil_from_days(floor_div(ms(), kMsPerDay)).month;
}

int timer::date_time::day() const {
    return civil_from_days(floor_div(ms(), kMsPerDay)).day;
}

std::int64_t timer::date_time::ms_of_day() const {
    // Taken from the floored day, so the result lies from 0 to kMsPerDay - 1 even for negative
    // times.
    return ms() - floor_div(ms(), kMsPerDay) * kMsPerDay;
}

int timer::date_time::hour() const {
    return static_cast<int>(ms_of_day() / kMsPerHour);
}

int timer::date_time::minute() const {
    return static_cast<int>(ms_of_day() % kMsPerHour / kMsPerMinute);
}

int timer::date_time::second() const {
    return static_cast<int>(ms_of_day() % kMsPerMinute / 1000);
}

// 0001-01-01 was a Monday.
int timer::date_time::day_of_week() const {
    const std::int64_t days = floor_div(ms(), kMsPerDay);
    return static_cast<int>(days - floor_div(days, 7) * 7) + 1;
}

// ---- the clock ---------------------------------------------------------------------------

void timer::use_clock(const engine::LocalClock* clock) {
    g_clock = clock;
}

std::int64_t timer::local_ms_since_1970() {
    return g_clock ? g_clock->now_ms() : engine::LocalClock::system_local_ms();
}

std::int64_t timer::local_ms_since_year_one() {
    return local_ms_since_1970() + kUnixEpochMs;
}

std::uint64_t timer::now() {
    return static_cast<std::uint64_t>(local_ms_since_year_one() - dtime_);
}

timer::date_time timer::dtnow() {
    return as_date_time(local_ms_since_year_one() - dtime1_);
}

void timer::set_server_time(std::uint64_t server_ms) {
    const auto server = static_cast<std::int64_t>(server_ms);
    dtime_ = local_ms_since_year_one() - server;
    // When dtnow subtracts this, the local reading cancels out and leaves the epoch plus server
    // time plus zone.
    dtime1_ = local_ms_since_1970() - server - kServerZoneMs;
}

timer::date_time timer::time2dt(std::int64_t ms_since_1970) {
    return as_date_time(kUnixEpochMs + ms_since_1970 + kServerZoneMs);
}

timer::date_time timer::GetTime(std::string_view seconds_since_1970) {
    // Seven zeros turn seconds into 100-nanosecond ticks: "5" becomes 50000000. Empty text becomes
    // zero ticks.
    const std::string text = std::string(seconds_since_1970) + "0000000";
    std::int64_t ticks = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    // The end check refuses text parsed only in part, such as "12x"; the error check also covers
    // numbers too large for 64 bits.
    if (error != std::errc() || end != text.data() + text.size()) {
        throw std::invalid_argument("timer::GetTime: not a whole number: " +
                                    std::string(seconds_since_1970));
    }
    std::time_t epoch = 0;
    std::tm local{};
    localtime_r(&epoch, &local);
    const std::int64_t zone_ms = static_cast<std::int64_t>(local.tm_gmtoff) * 1000;
    return date_time{(kUnixEpochMs + zone_ms) * date_time::kTicksPerMs + ticks};
}

int timer::last_time_today() {
    // At noon this gives 43,199,000; in the day's last millisecond it gives -999.
    return static_cast<int>((kDayEndMs - dtnow().ms_of_day()) % kMsPerDay);
}

// ---- calendar ----------------------------------------------------------------------------

bool timer::is_small(const date_time& time, int hour, int minute) {
    // Strict, so at exactly hour:minute the moment counts as come.
    return time.hour() < hour || (time.hour() == hour && time.minute() < minute);
}

bool timer::is_same_day(const date_time& a, const date_time& b) {
    return a.year() == b.year() && a.month() == b.month() && a.day() == b.day();
}

bool timer::trigger_time(std::int64_t stored, int hour, int minute) {
    const std::int64_t current = static_cast<std::int64_t>(now());
    if (stored >= current) {
        return false;
    }
    // A gap of a full day contains every time of day, so no dates need comparing.
    if (current - stored > kMsPerDay - 1) {
        return true;
    }
    const date_time then = as_date_time(stored);
    const date_time today = as_date_time(current);
    const bool a = is_small(then, hour, minute);
    const bool b = is_small(today, hour, minute);
    if (is_same_day(then, today)) {
        return a && !b;
    }
    // Here the dates are consecutive and less than a day apart. For 05:00, stored 23:00 and now
    // 06:00 is true as today's moment has passed; now 04:00 is false; stored 04:00 and now 03:00
    // is true through yesterday's moment.
    return (a || b) ? (a && b) : true;
}

bool timer::trigger_week_time(std::int64_t stored) {
    const std::int64_t current = static_cast<std::int64_t>(now());
    if (stored >= current) {
        return false;
    }
    if (current - stored > kMsPerWeek - 1) {
        return true;
    }
    const int then = as_date_time(stored).day_of_week();
    const int today = as_date_time(current).day_of_week();
    // Within seven days a lower weekday means a Monday was crossed, as from Friday 5 to Tuesday 2.
    if (today < then) {
        return true;
    }
    // The same weekday is either the same day or nearly a week later; the six-day limit tells them
    // apart.
    return today == then && current - stored > kMsPerSixDays - 1;
}

bool timer::trigger_month_time(std::int64_t stored) {
    const std::int64_t current = static_cast<std::int64_t>(now());
    if (stored >= current) {
        return false;
    }
    if (current - stored > kMsPer31Days - 1) {
        return true;
    }
    // Gaps of 31 days or more are settled above, so the same month number cannot mean another
    // year.
    return as_date_time(stored).month() != as_date_time(current).month();
}

int timer::run_day(std::int64_t stored) {
    const std::int64_t current = static_cast<std::int64_t>(now());
    if (stored >= current) {
        return 0;
    }
    const std::int64_t days = (current - stored) / kMsPerDay;
    // Looks for a midnight in the part left after whole days: Monday 22:00 to Wednesday 01:00 is
    // one day plus three hours that cross midnight, giving 2.
    const bool midnight = trigger_time(stored + days * kMsPerDay, 0, 0);
    return static_cast<int>(days) + (midnight ? 1 : 0);
}

std::string timer::get_time_show(std::int64_t ms) {
    // Part seconds are dropped: 3,725,999 ms shows as 01:02:05.
    const int s = static_cast<int>((ms < 0 ? 0 : ms) / 1000);
    return two_digits(s / 3600) + ":" + two_digits(s % 3600 / 60) + ":" + two_digits(s % 60);
}

}  // namespace bulwark
