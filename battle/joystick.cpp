/*
 * Turns a finger, the mouse or the movement keys into a unit direction in m_position and moves the
 * knob and base ring to match. The press and release events just set flags; update then reads the
 * pointer each frame and feeds it to mouse_move, which fixes the centre on the first position
 * after m_down was cleared. The keys go through the same mouse_move with made-up positions, and
 * give way as soon as a finger presses.
 */
#include "battle/joystick.h"

#include <algorithm>

#include "core/sys.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/services/device.h"

namespace bulwark {

namespace {

constexpr float kScaleHeight = 640.0f;

}  // namespace

const engine::MethodTable& joystick::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&engine::Component::method_table())
                                                 .add("down", &joystick::down)
                                                 .add("up", &joystick::up);
    return table;
}

void joystick::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_offset);
    v(m_base);
    v(m_ctrl_obj[0]);
    v(m_ctrl_obj[1]);
    v(m_lift_obj);
}

void joystick::on_create() {
    m_lift_obj = object().find_child("left");
    m_ctrl_obj[0] = object().find_child("MT");
    // The second group hangs under the parent, so a stick without a parent has none, and
    // show_groups skips the empty entry.
    engine::SceneObject* parent = object().parent();
    m_ctrl_obj[1] = parent ? parent->find_child("intermission/UpLevelBackground") : nullptr;
}

void joystick::on_start() {
    if (!m_lift_obj) {
        return;
    }
    // The marker is applied in world space first, because the rest position is then read back as a
    // local one.
    if (m_offset) {
        m_lift_obj->transform().set_position(m_offset->transform().position());
    }
    m_center = m_lift_obj->transform().local_position();
    m_start = m_center;
    set_base(m_start);
}

void joystick::on_enable() {
    m_mouse_down = false;
    m_key_held = false;
}

void joystick::on_disable() {
    m_position = engine::Vec3::zero();
    // Keys are not let go of on the stick's behalf later: give back what they hid now.
    if (m_key_held) {
        m_key_held = false;
        show_groups(true);
    }
}

void joystick::down() {
    // A finger that takes over from the keys starts its own centre.
    if (m_key_held) {
        // With m_down still set from the keys, mouse_move would go on measuring from the rest
        // position instead of from where the finger landed.
        m_key_held = false;
        m_down = false;
    }
    m_mouse_down = true;
    show_groups(false);
}

void joystick::up() {
    m_key_held = false;
    m_mouse_down = false;
    show_groups(true);
}

// In a development build the mouse drives the stick; on a device, every touch in index order,
// the last one deciding the frame's direction.
void joystick::update() {
    // The keys are asked first, but just while no finger holds the stick. When they are let go,
    // key_finger returns false and the release below runs in the same frame.
    if (!m_mouse_down && key_finger()) {
        return;
    }
    if (!m_mouse_down) {
        m_position = engine::Vec3::zero();
        set_knob(m_start);
        set_base(m_start);
        m_down = false;
        return;
    }
    const sys* game = sys::instance();
    if (!game) {
        return;
    }
    const auto* device = world().find_service<engine::Device>();
    if (device && device->development_build()) {
        mouse_move(game->get_mouse_position(0));
        return;
    }
    const auto* input = world().find_service<engine::Input>();
    const int touches = input ? input->touch_count() : 0;
    for (int i = 0; i < touches; ++i) {
        mouse_move(game->get_mouse_position(i));
    }
}

void joystick::mouse_move(engine::Vec3 p) {
    m_mouse_pos = p;
    // The first position of a hold becomes the centre, so its offset is zero and the knob starts
    // right under the pointer.
    if (!m_down) {
        m_down = true;
        set_knob(p);
        m_center = p;
    }
    const engine::Vec3 d = p - m_center;
    m_position = d.normalized();
    // The direction ignores distance, while the knob is held within m_radius. With a radius of 2,
    // a finger 5 units to the right gives (1, 0, 0) and a knob 2 units out; at half a unit the
    // direction is the same and the knob sits half a unit out.
    set_knob(m_center + m_position * std::min(d.magnitude(), m_radius));
    set_base(m_center);
}

bool joystick::key_finger() {
    const auto* input = world().find_service<engine::Input>();
    const engine::Vec3 keys =
        input ? engine::Vec3(input->axis("Horizontal"), input->axis("Vertical"), 0.0f)
              : engine::Vec3::zero();
    if (keys == engine::Vec3::zero()) {
        if (m_key_held) {
            m_key_held = false;
            show_groups(true);
        }
        return false;
    }
    if (!m_key_held) {
        m_key_held = true;
        m_down = false;
        show_groups(false);
        // This first call, with m_down cleared, plants the centre on the rest position; the call
        // below then moves away from it.
        mouse_move(m_start);
    }
    // Normalizing keeps diagonals from reaching further: axes of (1, 1) become about (0.71, 0.71),
    // so with a radius of 2 the knob still moves 2 units.
    mouse_move(m_center + keys.normalized() * m_radius);
    return true;
}

float joystick::get_scale() const {
    const auto* device = world().find_service<engine::Device>();
    const int height = device ? device->screen_height() : engine::Device::kDefaultScreenHeight;
    return static_cast<float>(height) / kScaleHeight;
}

void joystick::show_groups(bool shown) {
    for (const auto& group : m_ctrl_obj) {
        if (group) {
            group->set_active(shown);
        }
    }
}

void joystick::set_knob(engine::Vec3 local) {
    if (m_lift_obj) {
        m_lift_obj->transform().set_local_position(local);
    }
}

void joystick::set_base(engine::Vec3 local) {
    if (m_base) {
        m_base->transform().set_local_position(local);
    }
}

}  // namespace bulwark
