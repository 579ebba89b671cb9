/*
 * Builds two sample scenes in code: a beach with crabs that can be tapped, and a test bench for
 * the tool scripts. Registration stores a builder under a scene name, and the builder then fills
 * the world it is given. Each builder makes the camera and sun first, because later components
 * keep a pointer to that camera. After that, scenery and actors are assembled from primitive
 * shapes parented to plain root objects that hold the behaviour. Wiring is by object pointer, by
 * message name and in one place by object name, so creation order and names matter.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "content/samples/sample_scenes.h"
#include "content/samples/sample_shapes.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_event_binding.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_sprite.h"
#include "samples/crab/crab_controller.h"
#include "samples/crab/effect_test.h"
#include "samples/tools/tool_scripts.h"

namespace bulwark::content {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec3;
using engine::World;

// Sets up the view and the directional light together, so a scene calls this once. The position is
// set before look_at because the aim is worked out from where the camera stands. The component is
// returned so that callers can hand it to scripts or reach its object to add more.
engine::Camera& camera(World& world, Vec3 at, Vec3 look, Color clear) {
    SceneObject& cam = world.create_object("Main Camera");
    cam.set_tag(engine::Camera::main_tag);
    cam.transform().set_position(at);
    cam.transform().look_at(look);
    auto& c = cam.add_component<engine::Camera>();
    c.clear_color = clear;
    SceneObject& sun = world.create_object("Sun");
    sun.transform().set_rotation(engine::Quat::euler(55.0f, -35.0f, 0.0f));
    sun.add_component<engine::Light>().type = engine::LightType::directional;
    return c;
}

// The look of one kind of crab, shared by several crabs. The size multiplies every part offset,
// part scale and the collider radius, so one number resizes the whole animal in proportion.
struct CrabLook {
    CrabType type;
    Color shell;
    float size;
};

// A crab: a flat round body, two claws and eyes; a tap on it catches it.
void crab(World& world, const CrabLook& look, Vec3 at, int index) {
    // The root keeps its own scale untouched. Parts and collider are multiplied by the size
    // individually, so a part added without that factor would be out of proportion on small crabs.
    SceneObject& o = world.create_object("Crab" + std::to_string(index));
    o.transform().set_position(at);
    // Steps of 67 degrees keep the crabs from facing the same way: indices 0 to 6 give 0, 67, 134,
    // 201, 268, 335 and 402, the last being the same as 42.
    o.transform().set_rotation(engine::Quat::euler(0.0f, static_cast<float>(index) * 67.0f, 0.0f));
    const float s = look.size;
    const auto sphere = engine::MeshFactory::sphere();
    // A shell crab gets only a shell and a spiral, with no claws, eyes or legs. The other types
    // share one body plan and differ in colour and size.
    if (look.type == CrabType::shell) {
        shape(world, "Shell", sphere, look.shell, {0.0f, 0.25f * s, 0.0f}, {s, 0.6f * s, 1.2f * s},
              &o);
        shape(world, "Spiral", sphere, {0.95f, 0.9f, 0.8f}, {0.0f, 0.5f * s, -0.2f * s},
              {0.4f * s, 0.4f * s, 0.4f * s}, &o);
    } else {
        shape(world, "Body", sphere, look.shell, {0.0f, 0.2f * s, 0.0f}, {1.2f * s, 0.45f * s, s},
              &o);
        // The side factor mirrors each x offset, so one pass builds the left half and the other
        // the right.
        for (float side : {-1.0f, 1.0f}) {
            shape(world, "Claw", sphere, look.shell, {0.55f * side * s, 0.22f * s, 0.55f * s},
                  {0.35f * s, 0.25f * s, 0.45f * s}, &o);
            shape(world, "Eye", sphere, {0.1f, 0.1f, 0.1f},
                  {0.18f * side * s, 0.45f * s, 0.35f * s}, {0.12f * s, 0.12f * s, 0.12f * s}, &o);
            for (int leg = 0; leg < 3; ++leg) {
                // The legs run from front to back at z offsets 0.2, -0.02 and -0.24 times the
                // size, in a darker shade of the shell colour.
                shape(world, "Leg", engine::MeshFactory::cube(),
                      look.shell * Color{0.8f, 0.8f, 0.8f, 1.0f},
                      {0.62f * side * s, 0.08f * s, (0.2f - 0.22f * static_cast<float>(leg)) * s},
                      {0.35f * s, 0.06f * s, 0.06f * s}, &o);
            }
        }
    }
    o.add_component<engine::SphereCollider>(0.6f * s);
    auto& c = o.add_component<CrabController>();
    c.crabtype = look.type;
    c.move_speed = look.type == CrabType::small ? 1.4f : 0.8f;
    c.rotate_speed = 3.0f;
    c.range_min = -6.0f;
    c.range_max = 6.0f;
    c.distance_min = 1.5f;
    c.distance_max = 14.0f;
    // The index spreads this over 3, 4 and 5, so crabs created one after another do not share the
    // same interval.
    c.rest_interval = 3.0f + static_cast<float>(index % 3);
    c.rest_time = 1.5f;
    c.move_interval = 2.5f;
    c.dead_time = 180.0f;
    // The click is bound on the root, next to the collider, and names the root as its own target.
    // The controller there has to answer to "Catch"; the name is a plain string, so renaming the
    // method would not be caught when compiling.
    o.add_component<engine::UiEventBinding>().add(engine::UiEventKind::click, &o, "Catch");
}

void build_beach(World& world) {
    engine::Camera& cam =
        camera(world, {0.0f, 9.0f, -11.0f}, {0.0f, 0.0f, 1.0f}, {0.6f, 0.8f, 0.95f, 1.0f});
    SceneObject& sand = shape(world, "Sand", engine::MeshFactory::plane(), {0.93f, 0.84f, 0.6f},
                              Vec3::zero(), {3.0f, 1.0f, 2.0f});
    sand.add_component<engine::BoxCollider>(Vec3{10.0f, 0.02f, 10.0f});
    // The sea lies 0.02 below the sand, so the two planes are not at the same height where they
    // overlap, and the foam strip is laid near that edge.
    shape(world, "Sea", engine::MeshFactory::plane(), {0.15f, 0.45f, 0.7f}, {0.0f, -0.02f, 16.0f},
          {4.0f, 1.0f, 1.5f});
    shape(world, "Foam", engine::MeshFactory::cube(), {0.95f, 0.97f, 1.0f}, {0.0f, 0.0f, 9.6f},
          {30.0f, 0.03f, 0.5f});
    const Vec3 rocks[] = {{-7.0f, 0.3f, 5.0f}, {6.5f, 0.4f, 3.0f}, {-5.0f, 0.25f, -3.5f}};
    int n = 0;
    for (const Vec3& at : rocks) {
        shape(world, "Rock" + std::to_string(n++), engine::MeshFactory::sphere(),
              {0.5f, 0.48f, 0.45f}, at, {1.6f, 0.8f, 1.2f});
    }
    // A starfish that turns slowly on its rock.
    SceneObject& star = world.create_object("Starfish");
    // Same x and z as the second rock, so move both together. With a sphere of unit diameter that
    // rock's top is at 0.4 + 0.4 = 0.8, and the arms, 0.08 thick, rest just above it.
    star.transform().set_position({6.5f, 0.85f, 3.0f});
    for (int arm = 0; arm < 5; ++arm) {
        SceneObject& a = shape(world, "Arm", engine::MeshFactory::cube(), {0.95f, 0.45f, 0.3f},
                               Vec3::zero(), {0.18f, 0.08f, 0.7f}, &star);
        a.transform().set_local_rotation(
            engine::Quat::euler(0.0f, static_cast<float>(arm) * 72.0f, 0.0f));
        // The offset is turned by the arm's own rotation, so each arm points outward from the
        // centre. Five steps of 72 degrees close the circle. Without the turn all five would sit
        // at the same point and only cross each other.
        a.transform().set_local_position(a.transform().local_rotation() * Vec3(0.0f, 0.0f, 0.3f));
    }
    auto& spin = star.add_component<Rotate>();
    spin.axis = {0.0f, 1.0f, 0.0f};
    spin.rate = 25.0f;

    const CrabLook looks[] = {{CrabType::soldier, {0.85f, 0.25f, 0.15f}, 0.8f},
                              {CrabType::hairy, {0.55f, 0.35f, 0.2f}, 1.0f},
                              {CrabType::small, {0.95f, 0.55f, 0.2f}, 0.5f},
                              {CrabType::shell, {0.9f, 0.75f, 0.65f}, 0.7f}};
    const Vec3 spots[] = {{-3.0f, 0.0f, 2.0f},  {2.5f, 0.0f, 4.0f}, {4.0f, 0.0f, -1.5f},
                          {-1.5f, 0.0f, -2.5f}, {0.5f, 0.0f, 6.0f}, {-4.5f, 0.0f, 5.5f},
                          {3.0f, 0.0f, 1.0f}};
    // The counter is reused from the rocks and must restart at zero, since it picks the look, the
    // facing and the name of each crab.
    n = 0;
    for (const Vec3& at : spots) {
        // Looks repeat after four: the seven spots give soldier, hairy, small, shell, soldier,
        // hairy, small, so Crab3 is the only shell crab.
        crab(world, looks[static_cast<std::size_t>(n) % 4], at, n);
        ++n;
    }

    // Taps on the sand leave a splash of foam where they land.
    SceneObject& splash = world.create_object("Splash");
    shape(world, "Drop", engine::MeshFactory::sphere(), {0.97f, 0.98f, 1.0f}, {0.0f, 0.1f, 0.0f},
          {0.3f, 0.15f, 0.3f}, &splash);
    // Switched off once its drop is attached, so nothing shows at the origin when the scene opens.
    // The camera script is given this object as its effect.
    splash.set_active(false);
    cam.object().add_component<PlayEffect_onCamera>().Effect = &splash;

    SceneObject& effects = world.create_object("EffectTest");
    effects.add_component<effect_test>().m_cam = &cam;

    // A beachgoer who keeps an eye on the first crab.
    auto controller = engine::AnimatorControllerBuilder("watcher")
                          .clip("idle", 3.0f, engine::ClipWrap::loop)
                          .state("Idle", "idle")
                          .build();
    // The event sits at 1.5 in a looping clip of length 3, so it comes up halfway through each
    // pass. The animator and the script that answers it are on this same object.
    SceneObject& watcher = world.create_object("Watcher");
    watcher.transform().set_position({-6.0f, 0.0f, 0.5f});
    shape(world, "Body", engine::MeshFactory::capsule(), {0.3f, 0.6f, 0.55f}, {0.0f, 1.0f, 0.0f},
          {0.7f, 0.5f, 0.7f}, &watcher);
    shape(world, "Hat", engine::MeshFactory::cylinder(), {0.95f, 0.9f, 0.3f}, {0.0f, 1.55f, 0.0f},
          {0.9f, 0.05f, 0.9f}, &watcher);
    // The clip carries the air strike's event, which the look-at test answers in the log.
    watcher.add_component<engine::Animator>(controller)
        .add_event("idle", 1.5f, "StartBombing", "idle");
    // Looked up by name, so this has to run after the crab loop, and changing the crabs' naming
    // would break the link.
    watcher.add_component<test2>().m_lookat = world.find("Crab0");
}

// The tool scripts' bench: a road of tiles that recycle under a probe, time-scale keys, a pad
// of direction buttons, a drag item and the placeholders.
class TileScroll : public engine::Component {
    BULWARK_COMPONENT(TileScroll)
public:
    float speed = 12.0f;

protected:
    void update() override {
        for (engine::Transform* tile : transform().children()) {
            // Scaling by the frame time keeps the speed independent of frame rate: at 12 per
            // second a frame of 1/60 moves a tile 0.2. Every child of the road is shifted, so
            // anything that should stay put must not be parented to it. Tiles are only moved here,
            // not brought back to the far end.
            tile->translate({0.0f, 0.0f, -speed * world().clock().delta_time()});
        }
    }
};

// A pad button as wide as its caption needs (a letter taken as 0.6 of the font size wide, with
// a margin each side), at least 70.
SceneObject& pad_button(World& world, SceneObject& ui, SceneObject& pad, const char* name,
                        engine::Vec2 at) {
    constexpr int kFont = 22;
    const float width =
        std::max(70.0f, static_cast<float>(std::string_view(name).size()) * 0.6f * kFont + 16.0f);
    SceneObject& b = world.create_object(name, &ui);
    b.transform().set_local_position({at.x, at.y, 0.0f});
    auto& sprite = b.add_component<engine::UiSprite>();
    sprite.set_size(width, 50.0f);
    sprite.set_color({0.2f, 0.25f, 0.35f, 0.85f});
    sprite.set_depth(10);
    b.add_component<engine::UiCollider>();
    auto& binding = b.add_component<engine::UiEventBinding>();
    // Both messages go to the shared pad object and not to the button, so a single script there
    // handles the whole pad.
    binding.add(engine::UiEventKind::press, &pad, "press");
    binding.add(engine::UiEventKind::release, &pad, "release");
    SceneObject& caption = b.create_child("Label");
    auto& label = caption.add_component<engine::UiLabel>();
    label.set_text(name);
    label.set_font_size(kFont);
    label.set_size(width, 30.0f);
    // One step above the sprite's depth of 10, to keep the caption apart from its background in
    // the draw order.
    label.set_depth(11);
    return b;
}

void build_tools(World& world) {
    engine::Camera& cam =
        camera(world, {0.0f, 10.0f, -14.0f}, {0.0f, 0.0f, 10.0f}, {0.25f, 0.28f, 0.32f, 1.0f});
    SceneObject& road = world.create_object("Road");
    road.add_component<TileScroll>();
    auto& probe = world.create_object("Terrain").add_component<terrain>();
    probe.m_cam = &cam;
    for (int i = 0; i < 3; ++i) {
        // Each tile is 40 long and placed 40 after the last, so the centres at 0, 40 and 80 form a
        // road without gaps. Change the length and the spacing together. The alternating shades
        // make the movement visible.
        SceneObject& tile =
            shape(world, "Tile" + std::to_string(i), engine::MeshFactory::cube(),
                  i % 2 == 0 ? Color{0.35f, 0.36f, 0.4f} : Color{0.42f, 0.43f, 0.47f},
                  {0.0f, 0.0f, static_cast<float>(i) * 40.0f}, {8.0f, 0.2f, 40.0f}, &road);
        tile.add_component<engine::BoxCollider>();
        // The probe receives the tiles in order of rising z.
        probe.m_lists.emplace_back(&tile);
    }
    // The unit is not a child of the road, so it stays in place while the tiles pass. Its centre
    // at 0.6 puts the bottom of a unit cube at 0.1, exactly the top of a tile 0.2 thick.
    SceneObject& unit = shape(world, "Unit", engine::MeshFactory::cube(), {0.9f, 0.6f, 0.2f},
                              {0.0f, 0.6f, 2.0f}, {1.0f, 1.0f, 1.0f});
    probe.m_unit = &unit;
    world.create_object("TimeKeys").add_component<test1>();
    world.create_object("Shot").add_component<SceneScreenshot>();
    world.create_object("Protocol").add_component<protocall>();
    world.create_object("Sound").add_component<sound>();
    world.create_object("Tag").add_component<tag>().name = "bench";

    SceneObject& ui = world.create_object("ToolUI");
    ui.add_component<engine::UiRoot>().set_layout_size({1280.0f, 720.0f});
    // An event system already available in the world is reused, so a second one is not added
    // beside it.
    if (!world.find_service<engine::UiEventSystem>()) {
        ui.add_component<engine::UiEventSystem>();
    }
    SceneObject& pad = world.create_object("Pad");
    pad.add_component<move_ui>();
    // The name becomes both the object's name and its caption. Taking the layout's centre as
    // origin, the outermost buttons reach 580 + 35 = 615, inside the half width of 640.
    const struct {
        const char* name;
        engine::Vec2 at;
    } buttons[] = {{"front", {-500.0f, -150.0f}},   {"back", {-500.0f, -270.0f}},
                   {"left", {-580.0f, -210.0f}},    {"right", {-420.0f, -210.0f}},
                   {"+", {420.0f, -150.0f}},        {"-", {420.0f, -270.0f}},
                   {"left_rot", {340.0f, -210.0f}}, {"right_rot", {500.0f, -210.0f}},
                   {"up", {580.0f, -150.0f}},       {"down", {580.0f, -270.0f}}};
    for (const auto& b : buttons) {
        pad_button(world, ui, pad, b.name, b.at);
    }
    SceneObject& drag = world.create_object("DragItem", &ui);
    drag.transform().set_local_position({0.0f, -280.0f, 0.0f});
    auto& card = drag.add_component<engine::UiSprite>();
    card.set_size(90.0f, 60.0f);
    card.set_color({0.7f, 0.3f, 0.5f, 0.9f});
    card.set_depth(10);
    drag.add_component<engine::UiCollider>();
    drag.add_component<MyUIDragObject>();
}

}  // namespace

// Only the builders are handed over here; their objects are created when a builder is called.
void register_crab_scenes(World& world) {
    world.scenes().add("crab_beach", build_beach);
    world.scenes().add("tool_scripts", build_tools);
}

}  // namespace bulwark::content
