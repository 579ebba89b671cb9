/*
 * Builds the "locomotion" scene and registers its builder under that name. The Walker object
 * carries an Animator, a LocomotionPlayer that is handed the on-screen stick, and a WalkerMotion
 * that turns the animator's Speed and Direction into movement and a bobbing body. Beside it stand
 * a wall of crates with box colliders, a flag, and a navigation agent whose mode_select points at
 * the flag. Parts are created before whatever refers to them, since components are joined by plain
 * addresses and by lookups on the same object.
 */
#include <cmath>
#include <string>

#include "content/samples/sample_scenes.h"
#include "content/samples/sample_shapes.h"
#include "core/sys.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/base/log.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui_anchor.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_widget.h"
#include "samples/locomotion/locomotion_player.h"
#include "samples/locomotion/mode_select.h"
#include "samples/locomotion/orlo_joystick.h"

namespace bulwark::content {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec3;
using engine::World;

// Walks the character the way its animator's parameters say (the clips carry no motion of
// their own): forward at a share of Speed, turning at Direction degrees a second; and says
// when the animator changes state.
class WalkerMotion : public engine::Component {
    BULWARK_COMPONENT(WalkerMotion)
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<SceneObject> body;

    // Reports the base class's references first, then the two held here. A further Ref member
    // would need its own line in this method.
    void visit_refs(engine::RefVisitor& v) override {
        Component::visit_refs(v);
        v(animator);
        v(body);
    }

protected:
    // Does nothing until an animator has been assigned. The body is optional: without one the
    // walker still moves and logs, but nothing bobs.
    void update() override {
        engine::Animator* a = animator.get();
        if (!a) {
            return;
        }
        // The turn, the step and the bob are all scaled by the frame's time, so the pace does not
        // depend on the frame rate.
        const float dt = world().clock().delta_time();
        const float speed = a->get_float("Speed");
        transform().rotate({0.0f, a->get_float("Direction") * dt, 0.0f});
        // The share is 0.6, so a Speed of 5 covers 3 units a second.
        transform().translate(Vec3::forward() * (speed * 0.6f * dt));
        // With Speed at 0 the phase stands still, so the body holds its current height instead of
        // dropping back.
        m_phase += speed * dt * 2.0f;
        if (SceneObject* b = body.get()) {
            // The absolute value keeps the bob upward, between heights 1.0 and 1.08, and gives two
            // bounces for each sine period. At Speed 3 the phase grows by 6 a second, which is
            // about 1.9 bounces a second.
            b->transform().set_local_position(
                {0.0f, 1.0f + 0.08f * std::abs(std::sin(m_phase)), 0.0f});
        }
        const std::string state = a->current_state_name();
        // Logs on a change only, not on each frame. The remembered name starts empty, so the first
        // named state is logged too.
        if (state != m_state) {
            m_state = state;
            const Vec3 p = transform().position();
            engine::DebugLog::info("Walker: " + state + " at " + std::to_string(p.x) + ", " +
                                   std::to_string(p.z));
        }
    }

private:
    std::string m_state;
    float m_phase = 0.0f;
};

// Each pair of thresholds leaves a gap so the state does not flicker at the border: walking starts
// above 0.5 and stops below 0.4, so 0.45 keeps the current state, and likewise 3.9 between Walk
// and Run. Idle and Run have no direct transition, so a sudden high Speed passes through Walk.
// Direction appears in no condition; WalkerMotion reads it for turning.
engine::AnimatorControllerPtr walker_controller() {
    using engine::ConditionMode;
    return engine::AnimatorControllerBuilder("walker")
        .clip("idle", 2.0f, engine::ClipWrap::loop)
        .clip("walk", 1.0f, engine::ClipWrap::loop)
        .clip("run", 0.6f, engine::ClipWrap::loop)
        .state("Idle", "idle")
        .state("Walk", "walk")
        .state("Run", "run")
        .default_state("Idle")
        .float_parameter("Speed")
        .float_parameter("Direction")
        .transition("Idle", "Walk", 0.2f)
        .when("Speed", ConditionMode::greater, 0.5f)
        .transition("Walk", "Idle", 0.2f)
        .when("Speed", ConditionMode::less, 0.4f)
        .transition("Walk", "Run", 0.2f)
        .when("Speed", ConditionMode::greater, 4.0f)
        .transition("Run", "Walk", 0.2f)
        .when("Speed", ConditionMode::less, 3.8f)
        .build();
}

// The floating stick: its frame has its origin at the screen's lower-left corner in layout
// units, where the pointer positions it reads come from.
OrloJoystick& stick(World& world) {
    const sys* game = sys::instance();
    // Falls back to 1280 when there is no sys instance; the 16:9 layout is then 1280 by 720.
    const float width = game ? game->m_ui_layout_width : 1280.0f;
    SceneObject& ui = world.create_object("StickUI");
    auto& root = ui.add_component<engine::UiRoot>();
    root.set_layout_size({width, width * 9.0f / 16.0f});
    root.set_fit(engine::UiFit::width);
    // Added only if the world has none yet, so an event system that already exists is shared.
    if (!world.find_service<engine::UiEventSystem>()) {
        ui.add_component<engine::UiEventSystem>();
    }
    SceneObject& area = ui.create_child("StickArea");
    auto& frame = area.add_component<engine::UiWidget>();
    // A square half the layout's width, 640 by 640 at width 1280. The lower-left pivot and the two
    // zero-offset anchors below together put its origin on the screen's corner; changing just one
    // of them would shift the origin.
    frame.set_size(width * 0.5f, width * 0.5f);
    frame.set_pivot({0.0f, 0.0f});
    auto& anchor = area.add_component<engine::UiAnchor>();
    anchor.set_anchor(engine::UiEdge::left, &ui, 0.0f, 0.0f);
    anchor.set_anchor(engine::UiEdge::bottom, &ui, 0.0f, 0.0f);
    anchor.apply();
    SceneObject& base = area.create_child("Base");
    base.transform().set_local_position({180.0f, 180.0f, 0.0f});
    auto& ring = base.add_component<engine::UiSprite>();
    ring.set_size(180.0f, 180.0f);
    ring.set_color({1.0f, 1.0f, 1.0f, 0.35f});
    ring.set_depth(20);
    SceneObject& thumb = base.create_child("Thumb");
    auto& knob = thumb.add_component<engine::UiSprite>();
    knob.set_size(80.0f, 80.0f);
    knob.set_color({0.95f, 0.95f, 1.0f, 0.9f});
    knob.set_depth(21);
    // The finger may land anywhere on the left of the screen: the base jumps under it.
    thumb.add_component<engine::UiCollider>().set_box({0.0f, 0.0f}, {width, width});
    auto& control = thumb.add_component<OrloJoystick>();
    control.radius = 70.0f;
    return control;
}

void build_locomotion(World& world) {
    SceneObject& cam = world.create_object("Main Camera");
    cam.set_tag(engine::Camera::main_tag);
    cam.transform().set_position({0.0f, 9.0f, -12.0f});
    cam.transform().look_at({0.0f, 0.0f, 2.0f});
    cam.add_component<engine::Camera>().clear_color = {0.55f, 0.7f, 0.85f, 1.0f};
    SceneObject& sun = world.create_object("Sun");
    sun.transform().set_rotation(engine::Quat::euler(50.0f, -30.0f, 0.0f));
    sun.add_component<engine::Light>().type = engine::LightType::directional;
    shape(world, "Ground", engine::MeshFactory::plane(), {0.45f, 0.6f, 0.35f}, Vec3::zero(),
          {3.0f, 1.0f, 3.0f});

    // The character and its stick.
    SceneObject& walker = world.create_object("Walker");
    walker.transform().set_position({-4.0f, 0.0f, -2.0f});
    walker.add_component<engine::Animator>(walker_controller());
    auto& player = walker.add_component<LocomotionPlayer>();
    player.joystick = &stick(world);
    // The starting height of 1 equals the resting height in WalkerMotion, which rewrites this
    // local position on each update.
    SceneObject& body = shape(world, "Body", engine::MeshFactory::capsule(), {0.25f, 0.45f, 0.85f},
                              {0.0f, 1.0f, 0.0f}, {0.8f, 0.5f, 0.8f}, &walker);
    // Child of the body, so it bobs along and takes on the body's scale: 0.45 forward becomes 0.36
    // after the 0.8.
    shape(world, "Nose", engine::MeshFactory::cube(), {0.95f, 0.8f, 0.3f}, {0.0f, 0.6f, 0.45f},
          {0.3f, 0.3f, 0.4f}, &body);
    auto& motion = walker.add_component<WalkerMotion>();
    // Finds the Animator added above, so that component has to be on the walker already.
    motion.animator = walker.get_component<engine::Animator>();
    motion.body = &body;

    // The navigation test: an agent, a wall of crates and the flag behind it.
    const Vec3 crates[] = {{-1.5f, 0.5f, 4.0f}, {-0.5f, 0.5f, 4.0f}, {0.5f, 0.5f, 4.0f},
                           {1.5f, 0.5f, 4.0f},  {2.5f, 0.5f, 4.0f},  {3.5f, 0.5f, 4.0f},
                           {3.5f, 0.5f, 5.0f},  {3.5f, 0.5f, 6.0f}};
    int n = 0;
    for (const Vec3& at : crates) {
        SceneObject& crate =
            shape(world, "Crate" + std::to_string(n++), engine::MeshFactory::cube(),
                  {0.6f, 0.42f, 0.25f}, at, Vec3::one());
        crate.add_component<engine::BoxCollider>();
    }
    SceneObject& flag = world.create_object("Target");
    flag.transform().set_position({2.0f, 0.0f, 7.0f});
    shape(world, "Pole", engine::MeshFactory::cylinder(), {0.9f, 0.9f, 0.9f}, {0.0f, 1.0f, 0.0f},
          {0.1f, 1.0f, 0.1f}, &flag);
    shape(world, "Cloth", engine::MeshFactory::cube(), {0.9f, 0.15f, 0.15f}, {0.3f, 1.7f, 0.0f},
          {0.6f, 0.4f, 0.05f}, &flag);
    SceneObject& agent = world.create_object("Agent");
    agent.transform().set_position({1.0f, 0.5f, 0.0f});
    auto& nav = agent.add_component<engine::NavAgent>();
    nav.speed = 2.5f;
    nav.radius = 0.45f;
    shape(world, "AgentBody", engine::MeshFactory::cylinder(), {0.95f, 0.55f, 0.15f}, Vec3::zero(),
          {0.7f, 0.5f, 0.7f}, &agent);
    // The flag is made before the agent so that its address can be handed over here.
    agent.add_component<mode_select>().taget = &flag;
}

}  // namespace

// Hands over the function itself; no object of the scene is created here.
void register_locomotion_scene(World& world) {
    world.scenes().add("locomotion", build_locomotion);
}

}  // namespace bulwark::content
