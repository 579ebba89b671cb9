#pragma once

#include <array>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace bulwark {

// The battle HUD's movement stick. While held, the knob (child "left") follows the finger
// within m_radius of where the press first landed, and m_position is the unit direction from
// there to the finger: any offset gives a full-length direction. Released, the output is zero.
// While held it hides its child "MT" and the parent's "intermission/UpLevelBackground".
// Positions are local positions in the HUD frame, in the units of sys::get_mouse_position.
// On a desktop the keyboard is a second finger: while no finger holds the stick, WASD or the
// arrow keys (the input's "Horizontal" and "Vertical" axes) hold it as a finger would that
// landed on the rest position and moved the knob its whole radius that way.
class joystick : public engine::Component {
    BULWARK_COMPONENT(joystick)
    BULWARK_METHODS()

public:
    float m_radius = 2.0f;
    engine::Vec3 m_position;
    engine::Vec3 m_center;
    engine::Vec3 m_start;
    bool m_down = false;
    bool m_mouse_down = false;
    // Marker of the rest position.
    engine::Ref<engine::SceneObject> m_offset;
    // The base ring, kept on the centre.
    engine::Ref<engine::SceneObject> m_base;
    engine::Vec3 m_mouse_pos;
    std::array<engine::Ref<engine::SceneObject>, 2> m_ctrl_obj;
    // The knob.
    engine::Ref<engine::SceneObject> m_lift_obj;
    // The keys hold the stick.
    bool m_key_held = false;

    void visit_refs(engine::RefVisitor& v) override;

    // Press and release events of the stick's touch area.
    void down();
    void up();
    // One pointer position, in HUD units.
    void mouse_move(engine::Vec3 p);
    // Screen height over 640.
    float get_scale() const;

protected:
    void on_create() override;
    void on_start() override;
    void on_enable() override;
    void on_disable() override;
    void update() override;

private:
    // The keyboard's finger for this frame; false when no movement key is held.
    bool key_finger();
    void show_groups(bool shown);
    void set_knob(engine::Vec3 local);
    void set_base(engine::Vec3 local);
};

}  // namespace bulwark
