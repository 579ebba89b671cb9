/*
 * Advances game time and local wall-clock time from one real duration per frame. begin_frame
 * limits that duration, derives the scaled delta from it and hands the unscaled one to the local
 * clock, so the time scale does not slow local time. A new scale takes effect at the next
 * begin_frame.
 */
#include "engine/time/clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {

LocalClock::LocalClock() : m_base_ms(system_local_ms()) {}

void LocalClock::set_now_ms(std::int64_t local_ms) {
    m_base_ms = local_ms;
    m_elapsed_ms = 0;
    m_fraction_ms = 0.0;
}

void LocalClock::advance(double real_seconds) {
    // The part below a millisecond is carried to the next call: two frames of 0.0625 s add 62 and
    // then 63 ms.
    m_fraction_ms += real_seconds * 1000.0;
    double whole = std::floor(m_fraction_ms);
    m_elapsed_ms += static_cast<std::int64_t>(whole);
    m_fraction_ms -= whole;
}

std::int64_t LocalClock::system_local_ms() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    return ms + static_cast<std::int64_t>(local.tm_gmtoff) * 1000;
}

void Clock::set_time_scale(float scale) {
    // Written so that NaN fails the test and counts as 0.
    m_time_scale = scale > 0.0f ? std::min(scale, maximum_time_scale) : 0.0f;
}

void Clock::set_fixed_delta_time(float step) {
    if (step > 0.0f) {
        m_fixed_delta_time = std::max(step, minimum_fixed_delta_time);
    }
}

void Clock::begin_frame(float real_seconds) {
    real_seconds = real_seconds > 0.0f ? std::min(real_seconds, maximum_real_delta_time) : 0.0f;
    ++m_frame;
    m_unscaled_delta_time = real_seconds;
    // The limit applies before and after scaling: a 2 s frame gives 1/6 s at scale 0.5 and 1/3 s
    // at scale 2.
    m_delta_time =
        std::min(std::min(real_seconds, maximum_delta_time) * m_time_scale, maximum_delta_time);
    m_time += static_cast<double>(m_delta_time);
    m_real_time += static_cast<double>(real_seconds);
    m_local.advance(static_cast<double>(real_seconds));
}

}  // namespace engine
