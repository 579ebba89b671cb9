/*
 * Builds the player's side of a battle: the placeable defences, the survivors, the line they
 * guard, the air strike and the pools. register_defence_content must run first; it stores a
 * builder per effect, fort and survivor in the world's templates, driven by two constant tables.
 * Those builders go through build_defence, which adds the shared tag, box, marker and edit HUD and
 * calls the row's fitter for the kind's component. build_defences then makes the objects of one
 * level and hands them to sys, which may be null. Templates meant for copying, such as shots and
 * flashes, hang inactive under their owner.
 */
#include "content/battle/defence_content.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "battle/defences/aircraft_bombing.h"
#include "battle/defences/creage_fort.h"
#include "battle/defences/fort_barriers.h"
#include "battle/defences/fort_base.h"
#include "battle/defences/fort_blast.h"
#include "battle/defences/fort_dici.h"
#include "battle/defences/fort_jiqiang.h"
#include "battle/defences/fort_tiaolei.h"
#include "battle/defences/game_bottom_line.h"
#include "battle/survivors/surviving_flamethrower.h"
#include "battle/survivors/surviving_rpg.h"
#include "battle/survivors/surviving_shooters.h"
#include "battle/survivors/surviving_unit.h"
#include "battle/weapons/bullet.h"
#include "content/battle/dressing_content.h"
#include "content/battle/effect_content.h"
#include "content/battle/fort_edit_hud.h"
#include "content/battle/model_parts.h"
#include "content/battle/timed_expiry.h"
#include "core/sys.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/world.h"

namespace bulwark::content {

namespace {

using engine::Color;
using engine::Vec3;

// The meaning of a part's y scale depends on its shape. The cylinder mesh is two units tall, so a
// scale of 0.6 gives a drum 1.2 high, while a cube's scale is its full height.
enum class Shape { cube, cylinder, sphere, capsule };

// A part of a defence: its material carries the brightness of the hit flash.
engine::SceneObject& add_part(engine::SceneObject& parent, const std::string& name, Shape shape,
                              Color colour, Vec3 position, Vec3 scale);

// Fits a kind's component, and what it needs beyond the shared parts, to its template.
using KindFitter = FortBase& (*)(engine::SceneObject& root, engine::World& world);

// How one kind of defence looks: the body's shape, colour, size and height of its centre,
// whether the defenders' bullets go through it, whether zombies walk onto it (its box is a
// trigger) rather than against it, and its kind.
struct DefenceLook {
    // Serves both as the template's name and as the key add_details compares, so a renamed row
    // loses its details without an error. The view does not own its text; the table uses literals,
    // which live as long as the program.
    std::string_view prefab;
    Shape shape;
    Color colour;
    // Scale of the main piece. None of the three may be zero, because add_fort_look divides by
    // them to undo the scale for the details.
    Vec3 size;
    // For a piece that stands on the ground this is half a cube's y size but the whole of a
    // cylinder's: the stone wall has 1.8 and 0.9, the drum 0.6 and 0.6.
    float height;
    bool penetrable;
    bool walk_on;
    // A plain function pointer, so that the rows can stay constexpr; a capturing lambda would not
    // fit here.
    KindFitter fit;
};

// A defence fills most of its 2 x 2 cell; placement centres the box at half its height.
constexpr Vec3 kCellBox{1.8f, 3.0f, 1.8f};
// Half the box's height, which puts its bottom on the ground and its top at 3. Change it together
// with kCellBox.
constexpr Vec3 kCellBoxCentre{0.0f, 1.5f, 0.0f};
// Multiplies red, green and blue of the damaged copy: a channel of 0.3 becomes 0.135.
constexpr float kDamagedShade = 0.45f;

// The defence line across the near end of the field, its segments in the order they blow up.
constexpr float kLineZ = -18.0f;
// Centred on x = 0, the line spans -12 to 12. Cut into six segments, it gives each of them a width
// of 4.
constexpr float kLineWidth = 24.0f;
constexpr float kLineHeight = 3.0f;
constexpr int kLineSegments = 6;
constexpr float kFlightSeconds = 3.0f;

// Bullets of the defenders, in units per second.
constexpr float kTurretBulletSpeed = 70.0f;
constexpr float kSurvivorBulletSpeed = 60.0f;
constexpr int kRocketSpeed = 14;
// The effects of the defences, in sys's effect list.
constexpr const char* kEffects[] = {"Explosion", "FatExplosionBlue", "AuraChargeRed",
                                    "AuraChargeBlue"};
// Registration and add_effects both put this before an effect's name, so that "effect/Explosion"
// is stored and looked up under one key. A name added to kEffects also needs its builder
// registered under this folder.
constexpr const char* kEffectFolder = "effect/";

// The switch has no default, which lets a compiler warn when a new shape has no case here. The
// cube breaks out to the last return, and so would a value outside the enum.
engine::MeshPtr mesh_of(Shape shape) {
    switch (shape) {
        case Shape::cylinder:
            return engine::MeshFactory::cylinder();
        case Shape::sphere:
            return engine::MeshFactory::sphere();
        case Shape::capsule:
            return engine::MeshFactory::capsule();
        case Shape::cube:
            break;
    }
    return engine::MeshFactory::cube();
}

// Setting the brightness to zero gives the hit flash a defined starting value to raise. The
// renderer is used unchecked, so this relies on add_model having put one on the object it returns.
engine::SceneObject& add_part(engine::SceneObject& parent, const std::string& name, Shape shape,
                              Color colour, Vec3 position, Vec3 scale) {
    engine::SceneObject& model = add_model(parent, name, mesh_of(shape), colour, position, scale);
    model.get_component<engine::MeshRenderer>()->material().set_float(FortBase::kBright, 0.0f);
    return model;
}

// Gives null when the world has no audio system, so a template can still be built without sound;
// the gun then just holds a null clip. The name comes without its folder: "shoot" loads
// "sound/shoot".
engine::ClipPtr sound(const engine::World& world, const char* name) {
    auto* audio = world.find_service<engine::AudioSystem>();
    return audio ? audio->load_clip(std::string("sound/") + name) : nullptr;
}

// ---- effects -----------------------------------------------------------------------------

// A burst or a glow of particles that removes itself after seconds (never when 0).
engine::ParticleSystem& add_particles(engine::SceneObject& root, Color colour, float size,
                                      float speed, float rate, float life, float seconds) {
    // Sets the values the effects share and returns the system, so that a caller can change the
    // rest, such as loop, duration or the cone's angle, which starts at 60 here. A caller that
    // passes 0 seconds must see to the removal itself or let the effect live with its owner.
    auto& particles = root.add_component<engine::ParticleSystem>();
    particles.start_color = colour;
    particles.start_size = size;
    particles.start_speed = speed;
    particles.emission_rate = rate;
    particles.start_lifetime = life;
    particles.shape_angle = 60.0f;
    if (seconds > 0.0f) {
        root.add_component<timed_expiry>(seconds);
    }
    return particles;
}

// The drum's blast: a short burst of fire that removes itself.
void build_fire_blast(engine::SceneObject& root) {
    // Emitting 200 a second for 0.3 seconds gives about 60 particles. The last one is born at 0.3
    // and lives 0.6, so all are gone by 0.9, before the object expires at 1.2. Lengthen the expiry
    // along with the duration or the lifetime, or the fire is cut off.
    auto& fire = add_particles(root, {1.0f, 0.5f, 0.1f, 1.0f}, 1.0f, 7.0f, 200.0f, 0.6f, 1.2f);
    fire.loop = false;
    fire.duration = 0.3f;
    fire.gravity_modifier = 0.4f;
    root.transform().set_euler_angles(Vec3(-90.0f, 0.0f, 0.0f));
    add_explosion_light(root, 1.2f);
    add_blast_flash(root, 3.0f, 0.15f);
}

// The tank's blast: a cloud of frost; the tank removes it.
void build_frost_blast(engine::SceneObject& root) {
    // The 0 at the end means no expiry is added. Emission stops after 0.5 seconds and the last
    // frost fades at about 1.7, but the object stays until its owner removes it.
    auto& frost = add_particles(root, {0.6f, 0.85f, 1.0f, 1.0f}, 1.4f, 4.0f, 160.0f, 1.2f, 0.0f);
    frost.loop = false;
    frost.duration = 0.5f;
    root.transform().set_euler_angles(Vec3(-90.0f, 0.0f, 0.0f));
}

// The glow over the ground where a drum burns or a tank freezes; its defence removes it.
void build_aura(engine::SceneObject& root, Color colour) {
    // At 40 a second and one second of life, about 40 particles are alive at once. The wide angle
    // spreads them out sideways, and the negative gravity makes them drift up instead of falling.
    auto& glow = add_particles(root, colour, 0.7f, 1.2f, 40.0f, 1.0f, 0.0f);
    glow.shape_angle = 85.0f;
    glow.gravity_modifier = -0.2f;
    root.transform().set_euler_angles(Vec3(-90.0f, 0.0f, 0.0f));
    add_model(root, "ring", engine::MeshFactory::cylinder(),
              Color(colour.r, colour.g, colour.b, 0.35f), Vec3::zero(), Vec3(6.0f, 0.02f, 6.0f));
}

// A muzzle flash: a few bright sparks that last a moment. The original stays hidden; each
// shot shows a copy.
engine::SceneObject& add_flash(engine::SceneObject& parent, Vec3 position, Color colour) {
    // Emitting 120 a second for 0.05 seconds gives about 6 sparks, and the last dies at 0.15, just
    // when the expiry falls due. The template carries that expiry too, so it has to stay inactive:
    // shown itself, it would be removed and leave the gun without a flash to copy.
    engine::SceneObject& flash = parent.create_child("fire_effect");
    flash.transform().set_local_position(position);
    auto& sparks = add_particles(flash, colour, 0.35f, 3.0f, 120.0f, 0.1f, 0.15f);
    sparks.loop = false;
    sparks.duration = 0.05f;
    sparks.shape_angle = 20.0f;
    add_gun_light(flash);
    flash.set_active(false);
    return flash;
}

// A defenders' bullet template, kept inactive under its owner: its model says whose it is.
engine::SceneObject& add_shot(engine::SceneObject& owner, const char* name, float speed,
                              Color colour, Vec3 size, bool penetration) {
    // The tag names what the bullet is meant to hit. The tracer's width follows the thicker side
    // of the model: a turret round of 0.06 gets 0.072. Hiding comes last, so the template itself
    // never flies; whoever copies it has to activate the copy.
    engine::SceneObject& shot = owner.create_child(name);
    auto& flight = shot.add_component<bullet>();
    flight.m_tag = "enemy";
    flight.m_speed = speed;
    flight.m_penetration = penetration;
    add_tracer(shot, colour, size, std::max(size.x, size.y) * 1.2f);
    shot.set_active(false);
    return shot;
}

// An empty object that marks a place and direction. It is a child, so it moves and turns with its
// parent.
engine::SceneObject& add_muzzle(engine::SceneObject& parent, Vec3 position) {
    engine::SceneObject& muzzle = parent.create_child("muzzle");
    muzzle.transform().set_local_position(position);
    return muzzle;
}

// ---- the forts -----------------------------------------------------------------------------

FortBase& fit_turret(engine::SceneObject& root, engine::World& world) {
    // The muzzle, flash, round and case hang from the root and not from the head, whose uneven
    // scale would otherwise stretch them and shift their positions.
    auto& turret = root.add_component<FortJiQiang>();
    engine::SceneObject& head = add_part(root, "head", Shape::cube, {0.2f, 0.22f, 0.25f, 1.0f},
                                         {0.0f, 1.35f, 0.0f}, {0.7f, 0.45f, 0.8f});
    // A child of the head, so its numbers are in the head's scaled space. Its centre lies at 0.9 x
    // 0.8 = 0.72 ahead, and its half length of 0.9 also becomes 0.72, which puts the tip at 1.44
    // from the root's axis. The muzzle at 1.7 stands just ahead of it.
    add_part(head, "barrel", Shape::cylinder, {0.1f, 0.1f, 0.1f, 1.0f}, {0.0f, 0.0f, 0.9f},
             {0.25f, 0.9f, 0.25f})
        .transform()
        .set_local_euler_angles(Vec3(90.0f, 0.0f, 0.0f));
    turret.m_gun_fire_root = &add_muzzle(root, {0.0f, 1.35f, 1.7f});
    turret.m_gun_fire_effect = &add_flash(root, {0.0f, 1.35f, 1.7f}, {1.0f, 0.85f, 0.3f, 1.0f});
    turret.m_bullet = &add_shot(root, "turret_round", kTurretBulletSpeed, {1.0f, 0.8f, 0.2f, 1.0f},
                                {0.06f, 0.06f, 0.5f}, false);
    // The case is a template like the round. Its copies vanish after 0.4 seconds, and since the
    // original has the same timer, it must stay hidden as well.
    engine::SceneObject& spent = add_part(root, "case", Shape::cube, {0.8f, 0.6f, 0.2f, 1.0f},
                                          {0.35f, 1.35f, 0.2f}, {0.05f, 0.05f, 0.1f});
    spent.add_component<timed_expiry>(0.4f);
    spent.set_active(false);
    turret.m_bullet_case = &spent;
    turret.m_rand = engine::Vec2(3.0f, 0.0f);
    turret.m_shoot_audio = sound(world, "shoot");
    return turret;
}

// Its steel points are part of the intact model (build_fort).
FortBase& fit_spikes(engine::SceneObject& root, engine::World&) {
    auto& spikes = root.add_component<FortDiCi>();
    return spikes;
}

// The blast's template is looked up when a mine is built, not when the mine is registered, so the
// two registrations may come in either order, as long as both precede the first mine.
FortBase& fit_mine(engine::SceneObject& root, engine::World& world) {
    auto& mine = root.add_component<FortTiaolei>();
    mine.m_explosion = world.templates().get("effect/zombie_blast");
    mine.m_tag = "enemy";
    // The trip beam runs between the tops of the two posts.
    engine::SceneObject& left = root.create_child("beam_left");
    // The beam's ends must match the posts that add_details puts at x = -0.85 and 0.85. Those are
    // 0.4 high, so 0.32 lies a little below their tops.
    left.transform().set_local_position(Vec3(-0.85f, 0.32f, 0.0f));
    engine::SceneObject& right = root.create_child("beam_right");
    right.transform().set_local_position(Vec3(0.85f, 0.32f, 0.0f));
    add_beam(root, left, right, Color(1.0f, 0.15f, 0.1f, 0.85f), 0.035f);
    return mine;
}

// Nothing is wired up here. The blast still needs the body it hides, and build_fort supplies that
// after the models' parent exists and this component has been added.
FortBase& fit_drum(engine::SceneObject& root, engine::World&) {
    return root.add_component<FortYouTong>();
}

// Like the drum, it gets its body from build_fort afterwards.
FortBase& fit_tank(engine::SceneObject& root, engine::World&) {
    return root.add_component<FortYeDanGuan>();
}

// One template serves the three barriers, which differ in their component and look but need no
// extra parts. Each instantiation is an ordinary function, so its address fits the table's
// pointer.
template <class Barrier>
FortBase& fit_barrier(engine::SceneObject& root, engine::World&) {
    return root.add_component<Barrier>();
}

// The registered builders keep references to these rows, so the table must have static storage. A
// new kind needs a row here, a fitter, and a branch in add_details if its main piece alone is too
// plain. The spikes and the mine are the two that zombies walk onto; the three barriers are the
// ones that stop the defenders' bullets.
constexpr DefenceLook kFortLooks[] = {
    {.prefab = "FortJiQiang",
     .shape = Shape::cylinder,
     .colour = {0.3f, 0.32f, 0.35f, 1.0f},
     .size = {1.2f, 0.55f, 1.2f},
     .height = 0.55f,
     .penetrable = true,
     .walk_on = false,
     .fit = fit_turret},
    {.prefab = "FortDiCi",
     .shape = Shape::cube,
     .colour = {0.42f, 0.3f, 0.18f, 1.0f},
     .size = {1.8f, 0.2f, 1.8f},
     .height = 0.1f,
     .penetrable = true,
     .walk_on = true,
     .fit = fit_spikes},
    {.prefab = "FortYouTong",
     .shape = Shape::cylinder,
     .colour = {0.8f, 0.2f, 0.12f, 1.0f},
     .size = {0.9f, 0.6f, 0.9f},
     .height = 0.6f,
     .penetrable = true,
     .walk_on = false,
     .fit = fit_drum},
    {.prefab = "FortTiaolei",
     .shape = Shape::cylinder,
     .colour = {0.35f, 0.38f, 0.22f, 1.0f},
     .size = {0.7f, 0.08f, 0.7f},
     .height = 0.1f,
     .penetrable = true,
     .walk_on = true,
     .fit = fit_mine},
    {.prefab = "FortYeDanGuan",
     .shape = Shape::cylinder,
     .colour = {0.3f, 0.55f, 0.9f, 1.0f},
     .size = {0.9f, 0.65f, 0.9f},
     .height = 0.7f,
     .penetrable = true,
     .walk_on = false,
     .fit = fit_tank},
    {.prefab = "FortMuZhaLan",
     .shape = Shape::cube,
     .colour = {0.45f, 0.3f, 0.15f, 1.0f},
     .size = {1.9f, 0.16f, 0.3f},
     .height = 0.08f,
     .penetrable = false,
     .walk_on = false,
     .fit = fit_barrier<FortMuZhaLan>},
    {.prefab = "FortTieZhaLan",
     .shape = Shape::cube,
     .colour = {0.3f, 0.32f, 0.36f, 1.0f},
     .size = {1.9f, 0.12f, 0.25f},
     .height = 0.06f,
     .penetrable = false,
     .walk_on = false,
     .fit = fit_barrier<FortTieZhaLan>},
    {.prefab = "FortShiQiang",
     .shape = Shape::cube,
     .colour = {0.5f, 0.5f, 0.48f, 1.0f},
     .size = {1.9f, 1.8f, 0.8f},
     .height = 0.9f,
     .penetrable = false,
     .walk_on = false,
     .fit = fit_barrier<FortShiQiang>},
};

// The placement marker on the ground, shown while the object is being placed.
void add_plane(engine::SceneObject& root) {
    // Lies a centimetre above the ground, so that its underside just touches it. It is 1.9 wide in
    // a cell of 2, which leaves a thin gap between the markers of neighbouring cells.
    engine::SceneObject& plane = add_part(root, "Plane", Shape::cube, {0.2f, 0.9f, 0.3f, 0.5f},
                                          {0.0f, 0.01f, 0.0f}, {1.9f, 0.02f, 1.9f});
    plane.set_active(false);
}

// Tagged "fort" on the default layer, so that zombies attack it and bullets meet it. What
// zombies walk onto has a trigger box, which their bodies enter.
template <class Fit>
FortBase& build_defence(engine::SceneObject& root, bool penetrable, bool walk_on,
                        engine::World& world, Fit fit) {
    // The fitter has to add a component derived from FortBase and return it, as the lines after it
    // write to that component. Fit is a template parameter so that both the forts' function
    // pointers and the capturing lambda of build_survivor can be passed.
    root.set_tag("fort");
    // The box is the same for all kinds, whatever the model's size: spikes 0.2 high still fill a
    // box 3 high. As a trigger it lets a body enter it; otherwise the body is stopped at its
    // sides.
    root.add_component<engine::BoxCollider>(kCellBox, kCellBoxCentre).set_trigger(walk_on);
    FortBase& base = fit(root, world);
    base.fort_IsPenetrate = penetrable;
    add_plane(root);
    root.add_component<fort_edit_hud>();
    return base;
}

// Alpha is left alone, so a darkened part stays as opaque as it was. A shade of 1 changes nothing.
Color shaded(Color c, float shade) {
    return {c.r * shade, c.g * shade, c.b * shade, c.a};
}

// The details that make each defence what it is, around its main piece. Positions are in the
// defence's cell, the ground at height 0; shade darkens every colour (the damaged copy).
void add_details(engine::SceneObject& model, std::string_view prefab, float shade) {
    // The colour is darkened here, once for all details, so the branches below give the colours of
    // the intact model and need not know which copy they are building.
    const auto part = [&model, shade](const char* name, Shape shape, Color colour, Vec3 at,
                                      Vec3 size) -> engine::SceneObject& {
        return add_part(model, name, shape, shaded(colour, shade), at, size);
    };
    // The spike mesh is not one of the shapes, so this goes straight to add_model and has to set
    // the starting brightness that add_part otherwise sets.
    const auto point = [&model, shade](const char* name, Color colour, Vec3 at, Vec3 size) {
        engine::SceneObject& tip =
            add_model(model, name, spike_mesh(), shaded(colour, shade), at, size);
        tip.get_component<engine::MeshRenderer>()->material().set_float(FortBase::kBright, 0.0f);
    };
    const Color steel(0.78f, 0.8f, 0.85f, 1.0f);
    const Color iron(0.22f, 0.24f, 0.28f, 1.0f);
    const Color wood(0.55f, 0.36f, 0.18f, 1.0f);
    if (prefab == "FortJiQiang") {
        // Sandbags around the turret's foot.
        for (int i = 0; i < 8; ++i) {
            // An eighth of a turn in radians, so the eight bags close a ring of radius 0.85 around
            // the foot.
            const float a = static_cast<float>(i) * 0.785f;
            part("sandbag", Shape::sphere, {0.62f, 0.55f, 0.38f, 1.0f},
                 {0.85f * std::cos(a), 0.18f, 0.85f * std::sin(a)}, {0.55f, 0.35f, 0.45f});
        }
    } else if (prefab == "FortDiCi") {
        for (int i = 0; i < 9; ++i) {
            // The remainder picks the column and the whole-number division the row of a 3 x 3 grid
            // with steps of 0.6. For i = 5 that is column 2 and row 1, so x = 0.6 and z = 0.
            const float x = -0.6f + 0.6f * static_cast<float>(i % 3);
            const float z = -0.6f + 0.6f * static_cast<float>(i / 3);
            point("spike", steel, {x, 0.18f, z}, {0.22f, 0.7f, 0.22f});
        }
    } else if (prefab == "FortYouTong") {
        for (const float y : {0.3f, 0.9f}) {
            part("band", Shape::cylinder, {0.45f, 0.25f, 0.05f, 1.0f}, {0.0f, y, 0.0f},
                 {0.95f, 0.05f, 0.95f});
        }
        // The drum's top is at 1.2: its centre at 0.6 plus a half height of 0.6. The lid, with a
        // half height of 0.02, is centred at 1.21 and so sticks out slightly instead of lying
        // level with the top.
        part("lid", Shape::cylinder, {0.3f, 0.3f, 0.3f, 1.0f}, {0.0f, 1.21f, 0.0f},
             {0.8f, 0.02f, 0.8f});
        part("cap", Shape::cylinder, {0.9f, 0.8f, 0.1f, 1.0f}, {0.22f, 1.24f, 0.1f},
             {0.15f, 0.04f, 0.15f});
        // A smaller drum beside the main one. Its centre height equals its half height of 0.45, so
        // it too stands on the ground.
        part("drum_2", Shape::cylinder, {0.75f, 0.15f, 0.1f, 1.0f}, {0.65f, 0.45f, -0.55f},
             {0.6f, 0.45f, 0.6f});
        // On the side of lower z, towards the camera, which looks up the field from there. The
        // drum's radius is 0.45, so the plate sits half sunk in its surface.
        part("mark", Shape::cube, {1.0f, 0.85f, 0.1f, 1.0f}, {0.0f, 0.6f, -0.45f},
             {0.3f, 0.3f, 0.02f});
    } else if (prefab == "FortTiaolei") {
        part("light", Shape::sphere, {1.0f, 0.1f, 0.05f, 1.0f}, {0.0f, 0.25f, 0.0f},
             {0.16f, 0.16f, 0.16f});
        for (const float x : {-0.85f, 0.85f}) {
            part("post", Shape::cube, iron, {x, 0.2f, 0.0f}, {0.08f, 0.4f, 0.08f});
        }
    } else if (prefab == "FortYeDanGuan") {
        part("dome", Shape::sphere, {0.8f, 0.92f, 1.0f, 1.0f}, {0.0f, 1.4f, 0.0f},
             {0.8f, 0.5f, 0.8f});
        // The pieces stack upwards: the valve's half height of 0.12 takes it from 1.58 to 1.82,
        // and the wheel's underside at 1.82 rests on it.
        part("valve", Shape::cylinder, steel, {0.0f, 1.7f, 0.0f}, {0.18f, 0.12f, 0.18f});
        part("wheel", Shape::cylinder, {0.85f, 0.15f, 0.1f, 1.0f}, {0.0f, 1.85f, 0.0f},
             {0.35f, 0.03f, 0.35f});
        for (const float y : {0.4f, 1.0f}) {
            part("frost", Shape::cylinder, {0.95f, 0.98f, 1.0f, 1.0f}, {0.0f, y, 0.0f},
                 {0.95f, 0.06f, 0.95f});
        }
        // Its top at 0.1 reaches into the tank, whose underside is at 0.05, so no gap shows
        // between them.
        part("stand", Shape::cube, iron, {0.0f, 0.05f, 0.0f}, {1.2f, 0.1f, 1.2f});
    } else if (prefab == "FortMuZhaLan" || prefab == "FortTieZhaLan") {
        // Both fences share one layout and differ in count, height, thickness and shape. Since a
        // cylinder's y scale is half its height and a cube's the whole, the sizes below have to
        // ask which one is being built.
        const bool metal = prefab == "FortTieZhaLan";
        const Color post = metal ? iron : wood;
        const int posts = metal ? 9 : 6;
        const float height = metal ? 1.4f : 1.2f;
        for (int i = 0; i < posts; ++i) {
            // Spreads the posts evenly from -0.85 to 0.85. The six wooden ones stand 0.34 apart,
            // so i = 2 gives -0.17; the nine iron ones stand 0.2125 apart. The division needs at
            // least two posts.
            const float x = -0.85f + 1.7f * static_cast<float>(i) / static_cast<float>(posts - 1);
            const float w = metal ? 0.06f : 0.26f;
            // An iron post 1.4 high gets a y scale of 0.7 and a wooden one 1.2 high gets 1.2, for
            // the reason given above; both are centred at half their height and so reach the
            // ground.
            part("post", metal ? Shape::cylinder : Shape::cube, post, {x, height * 0.5f, 0.0f},
                 {w, metal ? height * 0.5f : height, metal ? w : 0.12f});
            // The points start at the posts' tops and are 1.6 times as wide, so they overhang a
            // little.
            point("top", metal ? Color(0.75f, 0.65f, 0.3f, 1.0f) : post, {x, height, 0.0f},
                  {w * 1.6f, metal ? 0.16f : 0.2f, metal ? w * 1.6f : 0.12f});
        }
        for (const float y : {0.3f, height - 0.3f}) {
            // The rail's own 0.8 and the copy's shade multiply, so on a damaged fence it has 0.36
            // of the post's colour. Wooden rails run in front of the planks on the camera's side,
            // iron ones through the middle of the posts.
            part("rail", Shape::cube, shaded(post, 0.8f), {0.0f, y, metal ? 0.0f : -0.1f},
                 {1.9f, metal ? 0.06f : 0.16f, metal ? 0.06f : 0.06f});
        }
    } else if (prefab == "FortShiQiang") {
        // Courses of blocks, every other one set off by half a block, under a capping.
        for (int row = 0; row < 4; ++row) {
            const float offset = row % 2 == 0 ? 0.0f : 0.3f;
            for (int b = 0; b < 4; ++b) {
                // Blocks are laid 0.6 apart, and the last 0.3 is half a step, which turns the
                // block's left edge into its centre. In an even row b = 0 gives -0.65; in an odd
                // row it gives -0.35.
                const float x = -0.95f + offset + 0.6f * static_cast<float>(b) + 0.3f;
                // Blocks are 0.56 wide, which leaves a joint of 0.04 between them, and are cut off
                // at the wall's ends at -0.95 and 0.95.
                const float left = std::max(x - 0.28f, -0.95f);
                const float right = std::min(x + 0.28f, 0.95f);
                // Drops slivers and blocks that lie wholly past the end. In an even row b = 3
                // would run from 0.87 to 0.95, just 0.08 wide; in an odd row it starts at 1.17, so
                // the width is negative and would give a mirrored model.
                if (right - left < 0.1f) {
                    continue;
                }
                const float tone = 0.85f + 0.08f * static_cast<float>((row * 3 + b) % 3);
                // The wall's near face is at z = -0.4. A block 0.04 thick centred at -0.41 stands
                // out from it by 0.03, so the joints between blocks show the wall behind them.
                part("block", Shape::cube, shaded({0.62f, 0.6f, 0.55f, 1.0f}, tone),
                     {(left + right) * 0.5f, 0.22f + 0.42f * static_cast<float>(row), -0.41f},
                     {right - left, 0.38f, 0.04f});
            }
        }
        // Its underside at 1.79 dips just below the wall's top at 1.8, and it overhangs the wall
        // on all sides.
        part("capping", Shape::cube, {0.45f, 0.44f, 0.42f, 1.0f}, {0.0f, 1.85f, 0.0f},
             {2.0f, 0.12f, 0.9f});
    }
}

// The defence's look: its main piece (whose material the hit flash brightens) holding the
// details of its kind on a child that undoes the piece's own placement, so that they stand in
// the cell's space. The damaged copy is darker and lower.
engine::SceneObject& add_fort_look(engine::SceneObject& body, const char* name,
                                   const DefenceLook& look, bool damaged) {
    const float shade = damaged ? kDamagedShade : 1.0f;
    const float squash = damaged ? 0.6f : 1.0f;
    // The height of the centre shrinks by the same factor as the size, so the damaged piece sinks
    // towards the ground instead of floating above it. The width and depth stay.
    const Vec3 size(look.size.x, look.size.y * squash, look.size.z);
    const float height = look.height * squash;
    engine::SceneObject& model =
        add_part(body, name, look.shape, shaded(look.colour, shade), {0.0f, height, 0.0f}, size);
    engine::SceneObject& details = model.create_child("details");
    // A child's position is multiplied by its parent's scale, so dividing by size.y first moves
    // the details down by exactly the piece's height, to the ground.
    details.transform().set_local_position(Vec3(0.0f, -height / size.y, 0.0f));
    // Cancels the piece's scale in x and z but leaves the squash in y. For the damaged drum size.y
    // is 0.36, and 0.6 / 0.36 x 0.36 = 0.6, so the lid's 1.21 comes to 0.726, just above the
    // lowered top at 0.72. Without the squash here the details would hover over a damaged piece.
    details.transform().set_local_scale(Vec3(1.0f / size.x, squash / size.y, 1.0f / size.z));
    add_details(details, look.prefab, shade);
    return model;
}

// A fort's body holds its intact model and its damaged copy; the drum and the tank hide the
// whole body after their blast.
void build_fort(engine::SceneObject& root, const DefenceLook& look, engine::World& world) {
    // Models go under this child and not straight under the root, so hiding the body leaves the
    // root, with its box and component, active.
    engine::SceneObject& body = root.create_child("body");
    FortBase& base = build_defence(root, look.penetrable, look.walk_on, world, look.fit);
    base.fort_complete_mesh = &add_fort_look(body, "model", look, false);
    engine::SceneObject& damaged = add_fort_look(body, "model_broken", look, true);
    damaged.set_active(false);
    base.fort_incomplete_mesh = &damaged;
    // Asks for the common base, so a further kind with a blast is wired up without a change here.
    // It has to follow build_defence, which is what adds the component.
    if (auto* blast = root.get_component<FortBlast>()) {
        blast->m_mode = &body;
    }
}

// ---- the survivors -------------------------------------------------------------------------

engine::AnimatorControllerPtr survivor_states() {
    // No transitions are declared, so a state is reached by its name; these names must match the
    // strings dress_survivor sets. Several states share a clip: the rocket shot plays the ordinary
    // 0.3 second one, and both deaths are the same.
    return engine::AnimatorControllerBuilder("survivor")
        .clip("idle", 1.0f, engine::ClipWrap::loop)
        .clip("shoot", 0.3f, engine::ClipWrap::once)
        .clip("reload", 1.0f, engine::ClipWrap::once)
        .clip("death", 1.2f, engine::ClipWrap::once)
        .state("Idle", "idle")
        .state("Shoot", "shoot")
        .state("Reload", "reload")
        .state("Character_RPG_Shoot", "shoot")
        .state("Death_01", "death")
        .state("Death_02", "death")
        .default_state("Idle")
        .float_parameter("Speed_f")
        .bool_parameter("Shoot_b")
        .integer_parameter("WeaponType_int")
        .build();
}

// A survivor: a body in its kind's colour with a head, its weapon, the states its kind plays.
struct SurvivorLook {
    // Chooses the headwear in survivor_figure by exact comparison, so its spelling must be the
    // same there and in kSurvivorKinds.
    std::string_view prefab;
    Color body;
    Color weapon;
    // The z size also sets how far ahead the muzzle stands.
    Vec3 weapon_size;
};

// A survivor is a living figure in its kind's shirt; the heavy gunners wear helmets, the
// others caps or their own hair, so that kinds of one colour family still differ.
FigureLook survivor_figure(const SurvivorLook& look) {
    using Headwear = FigureLook::Headwear;
    FigureLook figure{.skin = {0.9f, 0.7f, 0.55f, 1.0f},
                      .shirt = look.body,
                      .trousers = {0.22f, 0.22f, 0.26f, 1.0f}};
    // Anything not set in a branch keeps the default of FigureLook, such as the bulk of the
    // shotgun kinds.
    if (look.prefab == "SurvuvingGatlin" || look.prefab == "SurvuvingRPG") {
        figure.headwear = Headwear::helmet;
        figure.headwear_colour = {0.3f, 0.35f, 0.22f, 1.0f};
        figure.bulk = 1.2f;
    } else if (look.prefab == "SurvuvingShotGun" || look.prefab == "SurvuvingStrikerShotgun") {
        figure.headwear = Headwear::cap;
        figure.headwear_colour = {0.6f, 0.15f, 0.1f, 1.0f};
    } else if (look.prefab == "SurvivingFlamethrower") {
        figure.headwear = Headwear::helmet;
        figure.headwear_colour = {0.55f, 0.55f, 0.6f, 1.0f};
    } else if (look.prefab == "SurvivingUnit") {
        figure.bulk = 1.35f;
        figure.headwear = Headwear::none;
    } else {
        // Also catches a name that no branch knows. Of the kinds in the table, the bow's is the
        // one that ends here, and it therefore gets the braid in dress_survivor.
        figure.headwear = Headwear::long_hair;
    }
    return figure;
}

// Works through the common base, so one function dresses all kinds; what differs between them is
// set by their fitters afterwards. The braid is added after the figure because it is attached to
// it.
SurvivingBase& dress_survivor(engine::SceneObject& root, SurvivingBase& survivor,
                              const SurvivorLook& look) {
    root.add_component<engine::Animator>(survivor_states());
    const FigureLook figure = survivor_figure(look);
    survivor.fort_complete_mesh = &add_figure(root, "model", figure, 0.0f);
    if (figure.headwear == FigureLook::Headwear::long_hair) {
        add_cloth_braid(*survivor.fort_complete_mesh);
    }
    add_part(root, "weapon", Shape::cube, look.weapon, {0.3f, 1.1f, 0.4f}, look.weapon_size);
    // The weapon is centred at z = 0.4, so half its length more is its front end: 0.9 for the
    // gatling's 1.0, and 1.0 for the launcher's 1.2. A longer weapon moves its muzzle along
    // without another change.
    survivor.m_gun_fire_root = &add_muzzle(root, {0.3f, 1.1f, 0.4f + look.weapon_size.z * 0.5f});
    survivor.m_idle_anim = "Idle";
    survivor.m_shoot_anim = "Shoot";
    survivor.m_reload_anim = "Reload";
    return survivor;
}

// Returns the component in its own type, so that a fitter can set members the base does not have.
template <class Kind>
Kind& add_survivor(engine::SceneObject& root, const SurvivorLook& look) {
    auto& kind = root.add_component<Kind>();
    dress_survivor(root, kind, look);
    return kind;
}

// The arrow is long and thin, 0.8 by 0.04, and its last argument keeps it from passing through
// what it hits.
void fit_bow(engine::SceneObject& root, engine::World& world, const SurvivorLook& look) {
    auto& bow = add_survivor<SurvuvingBow>(root, look);
    bow.m_bullet = &add_shot(root, "arrow", kSurvivorBulletSpeed, {0.55f, 0.35f, 0.15f, 1.0f},
                             {0.04f, 0.04f, 0.8f}, false);
    bow.m_shoot_audio = sound(world, "step");
}

void fit_gatling(engine::SceneObject& root, engine::World& world, const SurvivorLook& look) {
    auto& gatling = add_survivor<SurvuvingGatlin>(root, look);
    // The round is a template under this survivor, so it goes away with its owner.
    gatling.m_bullet = &add_shot(root, "gatling_round", kSurvivorBulletSpeed,
                                 {1.0f, 0.9f, 0.3f, 1.0f}, {0.05f, 0.05f, 0.35f}, false);
    gatling.m_shoot_audio = sound(world, "shoot");
}

void fit_shotgun(engine::SceneObject& root, engine::World& world, const SurvivorLook& look) {
    auto& shotgun = add_survivor<SurvuvingShotGun>(root, look);
    // Differs from the striker's slug in that the pellet does not penetrate.
    shotgun.m_bullet = &add_shot(root, "pellet", kSurvivorBulletSpeed, {0.75f, 0.75f, 0.75f, 1.0f},
                                 {0.05f, 0.05f, 0.2f}, false);
    shotgun.m_repel = true;
    shotgun.m_shoot_audio = sound(world, "shotgun");
}

void fit_striker(engine::SceneObject& root, engine::World& world, const SurvivorLook& look) {
    auto& striker = add_survivor<SurvuvingStrikerShotgun>(root, look);
    // Penetration is set on the slug and again on the survivor below; change the two together.
    striker.m_bullet = &add_shot(root, "slug", kSurvivorBulletSpeed, {1.0f, 0.45f, 0.1f, 1.0f},
                                 {0.12f, 0.12f, 0.3f}, true);
    striker.m_penetration = true;
    striker.m_repel = true;
    striker.m_shoot_audio = sound(world, "shotgun");
}

// The launcher's rocket: a trigger that blows up at the first zombie body it meets.
engine::SceneObject& add_rocket_template(engine::SceneObject& root, engine::World& world) {
    // Uses its own component instead of going through add_shot, because it needs a collider and an
    // explosion. The explosion is fetched when the survivor is built, so its template must be
    // registered by then.
    engine::SceneObject& shot = root.create_child("rocket");
    shot.add_component<engine::SphereCollider>(0.35f).set_trigger(true);
    auto& rocket = shot.add_component<Rocket>();
    rocket.m_speed = kRocketSpeed;
    rocket.m_tag = "enemy";
    rocket.m_config = "rocket";
    rocket.m_explosion = world.templates().get("effect/zombie_blast");
    rocket.m_shoot_audio = sound(world, "explosion");
    add_model(shot, "show", engine::MeshFactory::capsule(), Color(0.35f, 0.4f, 0.3f, 1.0f),
              Vec3::zero(), Vec3(0.18f, 0.18f, 0.5f));
    auto& smoke = add_particles(shot, {0.8f, 0.8f, 0.8f, 1.0f}, 0.3f, 0.5f, 40.0f, 0.5f, 0.0f);
    // In world space the puffs stay where they were emitted instead of travelling with the rocket.
    // At 14 units a second and half a second of life, they draw a trail about 7 units long.
    smoke.simulation_space = engine::SimulationSpace::world;
    shot.set_active(false);
    return shot;
}

void fit_rocket_launcher(engine::SceneObject& root, engine::World& world,
                         const SurvivorLook& look) {
    auto& launcher = add_survivor<SurvuvingRPG>(root, look);
    launcher.m_bullet = &add_rocket_template(root, world);
    // A plain model without collider or flight, separate from the rocket that is fired. It sits at
    // z = 1.0, the front end of the launcher's tube.
    launcher.Rocket = &add_part(root, "loaded_rocket", Shape::capsule, {0.35f, 0.4f, 0.3f, 1.0f},
                                {0.3f, 1.1f, 1.0f}, {0.18f, 0.18f, 0.4f});
    launcher.m_shoot_audio = sound(world, "shoot");
}

// The flame's trigger reaches ahead of the survivor; the flame itself only shows while it
// burns.
void fit_flamethrower(engine::SceneObject& root, engine::World& world, const SurvivorLook& look) {
    auto& flamer = add_survivor<SurvivingFlamethrower>(root, look);
    engine::SceneObject& reach = root.create_child("flame_zone");
    // The box is 4 deep around 2.8, so it reaches from 0.8 to 4.8 ahead of the survivor, and from
    // the ground up to 2. The component on it points back to the survivor it works for.
    reach.transform().set_local_position(Vec3(0.0f, 1.0f, 2.8f));
    reach.add_component<engine::BoxCollider>(Vec3(1.6f, 2.0f, 4.0f)).set_trigger(true);
    reach.add_component<Flamethrower>().m_SurvivingFlamethrower = &flamer;
    engine::SceneObject& flame = root.create_child("fire");
    flame.transform().set_local_position(Vec3(0.3f, 1.1f, 0.9f));
    // At speed 8 for half a second the particles travel about 4 units from 0.9, to roughly 4.9.
    // That matches the far end of the trigger, so changing the speed or lifetime alone would make
    // the visible flame and its reach disagree.
    auto& fire = add_particles(flame, {1.0f, 0.45f, 0.05f, 1.0f}, 0.6f, 8.0f, 120.0f, 0.5f, 0.0f);
    fire.shape_angle = 12.0f;
    flame.set_active(false);
    flamer.fire = &flame;
    auto& voice = root.add_component<engine::AudioSource>();
    voice.set_clip(sound(world, "Resource"));
    voice.set_loop(true);
    // The loop starts silent; it is heard once the volume is raised.
    voice.set_volume(0.0f);
}

// The melee kind walks on its own controller and hits with its template's attack.
void fit_melee(engine::SceneObject& root, engine::World&, const SurvivorLook& look) {
    auto& brawler = add_survivor<SurvivingUnit>(root, look);
    // The capsule is 1.8 tall and centred at 0.9, so its foot is at the root's ground level.
    root.add_component<engine::CharacterController>(0.4f, 1.8f, Vec3(0.0f, 0.9f, 0.0f));
    brawler.fort_attack = 35;
}

using SurvivorFitter = void (*)(engine::SceneObject&, engine::World&, const SurvivorLook&);

// The look is passed to the fitter as an argument, so one fitter could serve several rows with
// different colours or weapons.
struct SurvivorKind {
    SurvivorLook look;
    SurvivorFitter fit;
};

// As with the forts, the registered builders refer to these rows for as long as the templates
// exist. The prefab names are keys and have to be kept letter for letter.
constexpr SurvivorKind kSurvivorKinds[] = {
    {.look = {.prefab = "SurvuvingBow",
              .body = {0.3f, 0.6f, 0.3f, 1.0f},
              .weapon = {0.5f, 0.3f, 0.1f, 1.0f},
              .weapon_size = {0.08f, 0.6f, 0.1f}},
     .fit = fit_bow},
    {.look = {.prefab = "SurvuvingGatlin",
              .body = {0.35f, 0.4f, 0.6f, 1.0f},
              .weapon = {0.2f, 0.2f, 0.22f, 1.0f},
              .weapon_size = {0.3f, 0.3f, 1.0f}},
     .fit = fit_gatling},
    {.look = {.prefab = "SurvivingFlamethrower",
              .body = {0.85f, 0.45f, 0.2f, 1.0f},
              .weapon = {0.6f, 0.15f, 0.1f, 1.0f},
              .weapon_size = {0.2f, 0.2f, 0.9f}},
     .fit = fit_flamethrower},
    {.look = {.prefab = "SurvivingUnit",
              .body = {0.5f, 0.3f, 0.5f, 1.0f},
              .weapon = {0.7f, 0.7f, 0.75f, 1.0f},
              .weapon_size = {0.1f, 0.1f, 0.9f}},
     .fit = fit_melee},
    {.look = {.prefab = "SurvuvingShotGun",
              .body = {0.6f, 0.55f, 0.3f, 1.0f},
              .weapon = {0.3f, 0.2f, 0.1f, 1.0f},
              .weapon_size = {0.12f, 0.12f, 0.8f}},
     .fit = fit_shotgun},
    {.look = {.prefab = "SurvuvingStrikerShotgun",
              .body = {0.25f, 0.25f, 0.25f, 1.0f},
              .weapon = {0.1f, 0.1f, 0.1f, 1.0f},
              .weapon_size = {0.22f, 0.22f, 0.8f}},
     .fit = fit_striker},
    {.look = {.prefab = "SurvuvingRPG",
              .body = {0.45f, 0.5f, 0.2f, 1.0f},
              .weapon = {0.25f, 0.3f, 0.2f, 1.0f},
              .weapon_size = {0.22f, 0.22f, 1.2f}},
     .fit = fit_rocket_launcher},
};

// Survivors stop the defenders' bullets and are solid to zombies. Their fitters return nothing, so
// the lambda looks up the component afterwards to give build_defence its base; a fitter that added
// none would lead to a null dereference.
void build_survivor(engine::SceneObject& root, const SurvivorKind& kind, engine::World& world) {
    build_defence(root, false, false, world,
                  [&kind](engine::SceneObject& object, engine::World& w) -> FortBase& {
                      kind.fit(object, w, kind.look);
                      return *object.get_component<FortBase>();
                  });
}

// The single state is the default and plays once, so the flight does not repeat by itself. The
// clip and the state share one constant, which leaves no second name to keep in step.
engine::AnimatorControllerPtr flight_states() {
    return engine::AnimatorControllerBuilder("air_strike")
        .clip(AircraftBombing::kFlight, kFlightSeconds, engine::ClipWrap::once)
        .state(AircraftBombing::kFlight, AircraftBombing::kFlight)
        .default_state(AircraftBombing::kFlight)
        .build();
}

// Makes a new line on each call and points the game at it. Without a game the line still stands,
// but nothing records it as the target.
void build_line(engine::World& world, sys* game) {
    engine::SceneObject& line = world.create_object("bottom_line");
    line.set_tag("fort");
    line.transform().set_position(Vec3(0.0f, 0.0f, kLineZ));
    line.add_component<engine::BoxCollider>(Vec3(kLineWidth, kLineHeight, 1.0f),
                                            Vec3(0.0f, kLineHeight * 0.5f, 0.0f));
    auto& bottom = line.add_component<GameBottomLine>();
    const float width = kLineWidth / static_cast<float>(kLineSegments);
    for (int i = 0; i < kLineSegments; ++i) {
        // The added half puts the segment's centre in the middle of its share: with a width of 4
        // the centres run from -10 to 10. The models are 3.8 wide, which leaves a gap of 0.2
        // between neighbours.
        const float x = -kLineWidth * 0.5f + width * (static_cast<float>(i) + 0.5f);
        engine::SceneObject& segment =
            add_part(line, "segment_" + std::to_string(i), Shape::cube, {0.55f, 0.55f, 0.6f, 1.0f},
                     {x, 0.75f, 0.0f}, {width - 0.2f, 1.5f, 0.8f});
        // The order of this list is the order in which the segments blow up, so they go from low x
        // to high.
        bottom.materials.emplace_back(segment.get_component<engine::MeshRenderer>());
    }
    // Stretches across the whole line and stays hidden; the line's component holds it for when the
    // segments are gone.
    engine::SceneObject& ruin = add_part(line, "ruin", Shape::cube, {0.25f, 0.22f, 0.2f, 1.0f},
                                         {0.0f, 0.15f, 0.0f}, {kLineWidth, 0.3f, 1.2f});
    ruin.set_active(false);
    bottom.end_obj = &ruin;
    if (game) {
        game->m_enemyTaget = &line;
    }
}

// The plane runs on real time: its flight is what sets the game running again.
void build_air_strike(engine::World& world, sys* game) {
    // Two objects: the strike, which stays active and holds the controlling component, and the
    // plane under it, which is hidden until a flight.
    engine::SceneObject& strike = world.create_object("air_strike");
    auto& bombing = strike.add_component<AircraftBombing>();
    engine::SceneObject& plane = add_part(strike, "plane", Shape::cube, {0.3f, 0.35f, 0.3f, 1.0f},
                                          {0.0f, 12.0f, 0.0f}, {1.2f, 0.6f, 4.0f});
    add_part(plane, "wings", Shape::cube, {0.3f, 0.35f, 0.3f, 1.0f}, Vec3::zero(),
             {6.0f, 0.1f, 0.25f});
    auto& animator = plane.add_component<engine::Animator>(flight_states());
    // Scaled time would stand still while the game is stopped, the flight would never end, and
    // nothing would set the game running again.
    animator.update_mode = engine::Animator::UpdateMode::unscaled_time;
    plane.add_component<AircraftBombingAnimatron>();
    auto& trail = plane.add_component<engine::ParticleSystem>();
    trail.start_lifetime = 1.0f;
    trail.start_speed = 2.0f;
    trail.start_size = 0.4f;
    trail.emission_rate = 30.0f;
    bombing.particle = &trail;
    bombing.m_animator = &animator;
    plane.set_active(false);
    if (game) {
        game->m_aircraftBombing = &bombing;
    }
}

// The pools last the run (the survivors' across restarts), so the first level makes them.
void build_fort_pools(engine::World& world, sys* game) {
    // Inactive objects are searched too; otherwise a holder that is switched off would be missed
    // and a second set of pools made beside it.
    CreageFort* pools = world.find_component<CreageFort>(engine::IncludeInactive::yes);
    if (!pools) {
        engine::SceneObject& holder = world.create_object("CreageFort");
        world.keep_across_loads(holder);
        pools = &holder.add_component<CreageFort>();
    }
    // Set on each call, also when the pools were found and not made, so that the current game
    // state knows them.
    if (game) {
        game->m_CreageFort = pools;
    }
}

}  // namespace

// Stores builders and makes no objects itself. They capture the world by reference, so they must
// not be run after it is gone.
void register_defence_content(engine::World& world) {
    world.templates().add(std::string(kEffectFolder) + "Explosion", build_fire_blast);
    world.templates().add(std::string(kEffectFolder) + "FatExplosionBlue", build_frost_blast);
    world.templates().add(
        std::string(kEffectFolder) + "AuraChargeRed",
        [](engine::SceneObject& root) { build_aura(root, Color(1.0f, 0.3f, 0.1f, 1.0f)); });
    world.templates().add(
        std::string(kEffectFolder) + "AuraChargeBlue",
        [](engine::SceneObject& root) { build_aura(root, Color(0.4f, 0.7f, 1.0f, 1.0f)); });
    // The reference capture is sound because the rows are static; with a copied loop variable it
    // would dangle after the first turn.
    for (const DefenceLook& look : kFortLooks) {
        world.templates().add(
            CreageFort::kTemplateFolder + std::string(look.prefab),
            [&look, &world](engine::SceneObject& root) { build_fort(root, look, world); });
    }
    for (const SurvivorKind& kind : kSurvivorKinds) {
        world.templates().add(
            CreageFort::kTemplateFolder + std::string(kind.look.prefab),
            [&kind, &world](engine::SceneObject& root) { build_survivor(root, kind, world); });
    }
}

namespace {

// The defences find their effects in the game state's effect list.
void add_effects(engine::World& world, sys* game) {
    if (!game) {
        return;
    }
    // The check keeps the list free of duplicates when a later level calls this again with the
    // same game state.
    for (const char* name : kEffects) {
        if (!game->get_effect(name)) {
            game->add_effect(world.templates().get(std::string(kEffectFolder) + name));
        }
    }
}

}  // namespace

// To be called for each level, after register_defence_content, whose templates add_effects fetches
// at once. The line and the air strike are made anew, while the effects and the pools are reused
// if they exist.
void build_defences(engine::World& world) {
    sys* game = sys::instance();
    add_effects(world, game);
    build_line(world, game);
    build_air_strike(world, game);
    build_fort_pools(world, game);
}

}  // namespace bulwark::content
