/*
 * Builds low-poly figures from cubes and spheres hung on unscaled pivots, and poses them in code
 * by the state their animator plays. add_figure assembles the hierarchy, adds a figure_pose and
 * fills its two material lists in the order for_each_part walks the parts; the flash relies on
 * that order staying the same. Each update finds the limbs if need be, settles the flash, follows
 * the state, and turns a freshly computed Pose into pivot turns and two heights. Poses are
 * absolute, so nothing drifts from frame to frame.
 */
#include "content/battle/model_parts.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/units/unit_base.h"
#include "engine/anim/animator.h"
#include "engine/math/quat.h"
#include "engine/math/scalar.h"
#include "engine/render/material.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace bulwark::content {
namespace {

using engine::Color;
using engine::Vec3;

// Heights above the feet. Parts under the body pivot, which sits at the hip, subtract kHip: the
// head goes at 1.8 - 0.95 = 0.85 in the body's space.
constexpr float kHip = 0.95f;
constexpr float kShoulder = 1.52f;
constexpr float kHeadAt = 1.8f;
// A death falls in 0.4 s; an attack clubs down 1.25 times a second, as its state lasts 0.8 s.
constexpr float kFallsPerSecond = 2.5f;
constexpr float kSwingsPerSecond = 1.25f;
constexpr float kFlashSeconds = 0.1f;
// How much the flash lightens each part: enough to see the hit, not so much that the colours
// of a zombie under fire are lost.
constexpr float kFlashBright = 0.3f;
// Counted from the start of the death state, not from the landing: the fall ends at 0.4 s, sinking
// starts at 1 s and, at 0.5 a second, reaches its full 0.8 at 2.6 s.
constexpr float kLieSeconds = 1.0f;
constexpr float kSinkPerSecond = 0.5f;
constexpr float kSinkDepth = 0.8f;
// The order gives the indices of m_parts and of turn(). The body must stay last, as find_parts
// takes its entry as the sign that all five were found.
constexpr const char* kPartNames[] = {"leg_l", "leg_r", "body/arm_l", "body/arm_r", "body"};

Color darker(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// A pivot draws nothing and keeps a scale of 1, so parts hung on it keep their own sizes and turn
// about the joint.
engine::SceneObject& pivot(engine::SceneObject& parent, const char* name, Vec3 at) {
    engine::SceneObject& p = parent.create_child(name);
    p.transform().set_local_position(at);
    return p;
}

engine::SceneObject& cube(engine::SceneObject& parent, const char* name, Color colour, Vec3 at,
                          Vec3 size) {
    return add_model(parent, name, engine::MeshFactory::cube(), colour, at, size);
}

void add_head(engine::SceneObject& body, const FigureLook& look) {
    using Headwear = FigureLook::Headwear;
    engine::SceneObject& head = pivot(body, "head", Vec3(0.0f, kHeadAt - kHip, 0.0f));
    cube(head, "face", look.skin, Vec3::zero(), Vec3(0.36f, 0.38f, 0.36f));
    const Color eye =
        look.zombie ? Color(1.0f, 0.15f, 0.1f, 1.0f) : Color(0.08f, 0.08f, 0.1f, 1.0f);
    // 0.18 is half the face's depth, so each eye is centred on the front surface and half of it
    // stands out.
    for (const float x : {-0.08f, 0.08f}) {
        cube(head, "eye", eye, Vec3(x, 0.04f, 0.18f), Vec3(0.07f, 0.06f, 0.03f));
    }
    const Color wear = look.headwear_colour;
    switch (look.headwear) {
        case Headwear::none:
            break;
        case Headwear::hair:
            cube(head, "hair", wear, Vec3(0.0f, 0.17f, -0.03f), Vec3(0.39f, 0.1f, 0.36f));
            break;
        case Headwear::long_hair:
            cube(head, "hair", wear, Vec3(0.0f, 0.17f, -0.02f), Vec3(0.4f, 0.1f, 0.38f));
            cube(head, "tail", wear, Vec3(0.0f, -0.08f, -0.2f), Vec3(0.34f, 0.42f, 0.08f));
            break;
        case Headwear::cap:
            cube(head, "cap", wear, Vec3(0.0f, 0.2f, 0.0f), Vec3(0.4f, 0.1f, 0.4f));
            cube(head, "peak", wear, Vec3(0.0f, 0.16f, 0.26f), Vec3(0.36f, 0.04f, 0.18f));
            break;
        case Headwear::helmet:
            cube(head, "helmet", wear, Vec3(0.0f, 0.16f, 0.0f), Vec3(0.44f, 0.16f, 0.44f));
            break;
        case Headwear::horns:
            for (const float x : {-0.15f, 0.15f}) {
                cube(head, "horn", wear, Vec3(x, 0.26f, 0.02f), Vec3(0.07f, 0.2f, 0.07f));
            }
            break;
    }
}

// The pivot is at the limb's top, so that it swings from the hip or shoulder.
void add_limb(engine::SceneObject& parent, const char* name, Vec3 at, Vec3 size, Color upper,
              Color lower) {
    engine::SceneObject& limb = pivot(parent, name, at);
    const float h = size.y;
    // The upper piece covers 0 to 0.6 of the length and the lower 0.56 to 1.0; the overlap hides
    // the seam. A leg of length kHip thus ends exactly at the feet.
    cube(limb, "upper", upper, Vec3(0.0f, -h * 0.3f, 0.0f), Vec3(size.x, h * 0.6f, size.z));
    cube(limb, "lower", lower, Vec3(0.0f, -h * 0.78f, 0.0f),
         Vec3(size.x * 0.9f, h * 0.44f, size.z * 0.9f));
}

// The rotation Quat::euler(degrees, 0, 0) gives, bit for bit, without its two turns of zero
// about y and z. Adding 0 makes the sine of a turn of -0 a +0, as that product does.
engine::Quat turn_about_x(float degrees) {
    const float half = degrees * engine::math::deg2rad * 0.5f;
    return {std::sin(half) + 0.0f, 0.0f, 0.0f, std::cos(half)};
}

// Every part of the object and its children, depth first in hierarchy order.
template <class F>
void for_each_part(engine::SceneObject& object, F&& visit) {
    if (auto* part = object.get_component<engine::MeshRenderer>()) {
        visit(*part);
    }
    for (engine::Transform* child : object.transform().children()) {
        for_each_part(child->object(), visit);
    }
}

}  // namespace

engine::SceneObject& add_model(engine::SceneObject& parent, const std::string& name,
                               engine::MeshPtr mesh, engine::Color colour, engine::Vec3 position,
                               engine::Vec3 scale) {
    engine::SceneObject& model = parent.create_child(name);
    // Position and scale go on the drawn child alone, so the parent and its other children are not
    // stretched.
    model.transform().set_local_position(position);
    model.transform().set_local_scale(scale);
    engine::add_plain_mesh(model, std::move(mesh), colour);
    return model;
}

void add_tracer(engine::SceneObject& shot, engine::Color colour, engine::Vec3 slug, float width) {
    auto& trail = shot.add_component<engine::TrailRenderer>();
    // The streak's length follows the shot's speed: at 50 units a second, 0.12 s leaves 6 units.
    trail.time = 0.12f;
    trail.start_width = width;
    trail.end_width = 0.0f;
    trail.min_vertex_distance = 0.05f;
    trail.color.set_keys({{colour, 0.0f}, {Color(1.0f, 1.0f, 0.9f, 1.0f), 1.0f}},
                         {{1.0f, 0.0f}, {0.0f, 1.0f}});
    // The slug is a child so that its scale does not touch the shot that carries the trail.
    engine::SceneObject& show = shot.create_child("show");
    show.transform().set_local_scale(slug);
    show.add_component<engine::MeshFilter>(engine::MeshFactory::cube());
    auto material = std::make_shared<engine::Material>("unlit");
    material->set_color(colour);
    show.add_component<engine::MeshRenderer>(material);
}

engine::MeshPtr spike_mesh() {
    // Built on the first call and shared by all callers, so a change to the returned mesh would
    // show on every spike.
    static const engine::MeshPtr mesh = [] {
        auto spike = std::make_shared<engine::Mesh>("spike");
        const Vec3 apex(0.0f, 1.0f, 0.0f);
        const Vec3 corners[] = {
            {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}, {-0.5f, 0.0f, 0.5f}};
        std::vector<Vec3> vertices;
        std::vector<Vec3> normals;
        std::vector<int> triangles;
        // Each side twice, once a way round, so that it shows whichever way faces are culled.
        for (int i = 0; i < 4; ++i) {
            const Vec3 a = corners[i];
            const Vec3 b = corners[(i + 1) % 4];
            const Vec3 n = Vec3::cross(b - a, apex - a).normalized();
            for (const float side : {1.0f, -1.0f}) {
                // Taken before the insertion, so it is the index of the new triangle's first
                // vertex. No vertex is shared: 4 sides, 2 ways round and 3 corners make 24, which
                // lets each side have its own flat normal. The base is left open.
                const int first = static_cast<int>(vertices.size());
                vertices.insert(vertices.end(),
                                {a, side > 0.0f ? apex : b, side > 0.0f ? b : apex});
                normals.insert(normals.end(), 3, n * side);
                triangles.insert(triangles.end(), {first, first + 1, first + 2});
            }
        }
        spike->set_vertices(std::move(vertices));
        spike->set_normals(std::move(normals));
        spike->set_triangles(std::move(triangles));
        spike->recalculate_bounds();
        return spike;
    }();
    return mesh;
}

engine::SceneObject& add_figure(engine::SceneObject& parent, const std::string& name,
                                const FigureLook& look, float feet) {
    engine::SceneObject& figure = pivot(parent, name.c_str(), Vec3(0.0f, feet, 0.0f));
    // Bulk widens the chest, the stance and the shoulders, but not the legs' thickness or any
    // height: 1.5 gives a chest of 0.84 instead of 0.56.
    const float width = 0.56f * look.bulk;
    const Color boots = darker(look.trousers, 0.55f);
    for (const auto& [leg, x] : {std::pair{"leg_l", -0.14f}, std::pair{"leg_r", 0.14f}}) {
        add_limb(figure, leg, Vec3(x * look.bulk, kHip, 0.0f), Vec3(0.22f, kHip, 0.24f),
                 look.trousers, boots);
    }
    engine::SceneObject& body = pivot(figure, "body", Vec3(0.0f, kHip, 0.0f));
    cube(body, "chest", look.shirt, Vec3(0.0f, 0.33f, 0.0f), Vec3(width, 0.66f, 0.32f));
    cube(body, "belt", darker(look.trousers, 0.7f), Vec3(0.0f, 0.04f, 0.0f),
         Vec3(width * 0.96f, 0.1f, 0.3f));
    if (look.belly) {
        add_model(body, "belly", engine::MeshFactory::sphere(), Color(0.95f, 0.4f, 0.1f, 1.0f),
                  Vec3(0.0f, 0.3f, 0.14f), Vec3(0.62f, 0.6f, 0.5f));
        cube(body, "fuse", Color(0.15f, 0.15f, 0.15f, 1.0f), Vec3(0.0f, 0.36f, 0.4f),
             Vec3(0.5f, 0.08f, 0.06f));
    }
    add_head(body, look);
    // Half the chest plus a little over half an arm: at bulk 1 that is 0.37, which leaves 0.01
    // between arm and chest.
    const float shoulder = width * 0.5f + 0.09f;
    for (const auto& [arm, side] : {std::pair{"arm_l", -1.0f}, std::pair{"arm_r", 1.0f}}) {
        add_limb(body, arm, Vec3(side * shoulder, kShoulder - kHip, 0.0f),
                 Vec3(0.16f * std::sqrt(look.bulk), 0.72f, 0.18f), look.shirt, look.skin);
    }
    // Added after the last part, because the walk below fixes the number and order of the
    // materials; a part put in later would shift those after it.
    auto& pose = figure.add_component<figure_pose>(look.zombie);
    // The parts' materials in walking order, shared by every copy of the figure: a flash ends
    // by handing them back without building any list.
    for_each_part(figure, [&pose](engine::MeshRenderer& part) {
        pose.m_materials.push_back(part.shared_material());
        // A copy, so that brightening it leaves the part's normal material as it was.
        auto lit = std::make_shared<engine::Material>(*part.shared_material());
        lit->set_float("_bright", kFlashBright);
        pose.m_flash_materials.push_back(std::move(lit));
    });
    return figure;
}

// Runs at the first update, not at construction, so that a copy finds its own limbs. While a limb
// is missing it returns false, no pose is applied, and the next update tries again.
bool figure_pose::find_parts() {
    if (m_parts[4]) {
        return true;
    }
    for (std::size_t i = 0; i < std::size(kPartNames); ++i) {
        engine::SceneObject* part = object().find_child(kPartNames[i]);
        if (!part) {
            return false;
        }
        m_parts[i] = &part->transform();
    }
    // Both heights must be read before the first pose, which moves the body and the figure; apply
    // works from them every frame.
    m_rest_y = m_parts[4]->local_position().y;
    m_feet = object().transform().local_position().y;
    // Looked up once, so a figure moved under another unit would go on following the first. Either
    // may be null: without an animator the figure idles, without a unit it does not flash.
    m_animator = object().get_component_in_parent<engine::Animator>();
    m_unit = object().get_component_in_parent<unit_base>();
    // Starting from the current hit points keeps damage taken earlier from causing a flash.
    m_last_hp = m_unit ? m_unit->m_cur_hp : 0;
    return true;
}

void figure_pose::show_flash(bool on) {
    const std::vector<engine::MaterialPtr>& looks = on ? m_flash_materials : m_materials;
    std::size_t next = 0;
    for_each_part(object(), [&](engine::MeshRenderer& part) {
        // Parts beyond the end of the list keep the material they have.
        if (next < looks.size()) {
            part.set_shared_material(looks[next]);
        }
        ++next;
    });
    m_flashing = on;
}

void figure_pose::flash_on_hit(float dt) {
    if (m_unit) {
        const int hp = m_unit->m_cur_hp;
        if (hp < m_last_hp) {
            // Each new hit restarts the time, so steady fire holds the flash on. This frame's dt
            // is taken off at once: with frames of 0.03 s the time left reads 0.07, 0.04, 0.01,
            // then the flash ends.
            m_flash_left = kFlashSeconds;
        }
        m_last_hp = hp;
    }
    m_flash_left -= dt;
    const bool on = m_flash_left > 0.0f;
    // The walk over the parts is done only when the flash starts or ends, not every frame.
    if (on != m_flashing) {
        show_flash(on);
    }
}

void figure_pose::update() {
    if (!find_parts()) {
        return;
    }
    const float dt = world().clock().delta_time();
    // This clock runs on through changes of state, so strides and breathing do not jump back when
    // the state changes.
    m_clock += dt;
    flash_on_hit(dt);
    const std::string_view state = m_animator ? m_animator->current_state_view() : "";
    // The pose keeps its own time in the state, from the frame the state was first seen.
    if (state != m_state) {
        // A state entered again under the same name is not noticed and its time runs on. With no
        // animator the name is empty, as m_state is at first, so the act stays Act::other.
        begin_state(state);
    } else {
        m_state_time += dt;
    }
    apply(pose_for(m_state_time));
}

void figure_pose::begin_state(std::string_view state) {
    m_state = state;
    m_state_time = 0.0f;
    const auto starts = [state](std::string_view prefix) { return state.starts_with(prefix); };
    // The first match wins, so the order matters: a name that starts with "Death" is a death even
    // if "Shoot" occurs later in it.
    m_act = starts("Death")                                 ? Act::death
            : starts("Z_Attack")                            ? Act::attack
            : state == "Zombie_Eating"                      ? Act::eating
            : state.find("Shoot") != std::string_view::npos ? Act::shoot
            : state == "Reload"                             ? Act::reload
                                                            : Act::other;
    m_runs = starts("Z_Run");
}

float figure_pose::speed() const {
    return m_animator ? m_animator->get_float("Speed_f") : 0.0f;
}

figure_pose::Pose figure_pose::pose_for(float time) const {
    Pose pose;
    switch (m_act) {
        case Act::death: {
            // A quick fall backwards that stays down while the body lies there.
            const float t = std::clamp(time * kFallsPerSecond, 0.0f, 1.0f);
            // Squaring t makes the fall gather speed: 22 degrees at 0.2 s, 88 at 0.4 s.
            pose.fall = 88.0f * t * t;
            // Once it has lain a moment the body sinks into the ground before it goes.
            pose.sink = std::clamp((time - kLieSeconds) * kSinkPerSecond, 0.0f, kSinkDepth);
            pose.arms_up = 150.0f * t;
            pose.leg = 12.0f * t;
            return pose;
        }
        case Act::attack: {
            // Both arms raised, then clubbed down on the target.
            const float t = std::fmod(time * kSwingsPerSecond, 1.0f);
            // The arms go from 60 degrees up to 160 at half time and back to 60, so one swing
            // joins the next without a jump.
            pose.arms_up = t < 0.5f ? 60.0f + 200.0f * t : 160.0f - 200.0f * (t - 0.5f);
            pose.lean = 15.0f * std::sin(t * 3.14159f);
            return pose;
        }
        case Act::eating:
            pose.lean = 35.0f;
            pose.arms_up = 45.0f + 20.0f * std::sin(m_clock * 9.0f);
            return pose;
        case Act::shoot:
            pose.arms_up = 85.0f;
            pose.lean = 3.0f * std::sin(m_clock * 6.2832f);
            // Shooting and reloading go on to the leg code below, so a figure can aim or reload
            // while it walks. Death, attack and eating have returned by now.
            break;
        case Act::reload:
            pose.arms_up = 40.0f + 25.0f * std::sin(m_clock * 6.2832f);
            break;
        case Act::other:
            break;
    }
    // A running zombie moves whatever its speed, so its speed is not even read.
    const bool moving = (m_zombie && m_runs) || speed() > 0.0f;
    if (moving) {
        const float stride = m_zombie ? 4.0f : 9.0f;
        const float swing = std::sin(m_clock * stride);
        pose.leg = 32.0f * swing;
        // The absolute value lifts the body twice in each full swing, once for each leg.
        pose.bob = 0.04f * std::abs(swing);
        // Raised arms hold still; free ones swing against the leg on their side.
        pose.arm = pose.arms_up > 0.0f ? 0.0f : -28.0f * swing;
        if (m_zombie) {
            pose.lean = 12.0f;
            // Walking holds a zombie's arms at 74 to 86 degrees at least, and a higher raise from
            // the act is kept.
            pose.arms_up = std::max(pose.arms_up, 80.0f + 6.0f * swing);
        }
    } else {
        pose.bob = 0.015f * std::sin(m_clock * 2.0f);
        pose.arm = 4.0f * std::sin(m_clock * 2.0f);
        if (m_zombie) {
            pose.arms_up = std::max(pose.arms_up, 70.0f);
        }
    }
    return pose;
}

void figure_pose::turn(int pivot, float degrees) {
    // The first call for each pivot gets past this test because NaN equals nothing, not even
    // itself.
    float& last = m_turns[pivot];
    if (degrees == last) {
        return;
    }
    last = degrees;
    engine::Transform& t = pivot < 5 ? *m_parts[pivot] : object().transform();
    // Replaces the whole local rotation, so a heading belongs on the figure's parent; set on the
    // figure it would be lost at the next write.
    t.set_local_rotation(turn_about_x(degrees));
}

void figure_pose::apply(const Pose& pose) {
    // A negative turn about x swings a hanging limb towards the figure's front (+z).
    turn(0, -pose.leg);
    turn(1, pose.leg);
    // Swing has opposite signs on the two arms, while the raise is subtracted from both. With
    // pose.leg at 32 and pose.arm at -28, the left leg goes forward and the left arm back.
    turn(2, -pose.arm - pose.arms_up);
    turn(3, pose.arm - pose.arms_up);
    engine::Transform& body = *m_parts[4];
    // Only the height is replaced; x and z keep whatever they were given.
    Vec3 at = body.local_position();
    at.y = m_rest_y + pose.bob;
    body.set_local_position(at);
    // The body stands up from its pivot where a limb hangs, so here a positive turn bends forward,
    // and the negative one below tips the figure onto its back.
    turn(4, pose.lean);
    turn(5, -pose.fall);
    engine::Transform& figure = object().transform();
    Vec3 feet = figure.local_position();
    feet.y = m_feet - pose.sink;
    figure.set_local_position(feet);
}

}  // namespace bulwark::content
