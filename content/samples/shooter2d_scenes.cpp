/*
 * Builds the 2D shooter's menu and its two maps in code, and registers them together with the
 * templates for enemies, pickups and effects. Small helpers make sprites, physics bodies and
 * canvas items, and the larger builders join them by storing object addresses in component fields.
 * build_map goes from camera to scenery, player, game, barrels, HUD and upgrades, and the later
 * steps look up what the earlier ones made. Templates are fetched by name during building, so they
 * have to be registered before a map builder runs. Buttons name their target's method in a string.
 */
#include <string>

#include "content/samples/sample_scenes.h"
#include "engine/audio/audio_source.h"
#include "engine/canvas/canvas.h"
#include "engine/physics2d/physics2d_world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "samples/shooter2d/barrel.h"
#include "samples/shooter2d/enemy.h"
#include "samples/shooter2d/game.h"
#include "samples/shooter2d/menu.h"
#include "samples/shooter2d/pickup.h"
#include "samples/shooter2d/player.h"
#include "samples/shooter2d/shop.h"
#include "samples/shooter2d/ui.h"

namespace bulwark::content {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using engine::World;
namespace s2 = shooter2d;

// Used twice in player(): as the player's layer, and as the one bit left out of its mask.
constexpr int kPlayerLayer = 8;

// A flat coloured rectangle facing the camera; lower z is nearer.
SceneObject& sprite(SceneObject& parent, const std::string& name, Color colour, Vec2 size,
                    Vec3 at = Vec3::zero()) {
    SceneObject& quad = parent.create_child(name);
    engine::add_plain_mesh(quad, engine::MeshFactory::quad(), colour);
    quad.transform().set_local_position(at);
    // The scale sits on the quad and not on the parent, so colliders and sibling sprites on the
    // same object are not stretched by it.
    quad.transform().set_local_scale({size.x, size.y, 1.0f});
    return quad;
}

// Set up for a map seen from above: no gravity pulls along y, and contacts cannot spin the object.
// Damping is what slows a pushed body down; callers pass 8 for enemies, 10 for barrels and 0 for
// the player.
engine::Rigidbody2D& body(SceneObject& o, float damping, float mass = 1.0f) {
    auto& rb = o.add_component<engine::Rigidbody2D>();
    rb.set_gravity_scale(0.0f);
    rb.set_fixed_rotation(true);
    rb.set_linear_damping(damping);
    rb.set_mass(mass);
    return rb;
}

// The common base of text() and button(): the CanvasRect goes on first, and the caller then adds
// its own component to the returned object.
SceneObject& canvas_item(World& world, SceneObject* parent, const std::string& name, Vec2 at,
                         Vec2 size) {
    SceneObject& o = world.create_object(name, parent);
    auto& rect = o.add_component<engine::CanvasRect>();
    rect.anchored_position = at;
    rect.size = size;
    return o;
}

// Returns the component and not its object, so the caller can store it in a field such as
// scoreText.
engine::CanvasText& text(World& world, SceneObject* parent, const std::string& name, Vec2 at,
                         const std::string& value, Vec2 size = {260.0f, 30.0f}) {
    auto& t = canvas_item(world, parent, name, at, size).add_component<engine::CanvasText>();
    t.text = value;
    return t;
}

// Joins a click to a method of the target by name. The compiler does not check that string, so
// renaming a method such as SetPage or ToggleShop means changing the calls here as well.
SceneObject& button(World& world, SceneObject* parent, const std::string& name, Vec2 at,
                    SceneObject& target, const std::string& method, engine::CallArg argument = {},
                    const std::string& label = {}, Vec2 size = {200.0f, 44.0f}) {
    SceneObject& o = canvas_item(world, parent, name, at, size);
    auto& click = o.add_component<engine::CanvasButton>();
    click.target = &target;
    click.method = method;
    click.argument = std::move(argument);
    // An empty label falls back to the object's name: "Play" shows its own name, while "Grass" is
    // given "Grass field".
    o.add_component<engine::CanvasText>().text = label.empty() ? name : label;
    return o;
}

engine::Camera& camera(World& world, Color clear, float size) {
    SceneObject& cam = world.create_object("Main Camera");
    cam.set_tag(engine::Camera::main_tag);
    // The camera sits well in front of the nearest sprite offset used here, the explosion's core
    // at -1.1, and looks towards greater z.
    cam.transform().set_position({0.0f, 0.0f, -10.0f});
    auto& c = cam.add_component<engine::Camera>();
    c.orthographic = true;
    c.orthographic_size = size;
    c.clear_color = clear;
    SceneObject& sun = world.create_object("Sun");
    // Points mostly along z, away from the camera, so the light falls on the side of the quads
    // that the camera sees.
    sun.transform().set_rotation(engine::Quat::look_rotation({0.2f, -0.3f, 1.0f}));
    sun.add_component<engine::Light>().type = engine::LightType::directional;
    return c;
}

// The sample's templates: two enemies, three pickups and the short-lived effects.
void register_templates(World& world) {
    auto& templates = world.templates();
    // The shared recipe for both enemies. The template lambdas below capture it by value, because
    // they are kept after this function has returned and a reference to this local would dangle.
    auto enemy = [](SceneObject& root, Color skin, float size, int hp, float speed, int damage,
                    int score, int money) {
        root.set_tag("Alive");
        body(root, 8.0f);
        root.add_component<engine::CircleCollider2D>(size * 0.5f);
        root.add_component<engine::AudioSource>();
        auto& e = root.add_component<s2::Enemy>();
        // Current and maximum hit points start equal, so an enemy begins at full health.
        e.curHp = e.maxHp = hp;
        e.moveSpeed = speed;
        e.damage = damage;
        // Grows with the enemy, being the collider's radius plus 4: 7 for the zombie of size 6 and
        // 8.5 for the brute of size 9.
        e.attackDist = size * 0.5f + 4.0f;
        e.attackRate = 1.0f;
        e.scoreToGive = score;
        e.moneyToGive = money;
        e.hitSound = "sound/zombie_hurt";
        // Finds the AudioSource added a few lines up, so that line has to stay ahead of this one.
        e.audio = root.get_component<engine::AudioSource>();
        // Looked up by name when the recipe runs, so "shooter/blood" has to be registered by then;
        // it is the first template added below.
        e.blood = root.world().templates().get("shooter/blood");
        // The parts scale with the size, so the zombie's body is 6 by 4.8. The offsets of -0.1 and
        // -0.2 stack the arms over the body and the head over both.
        sprite(root, "Body", skin, {size, size * 0.8f});
        sprite(root, "Arms", {0.72f, 0.82f, 0.6f, 1.0f}, {size * 1.2f, size * 0.3f},
               {0.0f, size * 0.35f, -0.1f});
        sprite(root, "Head", {0.78f, 0.86f, 0.66f, 1.0f}, {size * 0.45f, size * 0.45f},
               {0.0f, 0.0f, -0.2f});
    };
    // For a root at z 0, the positive offset puts the splash behind the characters but still in
    // front of the ground and roads near z 5. The flash and the explosion use negative offsets to
    // come out on top.
    templates.add("shooter/blood", [](SceneObject& root) {
        sprite(root, "Splash", {0.6f, 0.05f, 0.05f}, {5.0f, 5.0f}, {0.0f, 0.0f, 0.5f});
    });
    templates.add("shooter/muzzle_flash", [](SceneObject& root) {
        sprite(root, "Flash", {1.0f, 0.85f, 0.3f}, {2.0f, 2.5f}, {0.0f, 0.0f, -0.5f});
    });
    templates.add("shooter/explosion", [](SceneObject& root) {
        sprite(root, "Fire", {1.0f, 0.5f, 0.1f}, {30.0f, 30.0f}, {0.0f, 0.0f, -1.0f});
        sprite(root, "Core", {1.0f, 0.9f, 0.4f}, {14.0f, 14.0f}, {0.0f, 0.0f, -1.1f});
    });
    templates.add("shooter/zombie", [enemy](SceneObject& root) {
        // In the recipe's order: size 6, 3 hit points, speed 16, damage 10, score 10, money 3.
        enemy(root, {0.55f, 0.12f, 0.12f}, 6.0f, 3, 16.0f, 10, 10, 3);
    });
    templates.add("shooter/brute", [enemy](SceneObject& root) {
        // Slower than the zombie, 10 against 16, but with 8 hit points and damage 25, and it pays
        // 30 score and 8 money.
        enemy(root, {0.3f, 0.18f, 0.4f}, 9.0f, 8, 10.0f, 25, 30, 8);
    });
    auto pickup = [](SceneObject& root, s2::PickupType type, Color colour) {
        // A trigger reports the overlap without blocking, so a pickup does not stand in anyone's
        // way.
        root.add_component<engine::CircleCollider2D>(3.0f).set_trigger(true);
        auto& p = root.add_component<s2::Pickup>();
        p.type = type;
        // All three amounts are filled in whatever the kind; the kinds differ in type, sound and
        // the colour of the mark.
        p.hpToGive = 30;
        p.ammoToGive = 40;
        p.moneyToGive = 10;
        p.pickupSound = type == s2::PickupType::Money ? "sound/coin" : "sound/Resource";
        sprite(root, "Box", {0.95f, 0.95f, 0.9f}, {4.5f, 4.5f}, {0.0f, 0.0f, 0.2f});
        // Slightly nearer than the box and 1.5 units smaller, which leaves a pale border of 0.75
        // on each side.
        sprite(root, "Mark", colour, {3.0f, 3.0f}, {0.0f, 0.0f, 0.1f});
    };
    templates.add("shooter/pickup_health", [pickup](SceneObject& root) {
        pickup(root, s2::PickupType::Health, {0.9f, 0.15f, 0.2f});
    });
    templates.add("shooter/pickup_ammo", [pickup](SceneObject& root) {
        pickup(root, s2::PickupType::Ammo, {0.85f, 0.7f, 0.1f});
    });
    templates.add("shooter/pickup_money", [pickup](SceneObject& root) {
        pickup(root, s2::PickupType::Money, {0.2f, 0.75f, 0.25f});
    });
}

// The three pages hang under one canvas and only the main one starts active. The page buttons pass
// SetPage the name "play", "options" or "menu", and the Menu component is given the three page
// objects at the end.
void build_menu(World& world) {
    camera(world, {0.12f, 0.16f, 0.14f, 1.0f}, 50.0f);
    SceneObject& menu_object = world.create_object("Menu");
    // Made before the canvas because the buttons below take this object as their click target.
    auto& menu = menu_object.add_component<s2::Menu>();
    SceneObject& canvas = world.create_object("Canvas");
    text(world, &canvas, "Title", {0.0f, 220.0f}, "ZOMBIE WAVES 2D", {420.0f, 50.0f});

    SceneObject& main_page = world.create_object("menu", &canvas);
    button(world, &main_page, "Play", {0.0f, 60.0f}, menu_object, "SetPage", std::string("play"));
    button(world, &main_page, "Options", {0.0f, 0.0f}, menu_object, "SetPage",
           std::string("options"));
    button(world, &main_page, "Quit", {0.0f, -60.0f}, menu_object, "QuitGame");
    menu.highscoreText = &text(world, &main_page, "Highscore", {0.0f, 140.0f}, "", {320.0f, 52.0f});

    SceneObject& play_page = world.create_object("play", &canvas);
    // The map is chosen by the argument, "grass" or "road"; the label is only what the player
    // reads.
    button(world, &play_page, "Grass", {-120.0f, 40.0f}, menu_object, "PlayMap",
           std::string("grass"), "Grass field");
    button(world, &play_page, "Road", {120.0f, 40.0f}, menu_object, "PlayMap", std::string("road"),
           "Highway");
    button(world, &play_page, "Back", {0.0f, -60.0f}, menu_object, "SetPage", std::string("menu"));
    play_page.set_active(false);

    SceneObject& options_page = world.create_object("options", &canvas);
    text(world, &options_page, "VolumeLabel", {0.0f, 80.0f}, "Volume");
    menu.volumeSlider = &canvas_item(world, &options_page, "Volume", {0.0f, 40.0f}, {300.0f, 24.0f})
                             .add_component<engine::CanvasSlider>();
    button(world, &options_page, "DeleteHighscore", {0.0f, -20.0f}, menu_object, "DeleteHighscore",
           {}, "Delete highscore", {260.0f, 44.0f});
    button(world, &options_page, "Back", {0.0f, -80.0f}, menu_object, "SetPage",
           std::string("menu"));
    options_page.set_active(false);
    menu.menuPage = &main_page;
    menu.playPage = &play_page;
    menu.optionsPage = &options_page;
}

// How one map differs from the other in appearance: two colours, and a flag that picks roads or a
// field of tufts.
struct MapLook {
    Color ground;
    Color clear;
    bool road;
};

// Layers are ordered by z: ground at 5, roads at 4.9, lane marks and tufts at 4.8, walls at 4.
// Equal depths for overlapping quads would leave their order undecided.
void scenery(World& world, const MapLook& look) {
    SceneObject& map = world.create_object("Map");
    sprite(map, "Ground", look.ground, {460.0f, 460.0f}, {0.0f, 0.0f, 5.0f});
    if (look.road) {
        sprite(map, "Road", {0.22f, 0.22f, 0.24f}, {90.0f, 460.0f}, {0.0f, 0.0f, 4.9f});
        sprite(map, "CrossRoad", {0.22f, 0.22f, 0.24f}, {460.0f, 70.0f}, {0.0f, 40.0f, 4.9f});
        // Lays 23 dashes, 20 units apart from y -220 to 220. Each is 10 long, so gaps match dashes
        // and the last one ends at 225, inside the ground's edge at 230.
        for (int i = -11; i <= 11; ++i) {
            sprite(map, "Lane" + std::to_string(i), {0.95f, 0.85f, 0.2f}, {2.0f, 10.0f},
                   {0.0f, static_cast<float>(i) * 20.0f, 4.8f});
        }
    } else {
        // Tufts and flowers over the whole field, one per 30-unit cell, scattered by a hash.
        int n = 0;
        for (int cx = -7; cx <= 7; ++cx) {
            for (int cy = -7; cy <= 7; ++cy) {
                // Depends on the cell alone, so the field looks the same on each build. The added
                // 11 and 13 keep both factors positive over the loop's range. Cell (0, 0) gives
                // 1448586, whose remainders 16 by 17 and 0 by 23 place a tuft at (8, -11).
                const unsigned h = static_cast<unsigned>((cx + 11) * 7919 + (cy + 13) * 104729);
                // Shifts x by -8 to 8, and the next line shifts y by -11 to 11. Both stay under
                // half a cell, so centres never leave their own cell, and the outermost reach 221,
                // still on the ground.
                const float x = static_cast<float>(cx) * 30.0f + static_cast<float>(h % 17) - 8.0f;
                const float y = static_cast<float>(cy) * 30.0f + static_cast<float>(h % 23) - 11.0f;
                // A remainder of 1 by 5 makes cell (0, 0) a tuft, and its remainder of 2 by 4
                // makes that tuft 7 wide.
                const bool flower = h % 5 == 0;
                sprite(map, "Tuft" + std::to_string(n++),
                       flower ? Color{0.95f, 0.9f, 0.4f, 1.0f} : Color{0.22f, 0.45f, 0.17f, 1.0f},
                       flower ? Vec2{1.6f, 1.6f} : Vec2{5.0f + static_cast<float>(h % 4), 3.0f},
                       {x, y, 4.8f});
            }
        }
    }
    // The map's edge: walls the player cannot leave through.
    const struct {
        Vec2 at;
        Vec2 size;
    } walls[] = {{.at = {0, 232}, .size = {470, 8}},
                 {.at = {0, -232}, .size = {470, 8}},
                 {.at = {232, 0}, .size = {8, 470}},
                 {.at = {-232, 0}, .size = {8, 470}}};
    int n = 0;
    // The walls are centred at 232 and 8 thick, so their inner faces lie at 228, just inside the
    // ground's edge at 230. Their length of 470 reaches 235, which makes them overlap at the
    // corners and leaves no gap.
    for (const auto& w : walls) {
        SceneObject& wall = world.create_object("Wall" + std::to_string(n++), &map);
        wall.transform().set_position({w.at.x, w.at.y, 0.0f});
        wall.add_component<engine::BoxCollider2D>(w.size);
        // Drawn at the collider's size. Only the picture is pushed back to z 4; the wall object
        // itself stays at z 0.
        sprite(wall, "Stone", {0.3f, 0.28f, 0.25f}, w.size, {0.0f, 0.0f, 4.0f});
    }
}

void barrel(World& world, Vec2 at, int index) {
    SceneObject& o = world.create_object("Barrel" + std::to_string(index));
    o.set_tag("Alive");
    o.transform().set_position({at.x, at.y, 0.0f});
    // Five times the default mass and strong damping: a barrel is hard to shove and soon comes to
    // rest.
    body(o, 10.0f, 5.0f);
    o.add_component<engine::CircleCollider2D>(3.0f);
    auto& b = o.add_component<s2::Barrel>();
    b.durability = 3;
    b.damage = 5;
    b.explosionForce = 1500.0f;
    b.explosionRadius = 25.0f;
    // Fetched by name while the map is being built, so the templates have to be registered
    // beforehand.
    b.explosion = world.templates().get("shooter/explosion");
    b.explosionSound = "sound/explosion";
    b.audio = &o.add_component<engine::AudioSource>();
    sprite(o, "Drum", {0.85f, 0.3f, 0.1f}, {6.0f, 6.0f}, {0.0f, 0.0f, 0.3f});
    sprite(o, "Band", {0.3f, 0.1f, 0.05f}, {6.0f, 1.0f}, {0.0f, 0.0f, 0.2f});
}

// Expects the muzzle flash template to be registered. The camera is not known here, so build_map
// fills in that field afterwards.
SceneObject& player(World& world) {
    SceneObject& p = world.create_object("Player");
    p.set_tag("Alive");
    p.set_layer(kPlayerLayer);
    body(p, 0.0f);
    p.add_component<engine::CircleCollider2D>(3.0f);
    auto& component = p.add_component<s2::Player>();
    component.damage = 1;
    // All bits set except bit 8, so a test against this mask passes over the player's own layer.
    component.mask = ~(1u << kPlayerLayer);
    component.shootSound = "sound/shotgun";
    component.dryFireSound = "sound/click";
    component.audio = &p.add_component<engine::AudioSource>();
    component.muzzleFlash = world.templates().get("shooter/muzzle_flash");
    sprite(p, "Body", {0.2f, 0.35f, 0.8f}, {6.0f, 5.0f}, {0.0f, 0.0f, -0.1f});
    sprite(p, "Head", {0.9f, 0.75f, 0.6f}, {3.2f, 3.2f}, {0.0f, -0.3f, -0.3f});
    sprite(p, "Gun", {0.15f, 0.15f, 0.15f}, {1.2f, 5.0f}, {1.5f, 3.5f, -0.2f});
    SceneObject& muzzle = p.create_child("Muzzle");
    // The gun is 5 long and centred at y 3.5, so it ends at 6; the muzzle sits just beyond, at 6.2
    // on the same x of 1.5.
    muzzle.transform().set_local_position({1.5f, 6.2f, 0.0f});
    component.muzzle = &muzzle;
    // Drawn in front of everything on the map.
    SceneObject& laser =
        sprite(p, "Laser", {1.0f, 0.1f, 0.1f}, {0.35f, 100.0f}, {1.5f, 56.0f, -0.6f});
    // Hidden at the start. The beam is 100 long and centred at y 56, so it begins at y 6, right at
    // the gun's tip.
    laser.set_active(false);
    component.laser = &laser;
    return p;
}

// Needs a Game component on game_object already, because its nextWaveButton is set through an
// unchecked lookup. It creates the Shop that attach_upgrades later searches for.
void hud(World& world, SceneObject& game_object) {
    SceneObject& ui_object = world.create_object("UI");
    auto& ui = ui_object.add_component<s2::UI>();
    SceneObject& canvas = world.create_object("Canvas");
    ui.scoreText = &text(world, &canvas, "Score", {-500.0f, 330.0f}, "");
    ui.ammoText = &text(world, &canvas, "Ammo", {-500.0f, 295.0f}, "");
    ui.moneyText = &text(world, &canvas, "Money", {-500.0f, 260.0f}, "");
    ui.waveText = &text(world, &canvas, "Wave", {480.0f, 330.0f}, "");
    ui.timeText = &text(world, &canvas, "Time", {480.0f, 295.0f}, "", {300.0f, 30.0f});
    ui.healthBar = &canvas_item(world, &canvas, "HealthBar", {0.0f, -320.0f}, {360.0f, 26.0f})
                        .add_component<engine::CanvasSlider>();
    // The bar only displays health, so the user must not be able to drag it like the volume
    // slider.
    ui.healthBar->interactable = false;
    ui.healthText = &text(world, &canvas, "HealthText", {0.0f, -288.0f}, "", {160.0f, 30.0f});

    SceneObject& shop_object = world.create_object("Shop");
    auto& shop = shop_object.add_component<s2::Shop>();
    button(world, &canvas, "ShopButton", {520.0f, -320.0f}, shop_object, "ToggleShop", {}, "Shop",
           {160.0f, 44.0f});
    SceneObject& next = button(world, &canvas, "NextWave", {520.0f, -260.0f}, game_object,
                               "BeginNextWave", {}, "Next wave", {160.0f, 44.0f});
    game_object.get_component<s2::Game>()->nextWaveButton = &next;
    button(world, &canvas, "ToMenu", {-560.0f, -320.0f}, game_object, "GoToMenu", {}, "Menu",
           {120.0f, 44.0f});

    SceneObject& panel = canvas_item(world, &canvas, "ShopPanel", {0.0f, 40.0f}, {320.0f, 340.0f});
    panel.add_component<engine::CanvasText>().text = "";
    text(world, &panel, "ShopTitle", {0.0f, 175.0f}, "SHOP");
    // Each row ties a button to the item name sent to Buy and, through a pointer to member, to the
    // Shop field that holds its price text. A new item needs a row here and a matching field.
    const struct {
        const char* name;
        const char* item;
        engine::Ref<engine::CanvasText> s2::Shop::*text;
    } items[] = {{"BuySpeed", "speed", &s2::Shop::speedPriceText},
                 {"BuyHealth", "health", &s2::Shop::healthPriceText},
                 {"BuySight", "sight", &s2::Shop::sightPriceText},
                 {"BuyMag", "mag", &s2::Shop::extendedMagPriceText},
                 {"BuyLaser", "laser", &s2::Shop::laserPriceText}};
    float y = 120.0f;
    for (const auto& item : items) {
        // The label is a single space because an empty one would make button() show the object's
        // name, such as "BuySpeed".
        SceneObject& buy = button(world, &panel, item.name, {0.0f, y}, shop_object, "Buy",
                                  std::string(item.item), " ", {260.0f, 44.0f});
        shop.*(item.text) = &text(world, &buy, "Price", {0.0f, y}, "", {240.0f, 30.0f});
        // The five buttons land at y 120, 64, 8, -48 and -104; with a height of 44 that leaves 12
        // between them.
        y -= 56.0f;
    }
    // Switched off once its contents exist; the ShopButton above calls ToggleShop on the Shop,
    // which holds this panel.
    panel.set_active(false);
    shop.panel = &panel;
    // Prices are in the money that enemies and pickups give: at 3 a zombie, the speed upgrade
    // takes four of them.
    shop.speedPrice = 10;
    shop.healthPrice = 15;
    shop.sightPrice = 40;
    shop.extendedMagPrice = 50;
    shop.laserPrice = 30;
    shop.speedToIncrease = 1000.0f;
    shop.healthToIncrease = 25;

    SceneObject& pause = canvas_item(world, &canvas, "PauseScreen", {0.0f, 0.0f}, {360.0f, 240.0f});
    pause.add_component<engine::CanvasText>().text = "";
    text(world, &pause, "Paused", {0.0f, 80.0f}, "PAUSED");
    // Both pause buttons call the UI component, unlike the ToMenu button above, which calls the
    // Game.
    button(world, &pause, "Resume", {0.0f, 10.0f}, ui_object, "ResumeButton");
    button(world, &pause, "Menu", {0.0f, -50.0f}, ui_object, "MenuButton");
    pause.set_active(false);
    ui.pauseScreen = &pause;
}

// Runs after player() and hud(), since it finds the player by object name and the shop by
// component type. If either is absent it returns without adding anything.
void attach_upgrades(World& world) {
    SceneObject* p = world.find("Player");
    auto* shop = world.find_component<s2::Shop>();
    if (!p || !shop) {
        return;
    }
    // Sight and magazine share z -0.4, in front of the gun at -0.2 and behind the laser at -0.6.
    // Their y of 2.5 and 1 keeps them apart along the gun.
    SceneObject& sight = sprite(*p, "Sight", {0.2f, 0.9f, 0.3f}, {0.8f, 0.8f}, {1.5f, 2.5f, -0.4f});
    SceneObject& mag =
        sprite(*p, "ExtendedMag", {0.4f, 0.4f, 0.45f}, {1.6f, 2.0f}, {1.5f, 1.0f, -0.4f});
    // Both start hidden, as the laser already does, so an upgrade is not visible before the Shop
    // shows it.
    sight.set_active(false);
    mag.set_active(false);
    shop->sight = &sight;
    shop->extendedMag = &mag;
    // The beam was made in player(), so the Shop and the Player refer to the same object.
    shop->laser = p->get_component<s2::Player>()->laser;
}

// The order matters: the camera comes before the player that refers to it, the Game before the HUD
// that writes to it, and the HUD before the upgrades that look for its Shop.
void build_map(World& world, const MapLook& look, float wave_time, float spawn_rate,
               const std::vector<Vec2>& spawn_points, const std::vector<Vec2>& barrels) {
    engine::Camera& view = camera(world, look.clear, 55.0f);
    scenery(world, look);
    SceneObject& p = player(world);
    p.get_component<s2::Player>()->cam = &view;
    SceneObject& game_object = world.create_object("Game");
    auto& game = game_object.add_component<s2::Game>();
    game.waveTime = wave_time;
    game.spawnRate = spawn_rate;
    game.pickupRate = 4.0f;
    int n = 0;
    // A spawn point is an empty object that only marks a place; the Game keeps a reference to
    // each.
    for (Vec2 at : spawn_points) {
        SceneObject& point = world.create_object("SpawnPoint" + std::to_string(n++));
        point.transform().set_position({at.x, at.y, 0.0f});
        game.spawnPoints.emplace_back(&point);
    }
    // The zombie is listed twice among three entries, so an even pick yields it two times in
    // three.
    game.enemies = {world.templates().get("shooter/zombie"),
                    world.templates().get("shooter/zombie"),
                    world.templates().get("shooter/brute")};
    game.pickups = {world.templates().get("shooter/pickup_health"),
                    world.templates().get("shooter/pickup_ammo"),
                    world.templates().get("shooter/pickup_money")};
    // Starts again from 0 so that barrels are numbered on their own and not after the spawn
    // points.
    n = 0;
    for (Vec2 at : barrels) {
        barrel(world, at, n++);
    }
    hud(world, game_object);
    attach_upgrades(world);
}

}  // namespace

// Registers all the samples in one call, including the locomotion and crab scenes defined
// elsewhere.
void register_sample_scenes(World& world) {
    register_locomotion_scene(world);
    register_crab_scenes(world);
    register_templates(world);
    // The index ties each name to its builder: 0 is the menu, 1 the grass map and 2 the road map.
    // Reordering kSceneNames would swap the scenes without an error.
    world.scenes().add(s2::kSceneNames[0], build_menu);
    world.scenes().add(s2::kSceneNames[1], [](World& w) {
        // Waves last 20 with a spawn rate of 3.3, and the four spawn points form a square 60 units
        // out on each axis.
        build_map(w,
                  {.ground = {0.3f, 0.55f, 0.22f, 1.0f},
                   .clear = {0.2f, 0.35f, 0.15f, 1.0f},
                   .road = false},
                  20.0f, 3.3f, {{-60.0f, 60.0f}, {60.0f, 60.0f}, {-60.0f, -60.0f}, {60.0f, -60.0f}},
                  {{25.0f, 20.0f}, {-30.0f, -25.0f}, {45.0f, -40.0f}});
    });
    world.scenes().add(s2::kSceneNames[2], [](World& w) {
        // The spawn points lie on the roads: two at x 0 on the long road, two at y 40 along the
        // middle of the crossroad. At 200 from the centre on their long axis they stay inside the
        // walls' inner faces at 228.
        build_map(w,
                  {.ground = {0.45f, 0.42f, 0.35f, 1.0f},
                   .clear = {0.3f, 0.28f, 0.25f, 1.0f},
                   .road = true},
                  25.0f, 3.0f, {{0.0f, 200.0f}, {0.0f, -200.0f}, {200.0f, 40.0f}, {-200.0f, 40.0f}},
                  {{20.0f, 60.0f}, {-20.0f, 20.0f}, {25.0f, -50.0f}, {-30.0f, -90.0f}});
    });
}

}  // namespace bulwark::content
