#include "content/battle/camera_rig.h"

#include "battle/placement/cam_control.h"
#include "battle/placement/model_drage.h"
#include "content/battle/model_parts.h"
#include "core/message.h"
#include "core/message_center.h"
#include "core/message_types.h"
#include "core/sys.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_factory.h"
#include "engine/scene/world.h"

namespace bulwark::content {

namespace {

using engine::Color;
using engine::Vec3;

// The camera stands behind the defence line and looks up the field over the character: the
// line stays at the bottom of the picture, above the HUD's buttons, the placement cells fill
// its width at 16:9 and at 4:3, the character stands above the middle and a walker half-way up
// the field is a figure a player reads rather than a dot, while the far end, where the zombies
// come in, shows under the HUD's top row. Every placement cell stays within the drag ray's
// reach. The configuration's camera rectangle keeps the rig from following the character so
// far up the field that the line would drop out of the picture, or so far back that the far
// cells would leave the drag's reach.
constexpr Vec3 kRigStart{0.0f, 0.5f, 0.0f};
constexpr Vec3 kEyeOffset{0.0f, 13.5f, -29.0f};
constexpr Vec3 kLookAt{0.0f, 0.0f, -8.0f};
constexpr float kFieldOfView = 45.0f;

// The cells a defence can stand on: x from -6 to 6 and z from -18 to 18, lines on the even
// coordinates between the odd cell centres.
constexpr int kGridHalfX = 6;
constexpr int kGridHalfZ = 18;
constexpr float kLineWidth = 0.06f;
constexpr float kLineHeight = 0.02f;
constexpr Color kLineColour{0.85f, 0.95f, 0.8f, 1.0f};

// Shows its object's lines while edit mode is on.
class edit_grid : public engine::Component, public IMessage {
    BULWARK_COMPONENT(edit_grid)

public:
    engine::Ref<engine::SceneObject> m_lines;

    void visit_refs(engine::RefVisitor& v) override {
        engine::Component::visit_refs(v);
        v(m_lines);
    }
    void message(const s_message& message) override {
        if (!m_lines) {
            return;
        }
        if (message.m_type == msg::start_edit_model) {
            m_lines->set_active(true);
        } else if (message.m_type == msg::end_edit_model) {
            m_lines->set_active(false);
        }
    }
    void net_message(const s_net_message&) override {}

protected:
    void on_create() override { cmessage_center::register_handler(this); }
    void on_destroy() override { cmessage_center::unregister_handler(this); }
};

void build_grid(engine::World& world) {
    engine::SceneObject& grid = world.create_object("edit_grid");
    engine::SceneObject& lines = grid.create_child("lines");
    const float length_z = 2.0f * kGridHalfZ;
    const float length_x = 2.0f * kGridHalfX;
    for (int x = -kGridHalfX; x <= kGridHalfX; x += 2) {
        add_model(lines, "x" + std::to_string(x), engine::MeshFactory::cube(), kLineColour,
                  Vec3(static_cast<float>(x), kLineHeight, 0.0f),
                  Vec3(kLineWidth, kLineHeight, length_z));
    }
    for (int z = -kGridHalfZ; z <= kGridHalfZ; z += 2) {
        add_model(lines, "z" + std::to_string(z), engine::MeshFactory::cube(), kLineColour,
                  Vec3(0.0f, kLineHeight, static_cast<float>(z)),
                  Vec3(length_x, kLineHeight, kLineWidth));
    }
    lines.set_active(false);
    grid.add_component<edit_grid>().m_lines = &lines;
}

}  // namespace

void build_camera_rig(engine::World& world) {
    engine::SceneObject* rig = world.find("cam_control");
    if (!rig) {
        rig = &world.create_object("cam_control");
        rig->transform().set_position(kRigStart);
    }
    engine::SceneObject* eye = rig->find_child(cam_control::kEditCameraPath);
    if (!eye) {
        eye = &rig->create_child(cam_control::kEditCameraPath);
    }
    if (!eye->get_component<engine::Camera>()) {
        rig->transform().set_position(kRigStart);
        eye->transform().set_local_position(kEyeOffset);
        eye->transform().look_at(kLookAt);
        eye->set_tag(engine::Camera::main_tag);
        eye->add_component<engine::Camera>().field_of_view = kFieldOfView;
    }
    if (!eye->get_component<ModelDrage>()) {
        eye->add_component<ModelDrage>().btnTag = "fort";
    }
    cam_control* camera = rig->get_component<cam_control>();
    if (!camera) {
        camera = &rig->add_component<cam_control>();
    }
    if (sys* game = sys::instance()) {
        game->m_cam_control = rig;
    }
    build_grid(world);
}

}  // namespace bulwark::content
