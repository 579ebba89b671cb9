/*
 * Builds a fixed scene that puts the renderer's features side by side. Registration only stores a
 * builder under the scene's name; when that builder runs it makes the lit field with its camera,
 * then a monitor fed by two further cameras, then the UI and canvas elements. These three parts
 * pass nothing to one another, and each makes its own objects in the world it is given. After that
 * the code here acts only through ViewTestOrbit, which moves the trail's object on every update.
 */
#include "content/scenes/view_test_scene.h"

#include <cmath>

#include "engine/canvas/canvas.h"
#include "engine/render/camera.h"
#include "engine/render/decal_painter.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_sprite.h"
#include "screens/widgets/ui_post_render.h"

namespace bulwark::content {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec3;
using engine::World;

// Returns the new object so that the caller can go on to scale it or change its material; the
// position is set here, while the scale stays as created.
SceneObject& shape(World& world, const char* name, engine::MeshPtr mesh, Vec3 at, Color color) {
    SceneObject& object = world.create_object(name);
    object.transform().set_position(at);
    object.add_component<engine::MeshFilter>(std::move(mesh));
    object.add_component<engine::MeshRenderer>().material().set_color(color);
    return object;
}

// A four-sided pyramid with a colour per corner.
engine::MeshPtr pyramid() {
    // The five corners are shared by all the faces, so the colours blend across each face instead
    // of meeting at hard edges. Corners 0 to 3 go round the base and 4 is the tip.
    auto mesh = std::make_shared<engine::Mesh>("pyramid");
    mesh->set_vertices({{-0.6f, 0.0f, -0.6f},
                        {0.6f, 0.0f, -0.6f},
                        {0.6f, 0.0f, 0.6f},
                        {-0.6f, 0.0f, 0.6f},
                        {0.0f, 1.2f, 0.0f}});
    // One colour per vertex, in the order of the vertices above; the last, white, is the tip's.
    mesh->set_colors({{1.0f, 0.2f, 0.2f, 1.0f},
                      {0.2f, 1.0f, 0.2f, 1.0f},
                      {0.2f, 0.2f, 1.0f, 1.0f},
                      {1.0f, 1.0f, 0.2f, 1.0f},
                      {1.0f, 1.0f, 1.0f, 1.0f}});
    // Four sides, then two triangles for the base. Each triple a, b, c is ordered so that (b - a)
    // x (c - a) points out of the solid: 0, 4, 1 gives (0, 0.72, -1.44), up and towards the
    // camera, and 0, 1, 2 gives straight down. A new face must keep this order, or it would face
    // inwards.
    mesh->set_triangles({0, 4, 1, 1, 4, 2, 2, 4, 3, 3, 4, 0, 0, 1, 2, 0, 2, 3});
    // The bounds come from the vertices, so this follows set_vertices.
    mesh->recalculate_bounds();
    return mesh;
}

// The main shapes stand in a row along x at z 0, seen from the camera at z -10; the pyramid is
// behind the row and the glass in front of it.
void battlefield(World& world) {
    SceneObject& camera = world.create_object("Main Camera");
    camera.set_tag(engine::Camera::main_tag);
    camera.transform().set_position({0.0f, 6.0f, -10.0f});
    camera.transform().look_at(Vec3(0.0f, 0.5f, 0.0f));
    camera.add_component<engine::Camera>();

    SceneObject& sun = world.create_object("Sun");
    // A directional light shines the same way everywhere, so the sun gets a rotation and no
    // position.
    sun.transform().set_rotation(engine::Quat::euler(50.0f, -30.0f, 0.0f));
    auto& light = sun.add_component<engine::Light>();
    light.type = engine::LightType::directional;
    light.intensity = 0.9f;

    // A warm point light between the cube and the sphere, and a cool spot light shining down
    // on the capsule and the cylinder.
    SceneObject& lamp = world.create_object("Lamp");
    lamp.transform().set_position({-2.0f, 1.6f, -1.2f});
    auto& point = lamp.add_component<engine::Light>();
    point.type = engine::LightType::point;
    point.color = {1.0f, 0.55f, 0.15f, 1.0f};
    point.intensity = 1.6f;
    point.range = 4.5f;
    SceneObject& beam = world.create_object("Beam");
    beam.transform().set_position({2.0f, 5.0f, -0.5f});
    // The aim point is about 5 units away, well within the range of 9, and midway between the
    // capsule at x 1 and the cylinder at x 3.
    beam.transform().look_at(Vec3(2.0f, 0.0f, 0.0f));
    auto& spot = beam.add_component<engine::Light>();
    spot.type = engine::LightType::spot;
    spot.color = {0.3f, 0.6f, 1.0f, 1.0f};
    spot.intensity = 1.8f;
    spot.range = 9.0f;
    spot.spot_angle = 60.0f;

    // Kept in a variable because the decal below is painted on this object.
    SceneObject& ground = shape(world, "Ground", engine::MeshFactory::plane(), {0.0f, 0.0f, 0.0f},
                                {0.36f, 0.45f, 0.3f, 1.0f});
    ground.transform().set_local_scale({2.0f, 1.0f, 2.0f});
    shape(world, "Cube", engine::MeshFactory::cube(), {-3.0f, 0.5f, 0.0f},
          {0.85f, 0.2f, 0.2f, 1.0f});
    shape(world, "Sphere", engine::MeshFactory::sphere(), {-1.0f, 0.5f, 0.0f},
          {0.2f, 0.4f, 0.9f, 1.0f});
    shape(world, "Capsule", engine::MeshFactory::capsule(), {1.0f, 1.0f, 0.0f},
          {0.95f, 0.8f, 0.2f, 1.0f});
    shape(world, "Cylinder", engine::MeshFactory::cylinder(), {3.0f, 1.0f, 0.0f},
          {0.6f, 0.3f, 0.8f, 1.0f});
    // White, so that the material adds no hue of its own to the corner colours.
    shape(world, "Pyramid", pyramid(), {0.0f, 0.0f, 3.0f}, Color::white());
    SceneObject& glass = shape(world, "Glass", engine::MeshFactory::cube(), {0.0f, 0.75f, -2.5f},
                               {0.6f, 0.9f, 1.0f, 0.45f});
    glass.transform().set_local_scale({4.0f, 1.5f, 0.2f});
    // A see-through surface has to be drawn after what lies behind it to blend with it. The box at
    // z -2.5 stands between the camera and the row of shapes, hence a render queue of its own.
    glass.get_component<engine::MeshRenderer>()->material().set_render_queue(3000);

    SceneObject& sparks = world.create_object("Sparks");
    sparks.transform().set_position({-2.0f, 0.2f, 2.0f});
    // A pitch of -90 degrees turns the object's forward axis straight up.
    sparks.transform().set_rotation(engine::Quat::euler(-90.0f, 0.0f, 0.0f));
    auto& particles = sparks.add_component<engine::ParticleSystem>();
    particles.start_color = {1.0f, 0.6f, 0.1f, 1.0f};
    particles.start_size = 0.35f;
    particles.start_speed = 2.5f;
    particles.start_lifetime = 1.5f;
    particles.emission_rate = 40.0f;
    particles.gravity_modifier = 0.3f;
    // Runs the system ahead by one full particle lifetime, so that the first picture already shows
    // the stream at its steady size: 40 a second for 1.5 seconds is about 60 particles.
    particles.simulate(1.5f);
    particles.play();

    SceneObject& runner = world.create_object("Runner");
    auto& orbit = runner.add_component<ViewTestOrbit>();
    orbit.centre = {0.0f, 1.8f, 1.0f};
    auto& trail = runner.add_component<engine::TrailRenderer>();
    // At a quarter turn a second on a radius of 2, one second of trail is a quarter of the circle,
    // about 3.1 units long.
    trail.time = 1.0f;
    trail.start_width = 0.3f;
    // The first list holds the colour keys, the second the alpha keys: the trail goes from cyan to
    // blue while it fades from opaque to nothing.
    trail.color.set_keys({{{0.2f, 1.0f, 1.0f, 1.0f}, 0.0f}, {{0.2f, 0.3f, 1.0f, 1.0f}, 1.0f}},
                         {{1.0f, 0.0f}, {0.0f, 1.0f}});

    // The painter is an optional service: in a world without one the scene is built without its
    // decal. The pitch of 90 degrees points the decal straight down at the ground.
    if (auto* decals = world.find_service<engine::DecalPainter>()) {
        decals->paint(nullptr, ground, {2.0f, 0.0f, -1.5f}, engine::Quat::euler(90.0f, 0.0f, 0.0f),
                      1.6f, 0.9f, engine::DecalSides::front_only);
    }
}

// The name serves twice, as the object's and as the sprite's to show. The position is relative to
// the parent, and the returned sprite lets the caller set depth, fill or alpha.
engine::UiSprite& sprite(World& world, SceneObject& parent, const char* name, engine::Vec2 at,
                         engine::Vec2 size, Color color) {
    SceneObject& object = world.create_object(name, &parent);
    object.transform().set_local_position({at.x, at.y, 0.0f});
    auto& s = object.add_component<engine::UiSprite>();
    s.set_size(size.x, size.y);
    s.set_color(color);
    s.set_sprite_name(name);
    return s;
}

void screens(World& world) {
    SceneObject& root = world.create_object("View UI Root");
    root.add_component<engine::UiRoot>().set_layout_size({1280.0f, 720.0f});
    SceneObject& bar = world.create_object("TopBar", &root);
    bar.transform().set_local_position({-360.0f, 300.0f, 0.0f});
    auto& panel = bar.add_component<engine::UiPanel>();
    panel.set_size(480.0f, 90.0f);
    // Limits what the bar's widgets show to x -240 to 240 and y -45 to 45 around the bar's origin.
    panel.set_clipping(true);
    sprite(world, bar, "Back", {0.0f, 0.0f}, {480.0f, 90.0f}, {0.1f, 0.12f, 0.2f, 0.85f});
    // Half of it lies outside the clipping panel and is not drawn.
    sprite(world, bar, "Badge", {240.0f, 30.0f}, {120.0f, 60.0f}, {0.9f, 0.3f, 0.5f, 1.0f})
        .set_depth(2);
    SceneObject& title = world.create_object("Title", &bar);
    title.transform().set_local_position({-40.0f, 15.0f, 0.0f});
    auto& label = title.add_component<engine::UiLabel>();
    label.set_text("Bulwark view test");
    label.set_font_size(30);
    label.set_size(380.0f, 40.0f);
    label.set_depth(3);
    auto& fill =
        sprite(world, bar, "Health", {-20.0f, -25.0f}, {400.0f, 18.0f}, {0.2f, 0.85f, 0.3f, 1.0f});
    // Shows 240 of the bar's 400 units.
    fill.set_fill_amount(0.6f);
    fill.set_pivot({0.0f, 0.5f});
    fill.set_depth(1);
    auto& grey =
        sprite(world, root, "Locked", {520.0f, 280.0f}, {120.0f, 120.0f}, {0.9f, 0.5f, 0.1f, 1.0f});
    // The sprite's own colour stays orange; this material value is what greys it.
    grey.set_material_float("_bw", 1.0f);
    // Overlaps the greyed sprite by 80 by 80 units, so that the half alpha shows against another
    // sprite as well as against the field.
    sprite(world, root, "Veil", {480.0f, 240.0f}, {120.0f, 120.0f}, {0.2f, 0.6f, 1.0f, 1.0f})
        .set_alpha(0.5f);

    // The canvas elements are created without a parent, apart from the UI root's tree. The button
    // and the slider are placed through a CanvasRect, 50 units apart.
    SceneObject& note = world.create_object("CanvasNote");
    note.add_component<engine::CanvasText>().text = "canvas text";
    SceneObject& button = world.create_object("CanvasButton");
    auto& rect = button.add_component<engine::CanvasRect>();
    rect.anchored_position = {500.0f, -300.0f};
    button.add_component<engine::CanvasButton>();
    SceneObject& slider = world.create_object("CanvasSlider");
    slider.add_component<engine::CanvasRect>().anchored_position = {500.0f, -250.0f};
    slider.add_component<engine::CanvasSlider>().set_value(0.3f);
}

// A monitor in the field: an overhead camera draws into a texture, a second camera's texture
// takes that picture through a green tint (the post render), and the monitor shows the result.
void monitor(World& world) {
    // The same 16:9 shape as the monitor's 2.56 by 1.44 scale below; change both together, or the
    // picture is stretched.
    constexpr int width = 256;
    constexpr int height = 144;
    SceneObject& overhead = world.create_object("MonitorEye");
    overhead.transform().set_position({0.0f, 6.0f, 0.0f});
    // Looking straight down, the usual up vector would be parallel to the view and fix no
    // rotation, so forward is given instead: +z is at the top of the picture.
    overhead.transform().look_at(Vec3::zero(), Vec3::forward());
    auto& eye = overhead.add_component<engine::Camera>();
    // Cameras draw in rising order of depth, so a low one has this picture ready for those that
    // use it.
    eye.depth = -2.0f;
    eye.clear_color = {0.05f, 0.1f, 0.05f, 1.0f};
    eye.target_texture = std::make_shared<engine::RenderTexture>(width, height);

    SceneObject& feed = world.create_object("MonitorFeed");
    add_tinted_feed(feed, eye, {0.55f, 1.0f, 0.6f, 1.0f});
    // add_tinted_feed must have run first: the camera is read from the feed object without a null
    // check.
    const auto& screen = *feed.get_component<engine::Camera>();

    SceneObject& panel =
        shape(world, "Monitor", engine::MeshFactory::quad(), {-3.2f, 2.4f, 2.0f}, Color::white());
    panel.transform().set_local_scale({2.56f, 1.44f, 1.0f});
    panel.transform().set_euler_angles({0.0f, -15.0f, 0.0f});
    auto& material = panel.get_component<engine::MeshRenderer>()->material();
    // Unlit, so that the sun and the lamps do not shade the picture a second time.
    material.set_shader("unlit");
    // The second camera's tinted texture, not the one the overhead camera draws into.
    material.set_main_texture(screen.target_texture);
}

void build_view_test(World& world) {
    battlefield(world);
    monitor(world);
    screens(world);
}

}  // namespace

// The place is worked out from the clock's time and not added up frame by frame, so uneven frames
// cause no drift. With the default speed and radius, at 1 second the angle is a quarter turn and
// the object is at centre + (0, 0, 2).
void ViewTestOrbit::update() {
    const float turn =
        static_cast<float>(world().clock().time()) * turns_per_second * 2.0f * 3.14159265f;
    transform().set_position(centre + Vec3(std::cos(turn), 0.0f, std::sin(turn)) * radius);
}

// The name must stay equal to the "view_test" written out in kGameScenes, since scenes are loaded
// by name.
void register_view_test_scene(World& world) {
    world.scenes().add(view_test_scene, build_view_test);
}

}  // namespace bulwark::content
