#pragma once

#include "battle/placement/cam_control.h"
#include "battle/placement/model_drage.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "tests/battle/defences/defence_fixture.h"

namespace bulwark::testing {

// The defence world with the ground and a camera rig whose edit camera looks straight down
// from 40 units over the origin, so that a ray towards a cell meets only what stands on it.
// Screen: 1280 x 720 pixels, the origin in the middle.
class RigTest : public DefenceTest {
protected:
    static constexpr float kEyeHeight = 40.0f;

    RigTest() {
        engine::SceneObject& ground = world.create_object("ground");
        ground.set_tag("terrain");
        ground.add_component<engine::BoxCollider>(engine::Vec3(60.0f, 1.0f, 60.0f),
                                                  engine::Vec3(0.0f, -0.5f, 0.0f));
        rig = &world.create_object("cam_control");
        engine::SceneObject& eye = rig->create_child("FortEditCam");
        eye.transform().set_position(engine::Vec3(0.0f, kEyeHeight, 0.0f));
        eye.transform().look_at(engine::Vec3::zero(), engine::Vec3(0.0f, 0.0f, 1.0f));
        eye.set_tag(engine::Camera::main_tag);
        camera = &eye.add_component<engine::Camera>();
        drag = &eye.add_component<ModelDrage>();
        drag->btnTag = "fort";
        rig_control = &rig->add_component<cam_control>();
        game->m_cam_control = rig;
        game->m_fort_rect = engine::Vec4(5.0f, 0.0f, 17.0f, 0.0f);
    }

    // The screen pixel over a ground point.
    engine::Vec2 pixel(engine::Vec3 ground) const {
        const engine::Vec3 p = camera->world_to_screen_point(ground);
        return engine::Vec2(p.x, p.y);
    }
    // One frame with the finger down at the ground point (pressed first when it is up).
    void finger_at(engine::Vec3 ground) {
        input.begin_frame();
        if (!m_down) {
            input.touch_press(0, pixel(ground));
            m_down = true;
        } else {
            input.touch_move(0, pixel(ground));
        }
        step();
    }
    void finger_up() {
        input.begin_frame();
        input.touch_release(0, input.touch(0).position);
        m_down = false;
        step();
        input.begin_frame();
        step();
    }
    // A fixed defence of the type standing on the cell.
    FortBase& fixed_at(int type, engine::Vec3 cell) {
        FortBase& fort = place(type, cell);
        fort.SceneDefineFort();
        return fort;
    }

    engine::SceneObject* rig = nullptr;
    engine::Camera* camera = nullptr;
    ModelDrage* drag = nullptr;
    cam_control* rig_control = nullptr;

private:
    bool m_down = false;
};

}  // namespace bulwark::testing
