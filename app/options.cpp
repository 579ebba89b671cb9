/*
 * Turns the arguments into Options without touching the disk. parse_options looks each argument up
 * in a table of flags, then in a table of options that take a value, whose setters convert and
 * store in one step; the first fault ends parsing with a message and no options. mode_error judges
 * the finished set afterwards, since an option may stand before the --headless it clashes with.
 * parse_local_time checks a date here, and RunSetup calls it again on the stored text to get the
 * milliseconds.
 */
#include "app/options.h"

#include <charconv>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>

namespace bulwark::app {
namespace {

// A whole text that is a number within the bounds ("inf" and "nan" parse, and fail them).
template <class T>
bool parse_number(const std::string& text, T& out, T low = std::numeric_limits<T>::lowest(),
                  T high = std::numeric_limits<T>::max()) {
    // from_chars stops at the first character it cannot use, so comparing the stop with the end is
    // what refuses "12abc". A number outside the bounds is already in out when this returns false,
    // so callers drop the result on failure.
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end && out >= low && out <= high;
}

// A run longer than this many seconds (over eleven days) is taken for a typing error; frame
// times are kept between a tenth of a millisecond and ten seconds, so the frame count that
// comes of them stays in range.
constexpr double kMaxSeconds = 1e6;
constexpr float kMinFrameTime = 1e-4f;
constexpr float kMaxFrameTime = 10.0f;

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
std::int64_t days_from_civil(int y, unsigned m, unsigned d) {
    // Years run from March here, which puts the leap day at the very end of a year; January and
    // February count to the year before.
    y -= m <= 2;
    // Taking 399 off first makes the division round down for negative years, such as the -1 that
    // January of year 0 becomes, so yoe stays within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March, with March as month 0. For May, month 2, (153 * 2 + 2) / 5 = 61, the 31
    // days of March and 30 of April.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 moves the zero to 1970-01-01. That date gives era 4,
    // yoe 369 and doy 306, so doe is 135080 and 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The days of a month (1 to 12) of a year, in the proleptic Gregorian calendar.
int days_in_month(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The month must already be known to be 1 to 12, as it indexes the table; parse_local_time
    // tests it first.
    return m == 2 && leap ? 29 : kDays[m - 1];
}

// "WxH" with both sides from 1 to 16384 points.
std::optional<std::pair<int, int>> parse_size(const std::string& text) {
    // The split is at the first x, so "800x600x2" leaves "600x2" for the height, which
    // parse_number refuses.
    const std::size_t x = text.find('x');
    std::pair<int, int> size;
    if (x == std::string::npos || !parse_number(text.substr(0, x), size.first) ||
        !parse_number(text.substr(x + 1), size.second)) {
        return std::nullopt;
    }
    constexpr int kLargest = 16384;
    if (size.first < 1 || size.second < 1 || size.first > kLargest || size.second > kLargest) {
        return std::nullopt;
    }
    return size;
}

}  // namespace

std::string usage() {
    return "usage: bulwark [--headless] [--frames N] [--seconds S] [--dt SECONDS] [--seed N]\n"
           "               [--scenario FILE] [--trace FILE] [--save-dir DIR] [--assets DIR]\n"
           "               [--local-time now|YYYY-MM-DDTHH:MM:SS] [--scene NAME]\n"
           "               [--screenshot FILE.png --frames N] [--ads finish|skip|fail|unready]\n"
           "               [--size WxH] [--verbose] [--help] [--version]\n"
           "\n"
           "Without --headless the game opens a window. Both modes take --frames, --seconds\n"
           "(the window stops after them too), --scenario, --trace, --seed, --save-dir,\n"
           "--assets, --local-time, --ads and --verbose.\n"
           "Windowed only: --screenshot, --size.\n"
           "Headless and --screenshot only: --dt (the fixed frame time; the window runs on\n"
           "the real clock).\n"
           "--verbose also prints the services' chatter, which always goes to the trace.\n"
           "Keys in the window: WASD or the arrows move, Escape is back (pause in a level),\n"
           "F11 or Alt+Enter toggles full screen.\n";
}

std::string version_text() {
    return std::string("bulwark ") + BULWARK_VERSION + "\n";
}

std::optional<std::string> mode_error(const Options& o) {
    if (o.headless) {
        for (const auto& [set, name] : {std::pair{o.screenshot.has_value(), "--screenshot"},
                                        std::pair{o.size.has_value(), "--size"}}) {
            if (set) {
                return std::string(name) + " belongs to the window: drop --headless";
            }
        }
        return std::nullopt;
    }
    // dt_given decides, not the value, so --dt is refused here even when it repeats the default.
    if (o.dt_given && !o.screenshot) {
        return "--dt sets the fixed frame time of --headless and --screenshot runs; the window "
               "runs on the real clock";
    }
    return std::nullopt;
}

std::optional<std::int64_t> parse_local_time(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    // The %c catches trailing text: a good time leaves it unfilled and gives 6, while a Z after
    // the seconds gives 7. %2d also accepts a sign, hence the tests below zero. The month is
    // tested before days_in_month uses it.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) !=
            6 ||
        mo < 1 || mo > 12 || d < 1 || d > days_in_month(y, mo) || h > 23 || mi > 59 || s > 59 ||
        h < 0 || mi < 0 || s < 0) {
        return std::nullopt;
    }
    std::int64_t days = days_from_civil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
    // days is 64 bits wide, so the products are too. 1970-01-02T00:01:00 gives (24 * 60 + 1) *
    // 60000 = 86460000.
    return ((days * 24 + h) * 60 + mi) * 60000 + static_cast<std::int64_t>(s) * 1000;
}

ParseResult parse_options(const std::vector<std::string>& args) {
    Options o;
    using Setter = std::function<bool(const std::string&)>;
    // Each setter writes into o and returns whether the value is good. emplace() makes the
    // optional first, so that parse_number has a place to write; a bad value may stay in o, but
    // then o is not returned.
    const std::map<std::string, Setter> valued = {
        {"--frames", [&](const std::string& v) { return parse_number(v, o.frames.emplace(), 0); }},
        {"--seconds",
         [&](const std::string& v) {
             return parse_number(v, o.seconds.emplace(), 0.0, kMaxSeconds);
         }},
        {"--dt",
         [&](const std::string& v) {
             o.dt_given = true;
             return parse_number(v, o.dt, kMinFrameTime, kMaxFrameTime);
         }},
        {"--size", [&](const std::string& v) { return (o.size = parse_size(v)).has_value(); }},
        {"--seed", [&](const std::string& v) { return parse_number(v, o.seed); }},
        {"--scenario", [&](const std::string& v) { return !(o.scenario = v)->empty(); }},
        {"--trace", [&](const std::string& v) { return !(o.trace = v)->empty(); }},
        {"--save-dir", [&](const std::string& v) { return !(o.save_dir = v)->empty(); }},
        {"--assets", [&](const std::string& v) { return !(o.assets = v)->empty(); }},
        {"--screenshot", [&](const std::string& v) { return !(o.screenshot = v)->empty(); }},
        {"--scene", [&](const std::string& v) { return !(o.scene = v)->empty(); }},
        {"--ads",
         [&](const std::string& v) {
             std::optional<engine::AdOutcome> outcome = engine::parse_ad_outcome(v);
             o.ads = outcome.value_or(o.ads);
             return outcome.has_value();
         }},
        {"--local-time",
         [&](const std::string& v) { return v == "now" || parse_local_time(*(o.local_time = v)); }},
    };
    const std::map<std::string, bool*> flags = {{"--headless", &o.headless},
                                                {"--verbose", &o.verbose},
                                                {"--help", &o.help},
                                                {"-h", &o.help},
                                                {"--version", &o.version}};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (auto flag = flags.find(arg); flag != flags.end()) {
            *flag->second = true;
            continue;
        }
        auto it = valued.find(arg);
        if (it == valued.end()) {
            return {std::nullopt, "unknown option " + arg};
        }
        if (i + 1 >= args.size()) {
            return {std::nullopt, arg + " needs a value"};
        }
        // The next argument is the value even if it starts with dashes, and the loop steps past
        // it. A repeated option keeps its last value.
        const std::string& value = args[++i];
        if (!it->second(value)) {
            return {std::nullopt, "bad value for " + arg + ": " + value};
        }
        // The setter stops at the comparison for "now" and stores nothing. Storing it here lets
        // RunSetup tell a request for the system clock from a missing option, which would get the
        // runner's default time.
        if (arg == "--local-time") {
            o.local_time = value;
        }
    }
    return {o, ""};
}

}  // namespace bulwark::app
