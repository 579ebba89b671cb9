#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class LocalClock;
}

namespace bulwark {

// Clock and calendar functions on the local clock. timer::now counts milliseconds from
// 0001-01-01 00:00 local time; the idle reward and the ad cooldown store it, so its epoch and
// unit are part of the save data.
//
// Every stored time these functions take is such a timer::now value, so that comparisons
// never mix epochs.
class timer {
public:
    static constexpr std::int64_t kMsPerDay = 86'400'000;
    // Milliseconds from 0001-01-01 to 1970-01-01 (719,162 days).
    static constexpr std::int64_t kUnixEpochMs = 719'162 * kMsPerDay;
    // The offset of the time zone the server times are given for.
    static constexpr std::int64_t kServerZoneMs = 8 * 3'600'000;

    // A local calendar date and time of day, 100-nanosecond resolution, from 0001-01-01.
    struct date_time {
        std::int64_t ticks = 0;

        static constexpr std::int64_t kTicksPerMs = 10'000;

        static date_time from_ms(std::int64_t ms_since_year_one) {
            return date_time{ms_since_year_one * kTicksPerMs};
        }
        std::int64_t ms() const { return ticks / kTicksPerMs; }
        int year() const;
        // 1 to 12.
        int month() const;
        // 1 to 31.
        int day() const;
        int hour() const;
        int minute() const;
        int second() const;
        // Monday 1 to Sunday 7.
        int day_of_week() const;
        // Milliseconds since midnight.
        std::int64_t ms_of_day() const;
    };

    // Subtracted from the local clock by now and dtnow; set only by set_server_time.
    static std::int64_t dtime_;
    static std::int64_t dtime1_;
    static std::uint64_t start_time_;

    // The clock now and dtnow read; none reads the system's local time.
    static void use_clock(const engine::LocalClock* clock);

    static std::uint64_t now();
    static date_time dtnow();
    // Server time in milliseconds since 1970. Afterwards now gives the server's count, and
    // dtnow the server's time as a date-time in the server's zone. Nothing calls it.
    static void set_server_time(std::uint64_t server_ms);
    // 1970-01-01 00:00 plus the milliseconds plus 8 hours.
    static date_time time2dt(std::int64_t ms_since_1970);
    // The local time of 1970-01-01 00:00 UTC plus that many seconds; text that is not a
    // whole number throws std::invalid_argument.
    static date_time GetTime(std::string_view seconds_since_1970);
    // Milliseconds from dtnow to 23:59:59 of the same day, negative within the day's last
    // second.
    static int last_time_today();
    static bool is_small(const date_time& time, int hour, int minute);
    static bool is_same_day(const date_time& a, const date_time& b);
    // Whether the daily moment hour:minute has come since the stored time.
    static bool trigger_time(std::int64_t stored, int hour, int minute);
    // Whether a new week (from Monday) has begun since the stored time.
    static bool trigger_week_time(std::int64_t stored);
    // Whether a new month has begun since the stored time.
    static bool trigger_month_time(std::int64_t stored);
    // Midnights passed since the stored time.
    static int run_day(std::int64_t stored);
    // "hh:mm:ss", hours not limited to 24; negative values count as 0.
    static std::string get_time_show(std::int64_t ms);

private:
    static std::int64_t local_ms_since_1970();
    static std::int64_t local_ms_since_year_one();
};

}  // namespace bulwark
