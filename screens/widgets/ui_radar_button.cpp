/*
 * Animates a three-part button with tweens and a per-frame spin. Enabling it calls show, and both
 * show and hide pass their end positions, duration and curve to fly. The light's pulse is started
 * once and then runs by itself, while update turns the pointer.
 */
#include "screens/widgets/ui_radar_button.h"

#include "engine/scene/method_table.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_curve.h"
#include "engine/ui/ui_tween.h"

namespace bulwark {

namespace {

using engine::Vec3;

const Vec3 kPart1Out{0.0f, 59.0f, 0.0f};
const Vec3 kPart2Out{61.0f, 0.0f, 0.0f};
const Vec3 kPart3Out{150.0f, 150.0f, 0.0f};

const engine::UiCurve& overshoot() {
    static const engine::UiCurve curve{{0.0f, 0.0f}, {0.7f, 1.1f}, {0.8f, 0.95f}, {1.0f, 1.0f}};
    return curve;
}
// Progress stays at 0 for the first half, which over 0.6 seconds is a wait of 0.3 seconds.
const engine::UiCurve& late_overshoot() {
    static const engine::UiCurve curve{
        {0.0f, 0.0f}, {0.5f, 0.0f}, {0.7f, 1.1f}, {0.8f, 0.95f}, {1.0f, 1.0f}};
    return curve;
}
const engine::UiCurve& late_small_overshoot() {
    static const engine::UiCurve curve{
        {0.0f, 0.0f}, {0.5f, 0.0f}, {0.7f, 1.05f}, {0.8f, 0.98f}, {1.0f, 1.0f}};
    return curve;
}
const engine::UiCurve& small_overshoot() {
    static const engine::UiCurve curve{{0.0f, 0.0f}, {0.7f, 1.05f}, {0.8f, 0.98f}, {1.0f, 1.0f}};
    return curve;
}

void fly(engine::SceneObject* part, Vec3 from, Vec3 to, float seconds,
         const engine::UiCurve& curve) {
    if (!part) {
        return;
    }
    // The part is put at its start at once, so calling show or hide during a flight makes it jump
    // there first.
    part->transform().set_local_position(from);
    engine::UiTween& tween =
        engine::UiTween::begin(*part, engine::UiTweenProperty::position, from, to, seconds);
    // Linear easing leaves the shape of the motion to the curve alone.
    tween.set_ease(engine::UiEase::linear);
    tween.set_curve(curve);
}

}  // namespace

const engine::MethodTable& ui_radar_button::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&engine::Component::method_table())
                                                 .add("show", &ui_radar_button::show)
                                                 .add("hide", &ui_radar_button::hide);
    return table;
}

void ui_radar_button::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_part_1);
    v(m_part_2);
    v(m_part_3);
    v(m_light);
    v(m_cur);
}

void ui_radar_button::on_start() {
    if (m_light) {
        // The pulse starts from the light's present alpha, and ping-pong takes it to 0 and back in
        // 0.5 seconds each way.
        const float from =
            engine::UiTween::current_value(*m_light, engine::UiTweenProperty::alpha).x;
        engine::UiTween::begin(*m_light, engine::UiTweenProperty::alpha, from, 0.0f, pulse_time)
            .set_style(engine::UiTweenStyle::ping_pong);
    }
}

void ui_radar_button::on_enable() {
    show();
}

void ui_radar_button::show() {
    fly(m_part_1.get(), kPart1Out, Vec3::zero(), fly_time, overshoot());
    fly(m_part_2.get(), kPart2Out, Vec3::zero(), fly_time, overshoot());
    // The third part waits out half of its flight, so it follows the other two.
    fly(m_part_3.get(), kPart3Out, Vec3::zero(), fly_time, late_small_overshoot());
}

void ui_radar_button::hide() {
    fly(m_part_1.get(), Vec3::zero(), kPart1Out, fly_time, late_overshoot());
    fly(m_part_2.get(), Vec3::zero(), kPart2Out, fly_time, late_overshoot());
    // On the way out the order is reversed: the third part leaves at once and takes 0.35 seconds,
    // while the others hold still for the first 0.3.
    fly(m_part_3.get(), Vec3::zero(), kPart3Out, fast_out_time, small_overshoot());
}

void ui_radar_button::update() {
    if (m_cur) {
        Vec3 angles = m_cur->transform().local_euler_angles();
        // Scaling by the frame time keeps the speed independent of the frame rate: a frame of 0.02
        // seconds turns the pointer by -3.6 degrees.
        angles.z += spin_speed * world().clock().delta_time();
        m_cur->transform().set_local_euler_angles(angles);
    }
}

}  // namespace bulwark
