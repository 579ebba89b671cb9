#pragma once

#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_callback.h"
#include "engine/ui/ui_curve.h"

namespace engine {

enum class UiTweenProperty { position, scale, alpha, width, height, volume };
enum class UiEase { linear, ease_in_out };
enum class UiTweenStyle { once, ping_pong };
// Real time runs while the game is paused at time scale 0 (menus and modal panels); game time
// stops with it.
enum class UiTimeBase { real, game };

// Something with a volume a tween can drive (the audio layer's sources implement it).
class UiVolumeTarget {
public:
    virtual ~UiVolumeTarget() = default;
    virtual float volume() const = 0;
    virtual void set_volume(float volume) = 0;
};

// Animates one property of its object from one value to another: local position (xyz),
// uniform local scale (x), alpha (x; of the object's sprite, else its panel, else its widget),
// widget width or height (x), or volume (x, of a UiVolumeTarget component).
//
// Timeline: begin() applies the from value at once, even with a delay; the tween advances from
// the frame after the one it was begun in, by that frame's real time (or game time); it holds
// for the delay, then runs for the duration. The progress is eased (or mapped through the
// curve when one is set, which may overshoot) and the value is from + (to - from) x that.
// Once: at the end the value is to, the callbacks are notified with the object, and the
// component disables itself. Ping-pong: it runs to and back for ever. A tween begun for a
// property replaces the one running for that property on the object.
class UiTween : public Component {
    BULWARK_COMPONENT(UiTween)
public:
    static UiTween& begin(SceneObject& object, UiTweenProperty property, Vec3 from, Vec3 to,
                          float duration, float delay = 0.0f);
    static UiTween& begin(SceneObject& object, UiTweenProperty property, float from, float to,
                          float duration, float delay = 0.0f);
    // The tween of that property on the object (running or not); null when none.
    static UiTween* find(const SceneObject& object, UiTweenProperty property);
    // The property's value as it stands (zero when the object lacks what it animates).
    static Vec3 current_value(const SceneObject& object, UiTweenProperty property);

    UiTweenProperty property() const { return m_property; }
    Vec3 from() const { return m_from; }
    Vec3 to() const { return m_to; }
    float duration() const { return m_duration; }
    float delay() const { return m_delay; }

    UiEase ease() const { return m_ease; }
    void set_ease(UiEase ease) { m_ease = ease; }
    UiTweenStyle style() const { return m_style; }
    void set_style(UiTweenStyle style) { m_style = style; }
    const UiCurve& curve() const { return m_curve; }
    void set_curve(UiCurve curve) { m_curve = std::move(curve); }
    UiTimeBase time_base() const { return m_time_base; }
    void set_time_base(UiTimeBase base) { m_time_base = base; }
    std::vector<UiCallback>& on_finished() { return m_on_finished; }

    bool finished() const { return m_finished; }
    // Seconds since it was begun.
    float elapsed() const { return m_elapsed; }
    void advance(float seconds);

    void visit_refs(RefVisitor& v) override { visit_callback_refs(v, m_on_finished); }

protected:
    void update() override;

private:
    float progress() const;
    void apply(Vec3 value);

    UiTweenProperty m_property = UiTweenProperty::position;
    Vec3 m_from;
    Vec3 m_to;
    float m_duration = 0.0f;
    float m_delay = 0.0f;
    UiEase m_ease = UiEase::ease_in_out;
    UiTweenStyle m_style = UiTweenStyle::once;
    UiCurve m_curve;
    UiTimeBase m_time_base = UiTimeBase::real;
    std::vector<UiCallback> m_on_finished;
    float m_elapsed = 0.0f;
    int m_begun_frame = -1;
    bool m_finished = false;
};

}  // namespace engine
