#pragma once

#include <cstdint>

namespace engine {

// Local wall-clock time, in milliseconds since 1970-01-01 00:00 of the local time zone. It runs
// from a base value with the real time of the frames, so a headless run steps it exactly; the
// base is the system's local time when the clock is made, and tests or tools can set it.
class LocalClock {
public:
    LocalClock();

    std::int64_t now_ms() const { return m_base_ms + m_elapsed_ms; }
    // From here on the clock runs from this value.
    void set_now_ms(std::int64_t local_ms);
    // Called by the frame clock with each frame's real time.
    void advance(double real_seconds);

    static std::int64_t system_local_ms();

private:
    std::int64_t m_base_ms = 0;
    std::int64_t m_elapsed_ms = 0;
    double m_fraction_ms = 0.0;
};

// The frame clock: scaled and real frame time, the time scale, the fixed step and the times
// since start. World advances it once per frame.
class Clock {
public:
    static constexpr float default_fixed_delta_time = 0.02f;
    // A single frame never counts for more than this much game time, whatever its real time
    // and the time scale, so a stall or a fast-forward does not turn into a burst of fixed
    // steps.
    static constexpr float maximum_delta_time = 1.0f / 3.0f;
    static constexpr float maximum_time_scale = 100.0f;
    // One frame's real time counts for at most an hour (a machine that slept), so the clocks
    // that add it up stay finite.
    static constexpr float maximum_real_delta_time = 3600.0f;
    // The fixed step is never shorter, so a frame runs a bounded number of steps.
    static constexpr float minimum_fixed_delta_time = 0.001f;

    // Scaled frame time: 0 at time scale 0.
    float delta_time() const { return m_delta_time; }
    float unscaled_delta_time() const { return m_unscaled_delta_time; }
    float time_scale() const { return m_time_scale; }
    // Negative and non-numeric scales count as 0, scales above maximum_time_scale as it.
    void set_time_scale(float scale);
    float fixed_delta_time() const { return m_fixed_delta_time; }
    // A step of 0 or less, or not a number, is ignored; a shorter one than
    // minimum_fixed_delta_time counts as that.
    void set_fixed_delta_time(float step);

    // Game time since start (scaled), and real time since start.
    float time() const { return static_cast<float>(m_time); }
    double time_precise() const { return m_time; }
    float real_time_since_startup() const { return static_cast<float>(m_real_time); }
    double real_time_precise() const { return m_real_time; }
    // Frames begun so far; the first frame is 1.
    int frame_count() const { return m_frame; }

    LocalClock& local_clock() { return m_local; }
    const LocalClock& local_clock() const { return m_local; }

    // Starts a frame that took real_seconds of real time (a negative or non-numeric time
    // counts as 0).
    void begin_frame(float real_seconds);

private:
    float m_delta_time = 0.0f;
    float m_unscaled_delta_time = 0.0f;
    float m_time_scale = 1.0f;
    float m_fixed_delta_time = default_fixed_delta_time;
    double m_time = 0.0;
    double m_real_time = 0.0;
    int m_frame = 0;
    LocalClock m_local;
};

}  // namespace engine
