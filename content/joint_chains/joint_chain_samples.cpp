#include "content/joint_chains/joint_chain_samples.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "joint_chains/quiver.h"
#include "joint_chains/quiver_catch.h"
#include "joint_chains/quiver_collider.h"
#include "joint_chains/samples/demo_controls.h"
#include "joint_chains/samples/ik_sample_event_set.h"
#include "joint_chains/samples/move_lpos_set.h"
#include "joint_chains/samples/sample_utilities.h"
#include "joint_chains/target_look_set.h"

namespace bulwark::content {
namespace {

using engine::SceneObject;
using engine::Vec3;
using engine::World;

// Names built by appending: GCC 12 reports a false -Wrestrict overlap for some chains of
// std::string operator+ in optimised builds.
std::string joined(std::string_view a, std::string_view b, std::string_view c = {}) {
    std::string name;
    name.reserve(a.size() + b.size() + c.size());
    name.append(a).append(b).append(c);
    return name;
}

// Turns its object to and fro about z, as an animation would, so that a chain hanging
// from it swings through the scene's spheres.
class SwayDriver : public engine::Component {
    BULWARK_COMPONENT(SwayDriver)
public:
    float amplitude_degrees = 35.0f;
    float period = 3.0f;

protected:
    void update() override {
        const float phase = world().clock().time() * 6.2831855f / period;
        transform().set_local_rotation(
            engine::Quat::euler(0.0f, 0.0f, amplitude_degrees * std::sin(phase)));
    }
};

// Moves its object on a horizontal circle, so that a look rig has a moving target.
class OrbitDriver : public engine::Component {
    BULWARK_COMPONENT(OrbitDriver)
public:
    Vec3 centre;
    float radius = 1.2f;
    float period = 6.0f;

protected:
    void update() override {
        const float phase = world().clock().time() * 6.2831855f / period;
        transform().set_position(centre +
                                 Vec3(radius * std::sin(phase), 0.0f, radius * std::cos(phase)));
    }
};

// Draws a primitive where another object is: the samples' bones, targets and spheres get
// their shapes this way, so that no joint gains a child or a scale that the chains would see.
class Marker : public engine::Component {
    BULWARK_COMPONENT(Marker)
public:
    engine::Ref<SceneObject> target;
    Vec3 offset;  // in the target's own space

    void visit_refs(engine::RefVisitor& v) override {
        Component::visit_refs(v);
        v(target);
    }
    // After the chains' late pass, which moves the joints.
    int execution_order() const override { return 1000; }

protected:
    void late_update() override {
        if (SceneObject* t = target.get()) {
            transform().set_position(t->transform().transform_point(offset));
            transform().set_rotation(t->transform().rotation());
        }
    }
};

void marker(World& world, SceneObject& target, const engine::MeshPtr& mesh, engine::Color colour,
            Vec3 size, Vec3 offset = Vec3::zero()) {
    SceneObject& shape = world.create_object(joined(target.name(), "Shape"));
    engine::add_plain_mesh(shape, mesh, colour);
    shape.transform().set_local_scale(size);
    auto& follow = shape.add_component<Marker>();
    follow.target = &target;
    follow.offset = offset;
    shape.transform().set_position(target.transform().transform_point(offset));
}

void joint_markers(World& world, const std::vector<SceneObject*>& joints, engine::Color colour,
                   float size) {
    const auto sphere = engine::MeshFactory::sphere();
    for (SceneObject* j : joints) {
        marker(world, *j, sphere, colour, Vec3(size, size, size));
    }
}

void place(SceneObject& canvas_item, float x, float y) {
    canvas_item.get_component<engine::CanvasRect>()->anchored_position = {x, y};
}

// count joints hanging below parent, each `spacing` under the one before.
std::vector<SceneObject*> hanging_joints(World& world, SceneObject& parent, const std::string& name,
                                         int count, float spacing) {
    std::vector<SceneObject*> joints;
    SceneObject* up = &parent;
    for (int i = 0; i < count; ++i) {
        SceneObject& j = world.create_object(joined(name, std::to_string(i)), up);
        j.transform().set_local_position({0.0f, i == 0 ? 0.0f : -spacing, 0.0f});
        joints.push_back(&j);
        up = &j;
    }
    return joints;
}

Quiver& chain_on(SceneObject& holder, const std::vector<SceneObject*>& joints) {
    Quiver& chain = holder.add_component<Quiver>();
    for (SceneObject* j : joints) {
        chain.JointObj.push_back(j);
    }
    chain.CollisionRadiusAll = 0.05f;
    chain.CollRadiusSet();
    return chain;
}

void camera(World& world, Vec3 at, Vec3 look) {
    SceneObject& cam = world.create_object("Main Camera");
    cam.set_tag(engine::Camera::main_tag);
    cam.transform().set_position(at);
    cam.transform().look_at(look);
    cam.add_component<engine::Camera>();
    // A light from over the camera's shoulder, so that what it sees is lit from the front.
    SceneObject& sun = world.create_object("Sun");
    sun.transform().set_rotation(engine::Quat::look_rotation(look - at + Vec3(0.5f, -1.5f, 0.0f)));
    sun.add_component<engine::Light>().type = engine::LightType::directional;
}

void quit_button(World& world) {
    SceneObject& button = world.create_object("QuitButton");
    button.add_component<engine::CanvasRect>();
    auto& click = button.add_component<engine::CanvasButton>();
    SceneObject& quit = world.create_object("GameQuit");
    click.target = &quit;
    click.method = "GameQuitSet";
    quit.add_component<GameQuit>().btnObj = &button;
}

// A tail swinging in the wind; the wind button toggles it.
void build_swing(World& world) {
    camera(world, {0.0f, 1.5f, -4.0f}, {0.0f, 1.3f, 0.0f});
    SceneObject& body = world.create_object("Body");
    body.transform().set_position({0.0f, 2.0f, 0.0f});
    auto tail = hanging_joints(world, body, "Tail", 8, 0.2f);
    marker(world, body, engine::MeshFactory::cube(), {0.35f, 0.45f, 0.8f}, {0.6f, 0.4f, 0.6f},
           {0.0f, 0.2f, 0.0f});
    joint_markers(world, tail, {0.95f, 0.55f, 0.15f}, 0.14f);
    Quiver& chain = chain_on(body, tail);
    chain.Centroid = &body;
    SceneObject& events = world.create_object("DollEventSystem");
    auto& set = events.add_component<DemoDataSet>();
    set.DataComponent = {&body};
    set.EffectName = "SHEffect";
    SceneObject& controller = world.create_object("Demo");
    auto& demo = controller.add_component<DemoButtonSet>();
    demo.WindEffectVec = {0.02f, 0.0f, 0.01f};
    demo.WindPendulum = {0.3f, 0.3f, 0.3f};
    demo.WindEffectSp = 0.05f;
    SceneObject& info_root = world.create_object("CanvasInfo");
    world.create_object("info", &info_root).add_component<engine::CanvasText>();
    SceneObject& wind = world.create_object("WindButton");
    wind.add_component<engine::CanvasRect>();
    auto& click = wind.add_component<engine::CanvasButton>();
    click.target = &controller;
    click.method = "AnimatorSet";
    click.argument = std::string("WindEffect");
    place(wind, 0.0f, -250.0f);
    quit_button(world);
}

// A chain swept through two spheres by a turning root.
void build_spheres(World& world) {
    camera(world, {0.0f, 1.4f, -4.0f}, {0.0f, 1.3f, 0.0f});
    SceneObject& root = world.create_object("Root");
    root.transform().set_position({0.0f, 2.0f, 0.0f});
    root.add_component<SwayDriver>();
    auto joints = hanging_joints(world, root, "Hair", 6, 0.25f);
    SceneObject& head = world.create_object("HeadSpheres");
    head.transform().set_position({0.2f, 1.2f, 0.0f});
    auto& spheres = head.add_component<QuiverColliderObj>();
    spheres.QVColliderNumber = 2;
    spheres.validate();
    spheres.QVCObject();
    spheres.Radius = {0.3f, 0.2f};
    spheres.Center = {{0.0f, 0.0f, 0.0f}, {0.0f, -0.5f, 0.0f}};
    spheres.validate();
    const auto sphere = engine::MeshFactory::sphere();
    for (std::size_t k = 0; k < spheres.Radius.size(); ++k) {
        const float d = spheres.Radius[k] * 2.0f;
        marker(world, head, sphere, {0.55f, 0.6f, 0.7f}, Vec3(d, d, d), spheres.Center[k]);
    }
    joint_markers(world, joints, {0.85f, 0.75f, 0.3f}, 0.1f);
    Quiver& chain = chain_on(root, joints);
    chain.ColliderRootObj = {&head};
    chain.ColliderAutoSetOn = true;
    chain.QVDataReset();
    quit_button(world);
}

// Two chains extended by buttons toward targets that catch them on spheres; sliders turn
// the target holders; a ball's gravity can be switched.
void build_ik(World& world) {
    camera(world, {0.0f, 1.6f, -5.0f}, {0.0f, 1.3f, 0.0f});
    SceneObject& controller = world.create_object("IKSample");
    auto& ik = controller.add_component<IKSampleEventSet>();
    const float sides[2] = {-1.0f, 1.0f};
    for (int c = 0; c < 2; ++c) {
        const std::string_view tag = c == 0 ? "A" : "B";
        SceneObject& base = world.create_object(joined("Arm", tag));
        base.transform().set_position({sides[c], 2.0f, 0.0f});
        auto joints = hanging_joints(world, base, joined("Arm", tag, "_"), 5, 0.2f);
        SceneObject& holder = world.create_object(joined("Holder", tag));
        holder.transform().set_position({sides[c], 0.8f, 0.3f});
        SceneObject& target = world.create_object(joined("Target", tag), &holder);
        target.transform().set_local_position({0.0f, 0.0f, 0.0f});
        joint_markers(world, joints, {0.4f, 0.75f, 0.45f}, 0.12f);
        marker(world, target, engine::MeshFactory::sphere(), {0.9f, 0.2f, 0.2f},
               {0.15f, 0.15f, 0.15f});
        marker(world, holder, engine::MeshFactory::cube(), {0.5f, 0.5f, 0.55f}, {0.3f, 0.05f, 0.3f},
               {0.0f, -0.15f, 0.0f});
        auto& spheres = holder.add_component<QuiverColliderObj>();
        spheres.validate();
        spheres.QVCObject();
        Quiver& chain = chain_on(base, joints);
        chain.FixedTargetOn = true;
        chain.FixedTarget = {&target};
        chain.FixedJointNo = {4};
        chain.IKRangeOn = {true};
        chain.IKRange = 0.3f;
        chain.AddSpring = {0.5f, 0.5f, 0.5f};
        chain.ColliderRootObj = {&holder};
        chain.ColliderAutoSetOn = true;
        chain.QVDataReset();
        auto& catcher = base.add_component<QuiverCatch>();
        catcher.QuiverObj = {&base};
        catcher.QVAutoSetOn = true;
        catcher.validate();
        auto& move = base.add_component<MoveLPosSet>();
        move.JointObj.assign(joints.begin(), joints.end());
        move.QuiverObj = &chain;
        move.QVCatchObj = &catcher;
        move.MoveVec = {0.0f, -0.1f, 0.2f};
        move.MovePower = true;
        SceneObject& slider = world.create_object(joined("Slider", tag));
        slider.add_component<engine::CanvasRect>();
        slider.add_component<engine::CanvasSlider>().set_value(0.5f);
        SceneObject& button = world.create_object(joined("Extend", tag));
        button.add_component<engine::CanvasRect>();
        auto& click = button.add_component<engine::CanvasButton>();
        click.target = &controller;
        click.method = "StartMLPSet";
        click.argument = c == 1;
        place(slider, sides[c] * 300.0f, -220.0f);
        place(button, sides[c] * 300.0f, -260.0f);
        (c == 0 ? ik.MLPaObj : ik.MLPbObj) = &base;
        (c == 0 ? ik.OpaObj : ik.OpbObj) = &holder;
        (c == 0 ? ik.sliderA : ik.sliderB) = &slider;
    }
    SceneObject& ball = world.create_object("Ball");
    ball.transform().set_position({0.0f, 1.5f, 0.0f});
    ball.add_component<engine::Rigidbody>().set_use_gravity(false);
    ball.add_component<Y_PosReset>();
    marker(world, ball, engine::MeshFactory::sphere(), {0.9f, 0.9f, 0.95f}, {0.3f, 0.3f, 0.3f});
    ik.OpcObj = &ball;
    SceneObject& gravity = world.create_object("GravityButton");
    gravity.add_component<engine::CanvasRect>();
    auto& click = gravity.add_component<engine::CanvasButton>();
    click.target = &controller;
    click.method = "StopRigidbody";
    place(gravity, 0.0f, -260.0f);
    quit_button(world);
}

// A head that turns toward a target circling in front of it.
void build_lookat(World& world) {
    camera(world, {0.0f, 2.0f, 4.0f}, {0.0f, 1.5f, 0.5f});
    SceneObject& body = world.create_object("Character");
    SceneObject& head = world.create_object("Head", &body);
    head.transform().set_local_position({0.0f, 1.6f, 0.0f});
    SceneObject& facing = world.create_object("HeadFront", &head);
    facing.transform().set_local_position({0.0f, 0.0f, 1.0f});
    SceneObject& eye = world.create_object("EyeBone", &head);
    SceneObject& target = world.create_object("LookTarget");
    target.transform().set_position({1.0f, 1.6f, 2.0f});
    target.add_component<OrbitDriver>().centre = {0.0f, 1.6f, 1.0f};
    marker(world, body, engine::MeshFactory::capsule(), {0.35f, 0.45f, 0.8f}, {0.6f, 0.7f, 0.6f},
           {0.0f, 0.7f, 0.0f});
    marker(world, head, engine::MeshFactory::sphere(), {0.95f, 0.8f, 0.65f}, {0.5f, 0.5f, 0.5f});
    marker(world, facing, engine::MeshFactory::sphere(), {0.2f, 0.2f, 0.25f}, {0.12f, 0.12f, 0.12f},
           {0.0f, 0.0f, -0.75f});
    marker(world, target, engine::MeshFactory::sphere(), {1.0f, 0.85f, 0.2f}, {0.2f, 0.2f, 0.2f});
    auto& look = body.add_component<TargetLookSet>();
    look.RootObj = &body;
    look.CenterObj = &head;
    look.CenterObjGol = &facing;
    look.OperationObj = {&eye};
    look.LookTargetObj = &target;
    look.LookRotSpeed = 0.05f;
    look.FixY = true;
    look.MaxRange = {0.0f, 60.0f, 0.0f};
    look.MiniRange = {0.0f, -60.0f, 0.0f};
    quit_button(world);
}

}  // namespace

void register_joint_chain_samples(World& world) {
    world.scenes().add("jc_swing", build_swing);
    world.scenes().add("jc_spheres", build_spheres);
    world.scenes().add("jc_ik", build_ik);
    world.scenes().add("jc_lookat", build_lookat);
}

}  // namespace bulwark::content
