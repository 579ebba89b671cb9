#pragma once

namespace engine {

// The screen blood overlay: shown at a damage level when the character is hit, then fading
// over fade_seconds of real time. The windowed player draws it over the 3D view.
class ScreenDamageOverlay {
public:
    static constexpr float fade_seconds = 0.6f;

    // now: real seconds since start (the world clock's real time).
    void show(int level, double now);

    int level() const { return m_level; }
    int shown_count() const { return m_shown; }
    // 1 when just shown, falling to 0 as it fades; 0 before it was ever shown.
    float strength(double now) const;

private:
    int m_level = 0;
    int m_shown = 0;
    double m_shown_at = 0.0;
};

}  // namespace engine
