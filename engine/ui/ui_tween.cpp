/*
 * Runs UI tweens as components: begin() reuses or adds one on the object and writes its start
 * value, and update() then feeds frame time to advance(). There the summed time becomes a fraction
 * in progress(), is shaped by a curve or ease, and the blended value goes to apply(), which writes
 * it to the transform, widget or volume target. The property is the key by which find() looks
 * tweens up, so begin() restarts a match instead of adding a rival. A one-shot tween disables
 * itself at the end and stays on the object for the next begin().
 */
#include "engine/ui/ui_tween.h"

#include <cmath>

#include "engine/scene/world.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_sprite.h"

namespace engine {

namespace {

// The fixed order makes current_value() and apply() agree on one widget when an object carries
// several.
UiWidget* alpha_widget(const SceneObject& object) {
    if (UiSprite* sprite = object.get_component<UiSprite>()) {
        return sprite;
    }
    if (UiPanel* panel = object.get_component<UiPanel>()) {
        return panel;
    }
    return object.get_component<UiWidget>();
}

}  // namespace

UiTween& UiTween::begin(SceneObject& object, UiTweenProperty property, Vec3 from, Vec3 to,
                        float duration, float delay) {
    // The tween found may be running or finished; its ease, style, curve, time base and callbacks
    // stay as they were, since only the values below are reset.
    UiTween* tween = find(object, property);
    if (!tween) {
        tween = &object.add_component<UiTween>();
    }
    tween->m_property = property;
    tween->m_from = from;
    tween->m_to = to;
    tween->m_duration = duration;
    tween->m_delay = delay;
    tween->m_elapsed = 0.0f;
    tween->m_finished = false;
    // update() compares this with the current frame, so the frame that begins the tween adds no
    // time to it.
    tween->m_begun_frame = object.world().clock().frame_count();
    tween->set_enabled(true);
    tween->apply(from);
    return *tween;
}

UiTween& UiTween::begin(SceneObject& object, UiTweenProperty property, float from, float to,
                        float duration, float delay) {
    return begin(object, property, Vec3(from, from, from), Vec3(to, to, to), duration, delay);
}

UiTween* UiTween::find(const SceneObject& object, UiTweenProperty property) {
    for (UiTween* tween : object.get_components<UiTween>()) {
        if (tween->m_property == property) {
            return tween;
        }
    }
    return nullptr;
}

Vec3 UiTween::current_value(const SceneObject& object, UiTweenProperty property) {
    const Transform& t = object.transform();
    const UiWidget* widget = object.get_component<UiWidget>();
    const auto uniform = [](float v) { return Vec3(v, v, v); };
    switch (property) {
        case UiTweenProperty::position:
            return t.local_position();
        case UiTweenProperty::scale:
            return uniform(t.local_scale().x);
        case UiTweenProperty::alpha: {
            const UiWidget* target = alpha_widget(object);
            return uniform(target ? target->alpha() : 0.0f);
        }
        case UiTweenProperty::width:
            return uniform(widget ? widget->width() : 0.0f);
        case UiTweenProperty::height:
            return uniform(widget ? widget->height() : 0.0f);
        case UiTweenProperty::volume: {
            const UiVolumeTarget* volume = object.get_component<UiVolumeTarget>();
            return uniform(volume ? volume->volume() : 0.0f);
        }
    }
    return {};
}

void UiTween::update() {
    if (m_begun_frame == world().clock().frame_count()) {
        return;
    }
    const Clock& clock = world().clock();
    advance(m_time_base == UiTimeBase::real ? clock.unscaled_delta_time() : clock.delta_time());
}

float UiTween::progress() const {
    const float t = m_elapsed - m_delay;
    // Guards the divisions below; a one-shot tween of zero duration ends on its first advance past
    // the delay.
    if (m_duration <= 0.0f) {
        return 1.0f;
    }
    if (m_style == UiTweenStyle::once) {
        return std::fmin(t / m_duration, 1.0f);
    }
    // Folds time into a there-and-back cycle: with a duration of 2 and t = 3, cycle is 1.5 and the
    // result 0.5, halfway back.
    const float cycle = std::fmod(t, 2.0f * m_duration) / m_duration;
    return cycle <= 1.0f ? cycle : 2.0f - cycle;
}

void UiTween::advance(float seconds) {
    if (m_finished) {
        return;
    }
    // The delay is part of the elapsed time, so a step that crosses its end carries the excess
    // into the run: with a delay of 0.5, steps of 0.4 and 0.2 give t = 0.1.
    m_elapsed += seconds;
    if (m_elapsed < m_delay) {
        return;
    }
    const float p = progress();
    const float shaped = !m_curve.empty()                ? m_curve.evaluate(p)
                         : m_ease == UiEase::ease_in_out ? ui_ease_in_out(p)
                                                         : p;
    apply(m_from + (m_to - m_from) * shaped);
    if (m_style == UiTweenStyle::once && p >= 1.0f) {
        // A curve may end away from 1, so the exact end value is written over the shaped one.
        apply(m_to);
        m_finished = true;
        // Disabling comes before the callbacks, so one that calls begin() for this property again
        // leaves the tween enabled.
        set_enabled(false);
        invoke_all(m_on_finished, CallArg{&object()});
    }
}

void UiTween::apply(Vec3 value) {
    SceneObject& o = object();
    UiWidget* widget = o.get_component<UiWidget>();
    switch (m_property) {
        case UiTweenProperty::position:
            o.transform().set_local_position(value);
            break;
        case UiTweenProperty::scale:
            o.transform().set_local_scale({value.x, value.x, value.x});
            break;
        case UiTweenProperty::alpha:
            if (UiWidget* target = alpha_widget(o)) {
                target->set_alpha(value.x);
            }
            break;
        case UiTweenProperty::width:
            if (widget) {
                widget->set_width(value.x);
            }
            break;
        case UiTweenProperty::height:
            if (widget) {
                widget->set_height(value.x);
            }
            break;
        case UiTweenProperty::volume:
            if (UiVolumeTarget* volume = o.get_component<UiVolumeTarget>()) {
                volume->set_volume(value.x);
            }
            break;
    }
}

}  // namespace engine
