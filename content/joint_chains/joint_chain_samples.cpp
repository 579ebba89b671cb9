#include "content/joint_chains/joint_chain_samples.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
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
// The shape takes the target's local scale on top of its own size, so a squashed joint shows.
class Marker : public engine::Component {
    BULWARK_COMPONENT(Marker)
public:
    engine::Ref<SceneObject> target;
    Vec3 offset;  // in the target's own space
    Vec3 size{1.0f, 1.0f, 1.0f};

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
            transform().set_local_scale(Vec3::scale(size, t->transform().local_scale()));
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
    follow.size = size;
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

// The chain kind: Quiver, or its twin Quiver_j that sets itself up when it is made.
template <class Chain = Quiver>
Quiver& chain_on(SceneObject& holder, const std::vector<SceneObject*>& joints) {
    Quiver& chain = holder.add_component<Chain>();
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

// A canvas button with the caption a player reads, calling the operation on the target.
SceneObject& button(World& world, const char* name, const char* caption, float x, float y,
                    SceneObject& target, const char* method, engine::CallArg argument = {}) {
    SceneObject& o = world.create_object(name);
    auto& rect = o.add_component<engine::CanvasRect>();
    rect.anchored_position = {x, y};
    rect.size = {190.0f, 38.0f};
    o.add_component<engine::CanvasText>().text = caption;
    auto& click = o.add_component<engine::CanvasButton>();
    click.target = &target;
    click.method = method;
    click.argument = std::move(argument);
    return o;
}

// The sample's way out, kept in the bottom-left corner by GameQuit.
void quit_button(World& world) {
    SceneObject& quit = world.create_object("GameQuit");
    SceneObject& back = button(world, "QuitButton", "Back", 0.0f, 0.0f, quit, "GameQuitSet");
    back.get_component<engine::CanvasRect>()->size = {140.0f, 24.0f};
    quit.add_component<GameQuit>().btnObj = &back;
}

// Poses the demo doll's limbs by the state its animator plays (or fades to): standing,
// walking, running, jumping, dancing, reaching up, shaking its head, looking round and turning
// its back to the camera and round again. Each angle eases toward the state's pose, so a
// change of state blends as a cross-fade would.
class DollPose : public engine::Component {
    BULWARK_COMPONENT(DollPose)
public:
    engine::Ref<SceneObject> body;
    engine::Ref<SceneObject> head;
    engine::Ref<SceneObject> arm_l;
    engine::Ref<SceneObject> arm_r;
    engine::Ref<SceneObject> leg_l;
    engine::Ref<SceneObject> leg_r;
    float body_height = 0.95f;
    // The rotation states' turn, seconds.
    static constexpr float turn_time = 0.8f;

    void visit_refs(engine::RefVisitor& v) override {
        Component::visit_refs(v);
        v(body);
        v(head);
        v(arm_l);
        v(arm_r);
        v(leg_l);
        v(leg_r);
    }

protected:
    void update() override {
        const float dt = world().clock().delta_time();
        m_clock += dt;
        const std::string state = shown_state();
        if (state != m_state) {
            m_state = state;
            m_state_time = 0.0f;
        } else {
            m_state_time += dt;
        }
        const Pose goal = pose_for(state, m_state_time);
        m_pose = blend(m_pose, goal, std::min(1.0f, dt * 12.0f));
        apply(m_pose);
    }

private:
    struct Pose {
        float lift = 0.0f;  // body above its rest height
        Vec3 body;          // euler angles
        Vec3 head;
        Vec3 arm_l;
        Vec3 arm_r;
        float leg = 0.0f;  // forward swing of the left leg; the right is opposite
    };

    static Pose blend(const Pose& a, const Pose& b, float k) {
        const auto mix = [k](auto x, auto y) { return x + (y - x) * k; };
        return {mix(a.lift, b.lift),   mix(a.body, b.body),   mix(a.head, b.head),
                mix(a.arm_l, b.arm_l), mix(a.arm_r, b.arm_r), mix(a.leg, b.leg)};
    }

    std::string shown_state() const {
        const auto* animator = object().get_component<engine::Animator>();
        if (!animator) {
            return {};
        }
        return animator->is_in_transition() ? animator->next_state_name()
                                            : animator->current_state_name();
    }

    Pose pose_for(const std::string& state, float t) const {
        const float c = m_clock;
        Pose p;
        // Arms hang a little away from the body unless a state moves them.
        p.arm_l = {0.0f, 0.0f, -8.0f};
        p.arm_r = {0.0f, 0.0f, 8.0f};
        p.lift = 0.01f * std::sin(c * 2.0f);
        if (state == "Walk" || state == "Run") {
            const bool run = state == "Run";
            const float swing = std::sin(c * (run ? 10.0f : 5.0f));
            p.leg = (run ? 45.0f : 25.0f) * swing;
            p.arm_l.x = (run ? 40.0f : 20.0f) * swing;
            p.arm_r.x = -p.arm_l.x;
            p.body.x = run ? 12.0f : 3.0f;
            p.lift = (run ? 0.06f : 0.03f) * std::abs(swing);
        } else if (state == "Jump") {
            const float phase = std::fmod(t, 1.0f);
            if (phase < 0.2f) {
                p.lift = -0.12f * phase / 0.2f;
            } else if (phase < 0.8f) {
                p.lift = 0.45f * std::sin(3.14159265f * (phase - 0.2f) / 0.6f);
                p.arm_l.z = -70.0f;
                p.arm_r.z = 70.0f;
            } else {
                p.lift = -0.12f * (1.0f - (phase - 0.8f) / 0.2f);
            }
        } else if (state == "HipHop") {
            p.body.z = 10.0f * std::sin(c * 4.0f);
            p.lift = 0.05f * std::abs(std::sin(c * 4.0f));
            p.arm_l.x = p.arm_r.x = -70.0f + 30.0f * std::sin(c * 8.0f);
            p.head.z = -8.0f * std::sin(c * 4.0f);
        } else if (state == "ToStrokeUpward") {
            p.arm_r = {-165.0f + 20.0f * std::sin(c * 3.0f), 0.0f, 10.0f};
            p.arm_l.z = -25.0f;
        } else if (state == "WaggleHead") {
            p.head.z = 20.0f * std::sin(c * 6.0f);
        } else if (state == "LookRightAndLeft") {
            p.head.y = 50.0f * std::sin(c * 1.5f);
        } else if (state == "RotationF-B") {
            p.body.y = 180.0f * std::min(t / turn_time, 1.0f);
        } else if (state.rfind("RotationB-FTo", 0) == 0) {
            p.body.y = 180.0f * (1.0f - std::min(t / turn_time, 1.0f));
        }
        return p;
    }

    static void turn(const engine::Ref<SceneObject>& part, Vec3 angles) {
        if (SceneObject* o = part.get()) {
            o->transform().set_local_euler_angles(angles);
        }
    }

    void apply(const Pose& p) {
        if (SceneObject* b = body.get()) {
            b->transform().set_local_position({0.0f, body_height + p.lift, 0.0f});
        }
        turn(body, p.body);
        turn(head, p.head);
        turn(arm_l, p.arm_l);
        turn(arm_r, p.arm_r);
        turn(leg_l, {-p.leg, 0.0f, 0.0f});
        turn(leg_r, {p.leg, 0.0f, 0.0f});
    }

    std::string m_state;
    float m_state_time = 0.0f;
    float m_clock = 0.0f;
    Pose m_pose;
};

// The demo doll's moves, each a looping state, and the turn to its back; from its back every
// move begins with a turn to the front that then goes on into the move.
engine::AnimatorControllerPtr doll_states() {
    constexpr const char* moves[] = {
        "Jump",       "BaseWait",         "Walk",       "HipHop", "Run", "ToStrokeUpward",
        "WaggleHead", "LookRightAndLeft", "RotationF-B"};
    engine::AnimatorControllerBuilder b("doll");
    b.clip("move", 1.0f, engine::ClipWrap::loop)
        .clip("turn", DollPose::turn_time, engine::ClipWrap::once);
    for (const char* move : moves) {
        const std::string name = move;
        b.state(name, name == "RotationF-B" ? "turn" : "move");
        b.state(joined("RotationB-FTo", name), "turn");
    }
    for (const char* move : moves) {
        b.transition(joined("RotationB-FTo", move), move, 0.1f).exit_time(1.0f);
    }
    return b.default_state("BaseWait").build();
}

SceneObject& part(World& world, SceneObject& parent, const std::string& name, Vec3 at) {
    SceneObject& o = world.create_object(name, &parent);
    o.transform().set_local_position(at);
    return o;
}

void shape(World& world, SceneObject& parent, const engine::MeshPtr& mesh, engine::Color colour,
           Vec3 at, Vec3 size) {
    SceneObject& o = part(world, parent, joined(parent.name(), "Shape"), at);
    engine::add_plain_mesh(o, mesh, colour);
    o.transform().set_local_scale(size);
}

// A braid of the doll's hair hanging from the head: it swings with the doll's moves and the
// wind within angle limits, turns its twist back, and stretches and squashes with its spring.
void braid(World& world, SceneObject& head, SceneObject& centre, const char* name, float side,
           engine::Color colour) {
    SceneObject& root = part(world, head, joined(name, "Root"), {side, 0.08f, -0.04f});
    auto joints = hanging_joints(world, root, name, 8, 0.08f);
    joint_markers(world, joints, colour, 0.09f);
    Quiver& chain = head.add_component<Quiver>();
    for (SceneObject* j : joints) {
        chain.JointObj.push_back(j);
    }
    chain.Centroid = &centre;
    chain.CollisionRadiusAll = 0.04f;
    chain.CollRadiusSet();
    chain.FixX = chain.FixZ = true;
    chain.MaxRange = {70.0f, 0.0f, 70.0f};
    chain.MiniRange = {-70.0f, 0.0f, -70.0f};
    chain.TwistRestoreY = true;
    chain.TwistRestoreSpeed = 200.0f;
    chain.AddSpring = {0.3f, 0.3f, 0.3f};
    chain.MoveAndScaleOn = true;
    chain.MoveRange = {0.02f, 0.04f, 0.02f};
    chain.ScaleRange = {0.3f, 0.3f, 0.3f};
    chain.QVDataReset();
}

struct Doll {
    SceneObject* root;
    SceneObject* head;
    TargetLookSet* look;
};

// A doll of simple shapes, facing +z, with its animator, its pose and two braids.
Doll build_doll(World& world, SceneObject& look_target) {
    const engine::Color skin{0.96f, 0.8f, 0.66f, 1.0f};
    const engine::Color dress{0.85f, 0.3f, 0.4f, 1.0f};
    const engine::Color hair{0.45f, 0.25f, 0.12f, 1.0f};
    const engine::Color dark{0.15f, 0.12f, 0.15f, 1.0f};
    const auto sphere = engine::MeshFactory::sphere();
    const auto capsule = engine::MeshFactory::capsule();
    SceneObject& doll = world.create_object("Doll");
    doll.add_component<engine::Animator>(doll_states());
    SceneObject& body = part(world, doll, "Body", {0.0f, 0.95f, 0.0f});
    shape(world, body, capsule, dress, {0.0f, 0.3f, 0.0f}, {0.42f, 0.32f, 0.3f});
    shape(world, body, engine::MeshFactory::cylinder(), dress, {0.0f, 0.02f, 0.0f},
          {0.5f, 0.1f, 0.4f});
    SceneObject& head = part(world, body, "Head", {0.0f, 0.78f, 0.0f});
    shape(world, head, sphere, skin, {0.0f, 0.0f, 0.0f}, {0.36f, 0.36f, 0.36f});
    SceneObject& cap = part(world, head, "Hair", {0.0f, 0.06f, -0.04f});
    shape(world, cap, sphere, hair, {0.0f, 0.0f, 0.0f}, {0.39f, 0.32f, 0.37f});
    for (float side : {-0.07f, 0.07f}) {
        shape(world, part(world, head, "Eye", {side, 0.02f, 0.16f}), sphere, dark,
              {0.0f, 0.0f, 0.0f}, {0.05f, 0.06f, 0.04f});
    }
    SceneObject& front = part(world, head, "HeadFront", {0.0f, 0.0f, 0.5f});
    SceneObject* arms[2] = {};
    SceneObject* legs[2] = {};
    for (int k = 0; k < 2; ++k) {
        const float side = k == 0 ? -1.0f : 1.0f;
        arms[k] = &part(world, body, k == 0 ? "ArmL" : "ArmR", {0.25f * side, 0.52f, 0.0f});
        shape(world, *arms[k], capsule, dress, {0.0f, -0.2f, 0.0f}, {0.11f, 0.2f, 0.11f});
        shape(world, part(world, *arms[k], "Hand", {0.0f, -0.43f, 0.0f}), sphere, skin,
              {0.0f, 0.0f, 0.0f}, {0.1f, 0.1f, 0.1f});
        legs[k] = &part(world, body, k == 0 ? "LegL" : "LegR", {0.1f * side, 0.0f, 0.0f});
        shape(world, *legs[k], capsule, skin, {0.0f, -0.42f, 0.0f}, {0.12f, 0.4f, 0.12f});
        shape(world, part(world, *legs[k], "Shoe", {0.0f, -0.86f, 0.04f}), sphere, dark,
              {0.0f, 0.0f, 0.0f}, {0.13f, 0.08f, 0.2f});
    }
    auto& pose = doll.add_component<DollPose>();
    pose.body = &body;
    pose.head = &head;
    pose.arm_l = arms[0];
    pose.arm_r = arms[1];
    pose.leg_l = legs[0];
    pose.leg_r = legs[1];
    braid(world, head, body, "BraidL", -0.2f, hair);
    braid(world, head, body, "BraidR", 0.2f, hair);
    auto& look = doll.add_component<TargetLookSet>();
    look.RootObj = &doll;
    look.CenterObj = &head;
    look.CenterObjGol = &front;
    look.OperationObj = {&head};
    look.LookTargetObj = &look_target;
    look.LookRotSpeed = 0.05f;
    look.FixX = look.FixY = true;
    look.MaxRange = {30.0f, 60.0f, 0.0f};
    look.MiniRange = {-30.0f, -60.0f, 0.0f};
    look.Init();
    return {&doll, &head, &look};
}

// The demo: a doll with braids; buttons play its moves, switch the wind in its hair and
// choose what a drag in the scene does (move the camera or turn the doll); every few seconds
// it may look at the camera.
void build_swing(World& world) {
    camera(world, {0.0f, 1.35f, 3.3f}, {0.0f, 1.05f, 0.0f});
    SceneObject& cam = *world.find("Main Camera");
    SceneObject& ground = world.create_object("Ground");
    engine::add_plain_mesh(ground, engine::MeshFactory::cube(), {0.45f, 0.55f, 0.4f, 1.0f});
    ground.transform().set_position({0.0f, -0.05f, 0.0f});
    ground.transform().set_local_scale({6.0f, 0.1f, 6.0f});
    SceneObject& look_target = world.create_object("LookTarget");
    look_target.transform().set_position({0.0f, 1.75f, 1.5f});
    const Doll doll = build_doll(world, look_target);
    auto& drag = cam.add_component<CameraOperation>();
    drag.MiniPosition = {0.0f, 0.5f, 2.5f};
    drag.MaxPosition = {0.0f, 3.0f, 8.0f};
    drag.MouseSensibility = {2.0f, 2.0f};
    auto& turn = cam.add_component<RotationTest>();
    turn.TargetObj = doll.root;
    turn.TestObj = doll.root;
    SceneObject& events = world.create_object("DollEventSystem");
    auto& set = events.add_component<DemoDataSet>();
    set.DataComponent = {doll.head};
    set.EffectName = "SHEffect";
    SceneObject& controller = world.create_object("Demo");
    auto& demo = controller.add_component<DemoButtonSet>();
    demo.AnimatorObject = doll.root;
    demo.LookTarget = &look_target;
    demo.TLSObject = doll.look;
    demo.WindEffectVec = {0.02f, 0.0f, 0.01f};
    demo.WindPendulum = {0.3f, 0.3f, 0.3f};
    demo.WindEffectSp = 0.05f;
    SceneObject& info_root = world.create_object("CanvasInfo");
    SceneObject& info = world.create_object("info", &info_root);
    auto& info_rect = info.add_component<engine::CanvasRect>();
    info_rect.anchored_position = {0.0f, 320.0f};
    info_rect.size = {620.0f, 34.0f};
    info.add_component<engine::CanvasText>().text =
        "Object rotation by a click and drag in the scene";
    const struct {
        const char* command;
        const char* caption;
    } moves[] = {{"BaseWait", "Stand"},
                 {"Walk", "Walk"},
                 {"Run", "Run"},
                 {"Jump", "Jump"},
                 {"HipHop", "Dance"},
                 {"ToStrokeUpward", "Reach up"},
                 {"WaggleHead", "Shake head"},
                 {"LookRightAndLeft", "Look around"},
                 {"RotationF-B", "Turn round"}};
    float y = 270.0f;
    for (const auto& move : moves) {
        button(world, move.command, move.caption, -520.0f, y, controller, "AnimatorSet",
               std::string(move.command));
        y -= 48.0f;
    }
    button(world, "WindButton", "Wind on/off", 520.0f, 270.0f, controller, "AnimatorSet",
           std::string("WindEffect"));
    button(world, "CameraButton", "Drag: move camera", 520.0f, 222.0f, controller, "AnimatorSet",
           std::string("CamOperation"));
    button(world, "TurnButton", "Drag: turn doll", 520.0f, 174.0f, controller, "AnimatorSet",
           std::string("ObjOperation"));
    quit_button(world);
}

// Spheres for the chains to meet, owned by the object, with a shape drawn for each.
template <class Owner = QuiverColliderObj>
QuiverColliderObj& spheres_on(World& world, SceneObject& owner, std::vector<float> radii,
                              std::vector<Vec3> centres) {
    QuiverColliderObj& spheres = owner.add_component<Owner>();
    spheres.QVColliderNumber = static_cast<int>(radii.size());
    spheres.validate();
    spheres.QVCObject();
    spheres.Radius = std::move(radii);
    spheres.Center = std::move(centres);
    spheres.validate();
    const auto sphere = engine::MeshFactory::sphere();
    for (std::size_t k = 0; k < spheres.Radius.size(); ++k) {
        const float d = spheres.Radius[k] * 2.0f;
        marker(world, owner, sphere, {0.55f, 0.6f, 0.7f}, Vec3(d, d, d), spheres.Center[k]);
    }
    return spheres;
}

// Draws its object back to where it started, as a balloon on a string would be.
class Tether : public engine::Component {
    BULWARK_COMPONENT(Tether)
public:
    Vec3 home;
    float pull = 1.0f;  // share of the way back per second

protected:
    void on_start() override { home = transform().position(); }
    void update() override {
        const float k = std::min(1.0f, pull * world().clock().delta_time());
        const Vec3 at = transform().position();
        transform().set_position(at + (home - at) * k);
    }
};

// A braid swept to and fro by a turning root: it squashes where it presses on the head's two
// spheres, and pushes a tethered balloon away when it hits it.
void build_spheres(World& world) {
    camera(world, {0.0f, 1.4f, -4.0f}, {0.0f, 1.3f, 0.0f});
    SceneObject& root = world.create_object("Root");
    root.transform().set_position({0.0f, 2.0f, 0.0f});
    root.add_component<SwayDriver>();
    auto joints = hanging_joints(world, root, "Hair", 6, 0.25f);
    SceneObject& head = world.create_object("HeadSpheres");
    head.transform().set_position({0.2f, 1.2f, 0.0f});
    spheres_on(world, head, {0.3f, 0.2f}, {{0.0f, 0.0f, 0.0f}, {0.0f, -0.5f, 0.0f}});
    SceneObject& balloon = world.create_object("Balloon");
    balloon.transform().set_position({-0.42f, 1.1f, 0.0f});
    // The balloon's owner is the twin kind, which the chain's sphere search finds alike.
    auto& pushed = spheres_on<QuiverColliderObj_j>(world, balloon, {0.2f}, {Vec3::zero()});
    pushed.CollisionAction = true;
    balloon.add_component<Tether>();
    joint_markers(world, joints, {0.85f, 0.75f, 0.3f}, 0.1f);
    Quiver& chain = chain_on(root, joints);
    chain.ColliderRootObj = {&head, &balloon};
    chain.ColliderAutoSetOn = true;
    chain.PressureOn = true;
    chain.AddPressure = 1.0f;
    chain.MoveAndScaleOn = true;
    chain.ScaleRange = {0.6f, 0.6f, 0.6f};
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
        // The right arm is made of the twin kinds, which behave alike (its chain sets itself up
        // as it is made).
        const bool twin = c == 1;
        Quiver& chain = twin ? chain_on<Quiver_j>(base, joints) : chain_on(base, joints);
        chain.FixedTargetOn = true;
        chain.FixedTarget = {&target};
        chain.FixedJointNo = {4};
        chain.IKRangeOn = {true};
        chain.IKRange = 0.3f;
        chain.AddSpring = {0.5f, 0.5f, 0.5f};
        chain.ColliderRootObj = {&holder};
        chain.ColliderAutoSetOn = true;
        chain.QVDataReset();
        QuiverCatch& catcher =
            twin ? base.add_component<QuiverCatch_j>() : base.add_component<QuiverCatch>();
        catcher.QuiverObj = {&base};
        catcher.QVAutoSetOn = true;
        catcher.validate();
        MoveLPosSet& move =
            twin ? base.add_component<MoveLPosSet_j>() : base.add_component<MoveLPosSet>();
        move.JointObj.assign(joints.begin(), joints.end());
        move.QuiverObj = &chain;
        move.QVCatchObj = &catcher;
        move.MoveVec = {0.0f, -0.1f, 0.2f};
        move.MovePower = true;
        SceneObject& slider = world.create_object(joined("Slider", tag));
        slider.add_component<engine::CanvasRect>().size = {190.0f, 30.0f};
        slider.add_component<engine::CanvasSlider>().set_value(0.5f);
        place(slider, sides[c] * 300.0f, -220.0f);
        SceneObject& caption = world.create_object(joined("Slider", tag, "Caption"));
        caption.add_component<engine::CanvasRect>().size = {190.0f, 26.0f};
        caption.add_component<engine::CanvasText>().text = "Turn the holder";
        place(caption, sides[c] * 300.0f, -185.0f);
        button(world, joined("Extend", tag).c_str(),
               c == 0 ? "Reach: left arm" : "Reach: right arm", sides[c] * 300.0f, -265.0f,
               controller, "StartMLPSet", c == 1);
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
    button(world, "GravityButton", "Ball: gravity on/off", 0.0f, -265.0f, controller,
           "StopRigidbody");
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
    // The twin kind of the look rig, which behaves alike.
    TargetLookSet& look = body.add_component<TargetLookSet_j>();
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
