/*
 * Small helpers that act on their own object: one follows another object's ground position, one
 * reapplies a scale late in the frame, one switches a cloth, and one turns a view by the
 * gyroscope. The last keeps the latest attitude in gyroDefault and a heading correction in
 * gyroInverse; update multiplies the two, and OnClick renews the correction.
 */
#include "battle/dressing/presentation.h"

#include "engine/input/input.h"
#include "engine/physics/cloth.h"
#include "engine/scene/method_table.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace bulwark {

void shadow::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_root);
}

void shadow::update() {
    if (m_root) {
        const engine::Vec3 root = m_root->transform().position();
        transform().set_position(engine::Vec3(root.x, transform().position().y, root.z));
    }
}

void head_scale::late_update() {
    transform().set_local_scale(m_scale);
}

void hair_ex::on_enable() {
    if (auto* cloth = get_component<engine::Cloth>()) {
        cloth->set_enabled(true);
    }
}

void hair_ex::on_disable() {
    if (auto* cloth = get_component<engine::Cloth>()) {
        cloth->set_enabled(false);
    }
}

const engine::MethodTable& Androjyro::method_table() {
    static const engine::MethodTable table =
        engine::MethodTable(&engine::Component::method_table()).add("OnClick", &Androjyro::OnClick);
    return table;
}

void Androjyro::on_start() {
    if (auto* input = world().find_service<engine::Input>()) {
        input->set_gyro_enabled(true);
    }
    gyroDefault = engine::Quat::identity();
    gyroInverse = engine::Quat::identity();
}

void Androjyro::update() {
    // The countdown fires once, as the block is skipped when m_time is no longer positive. OnClick
    // here works on the attitude of the previous frame, since gyroDefault is renewed further down.
    if (m_time > 0.0f) {
        m_time -= world().clock().delta_time();
        if (m_time <= 0.0f) {
            OnClick();
        }
    }
    const auto* input = world().find_service<engine::Input>();
    const engine::Quat attitude = input ? input->gyro_attitude() : engine::Quat::identity();
    gyroDefault =
        engine::Quat::euler(90.0f, 0.0f, 0.0f) * attitude * engine::Quat::euler(0.0f, 0.0f, 180.0f);
    transform().set_local_rotation(gyroInverse * gyroDefault);
}

// Only the heading is taken back, so the view keeps its tilt.
void Androjyro::OnClick() {
    // A stored heading of 30 degrees gives a correction of -30, so that attitude then faces 0.
    gyroInverse = engine::Quat::euler(0.0f, gyroDefault.euler_angles().y, 0.0f).inverse();
}

}  // namespace bulwark
