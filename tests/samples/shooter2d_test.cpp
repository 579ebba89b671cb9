/*
 * Drives the shooter scenes frame by frame and checks runs, the shop, combat, pickups and the
 * menu. The fixture gives the world its physics, input and preferences; a test loads a scene, sets
 * the state it needs, steps frames and reads the outcome back. Much of the game state (money,
 * score, wave, health) is static and outlives a scene, so tests change it after the load, unless
 * the reset on loading is what they check. Preferences are seeded before the load instead, so the
 * scene finds them when it starts.
 */
#include <cmath>
#include <memory>
#include <string>

#include "content/samples/sample_scenes.h"
#include "engine/canvas/canvas.h"
#include "engine/input/input.h"
#include "engine/physics2d/physics2d_world.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/camera.h"
#include "samples/shooter2d/barrel.h"
#include "samples/shooter2d/enemy.h"
#include "samples/shooter2d/game.h"
#include "samples/shooter2d/menu.h"
#include "samples/shooter2d/pickup.h"
#include "samples/shooter2d/player.h"
#include "samples/shooter2d/shop.h"
#include "samples/shooter2d/ui.h"
#include "tests/support/world_fixture.h"

namespace bulwark::testing {
namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
namespace s2 = shooter2d;

class Shooter2DTest : public WorldTest {
protected:
    Shooter2DTest() {
        // Physics is registered twice: as a service that components can look up, and as a system
        // that the world steps.
        world.provide<engine::Physics2DWorld>(&physics);
        world.add_system(physics);
        // Without gravity nothing drifts down the y axis, which the movement test relies on when
        // it expects y to stay at 0.
        physics.set_gravity({0.0f, 0.0f});
        world.provide<engine::Input>(&input);
        world.provide<engine::PrefStore>(prefs.get());
        content::register_sample_scenes(world);
    }
    // The fixture's members die before the WorldTest base, so the scene objects are cleared while
    // physics still exists, and physics then leaves the world's systems; otherwise the world would
    // keep a pointer to a dead system.
    ~Shooter2DTest() override {
        world.clear();
        world.remove_system(physics);
        // Pausing sets the scale to 0, so it is put back to normal here even if a test stops
        // halfway.
        world.clock().set_time_scale(1.0f);
    }
    // Each round opens a new input frame before the step. An event that must be seen in the very
    // frame it arrives therefore has to come between begin_frame and step, which this helper
    // cannot do; a key that is held down works with it.
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            input.begin_frame();
            world.step(frame_time);
        }
    }
    void load(const char* scene) {
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on
        // without the scene.
        ASSERT_TRUE(world.load_scene(scene));
        frame();
    }
    // The result is dereferenced unchecked, so a scene with a Game must be loaded; the menu scene
    // is not meant for this or for player().
    s2::Game& game() { return *world.find_component<s2::Game>(); }
    SceneObject& player() { return *world.find("Player"); }
    // Clicks the canvas button at a path of the scene.
    void click(const std::string& path) {
        SceneObject* o = world.find_path(path);
        ASSERT_NE(o, nullptr) << path;
        // Calls the button directly, without pointer input or a frame, so it also works while the
        // time scale is 0. The object at the path must carry a CanvasButton.
        o->get_component<engine::CanvasButton>()->click();
    }
    SceneObject& spawn(const char* name, Vec2 at) {
        SceneObject& copy = world.instantiate(*world.templates().get(name));
        copy.transform().set_position({at.x, at.y, 0.0f});
        return copy;
    }

    engine::Physics2DWorld physics;
    engine::Input input;
    // Each test gets its own fixture and so starts with an empty store; nothing is carried over
    // from one test to the next.
    std::unique_ptr<engine::PrefStore> prefs = engine::PrefStore::in_memory();
};

TEST_F(Shooter2DTest, RunStartSetsThePlayerAndBeginsWaveOne) {
    // Stale values from an imagined earlier run: loading the map must replace 99 with 5 and 40
    // with 0.
    s2::Player::money = 99;
    s2::Game::score = 40;
    load("shooter_grass");
    EXPECT_EQ(s2::Game::curWave, 1);
    EXPECT_EQ(s2::Game::score, 0);
    EXPECT_TRUE(s2::Game::waveInProgress);
    EXPECT_EQ(s2::Player::money, 5);
    EXPECT_EQ(s2::Player::ammo, 100);
    EXPECT_EQ(s2::Player::curHp, 100);
    EXPECT_FALSE(s2::Shop::canOpen);
    EXPECT_FALSE(world.find_path("Canvas/NextWave")->active_self());
    EXPECT_EQ(world.find_path("Canvas/Score")->get_component<engine::CanvasText>()->text,
              "<b>Score:</b> 0");
}

TEST_F(Shooter2DTest, SpawnIntervalShrinksByAThirdOfASecondEachWave) {
    load("shooter_grass");
    s2::Game& g = game();
    g.spawnRate = 1.0f + 0.3f;  // as if 1.0 before the first wave began
    g.BeginNextWave();
    // Setting the rate again gives the next two waves a known start; each takes 0.3 off, so 1.0
    // becomes 0.7 and then 0.4.
    g.spawnRate = 1.0f;
    g.BeginNextWave();
    EXPECT_NEAR(g.spawnRate, 0.7f, 1e-5f);
    g.BeginNextWave();
    EXPECT_NEAR(g.spawnRate, 0.4f, 1e-5f);
}

TEST_F(Shooter2DTest, WaveEndsIntoTheShopPhaseAndTheShopOpensOnlyThen) {
    load("shooter_grass");
    auto& shop = *world.find_component<s2::Shop>();
    // The wave is still running, so the toggle must be refused.
    shop.ToggleShop();
    EXPECT_FALSE(s2::Shop::isOpen);
    // A hundredth of a second is less than one frame of 1/60 s, so the countdown runs past its
    // end; the exact 0 expected below shows that it is clamped and not left negative.
    s2::Game::curWaveTime = 0.01f;
    frame(2);
    EXPECT_FALSE(s2::Game::waveInProgress);
    EXPECT_EQ(s2::Game::curWaveTime, 0.0f);
    EXPECT_TRUE(world.find_path("Canvas/NextWave")->active_self());
    click("Canvas/ShopButton");
    EXPECT_TRUE(s2::Shop::isOpen);
    frame();
    EXPECT_EQ(world.find_path("Canvas/ShopPanel/BuySpeed/Price")
                  ->get_component<engine::CanvasText>()
                  ->text,
              "Speed - $10");
    click("Canvas/NextWave");
    EXPECT_EQ(s2::Game::curWave, 2);
    EXPECT_TRUE(s2::Shop::isOpen);  // an open panel stays open
}

TEST_F(Shooter2DTest, BuyingPaysDoublesThePriceAndOneOffUpgradesLockTheirButton) {
    load("shooter_grass");
    auto& shop = *world.find_component<s2::Shop>();
    // Price and money are fixed so that the sums hold whatever the defaults: 25 - 10 leaves 15,
    // and the price doubles to 20.
    shop.speedPrice = 10;
    s2::Player::money = 25;
    // The speed is static, so the gain is measured from its value now rather than from a constant.
    const float speed = s2::Player::moveSpeed;
    shop.Buy("speed");
    EXPECT_EQ(s2::Player::money, 15);
    EXPECT_EQ(shop.speedPrice, 20);
    EXPECT_FLOAT_EQ(s2::Player::moveSpeed, speed + shop.speedToIncrease);
    shop.Buy("speed");  // 15 < 20: nothing
    EXPECT_EQ(s2::Player::money, 15);

    s2::Player::money = 1000;
    shop.Buy("sight");
    EXPECT_TRUE(s2::Player::hasSight);
    EXPECT_EQ(s2::Player::shootDist, 500);
    EXPECT_TRUE(world.find_path("Player/Sight")->active_self());
    EXPECT_FALSE(world.find_path("Canvas/ShopPanel/BuySight")
                     ->get_component<engine::CanvasButton>()
                     ->enabled());
    const int left = s2::Player::money;
    // The button is disabled by now, so a click must not charge for the sight a second time.
    click("Canvas/ShopPanel/BuySight");
    EXPECT_EQ(s2::Player::money, left);

    shop.Buy("mag");
    // The larger magazine shows when the next wave begins: ammo reads 200, where the start of the
    // run gave 100.
    game().BeginNextWave();
    EXPECT_EQ(s2::Player::ammo, 200);
    shop.Buy("laser");
    frame();
    EXPECT_TRUE(world.find_path("Player/Laser")->active_self());
}

TEST_F(Shooter2DTest, TheShotTravelsAlongThePlayersFacingAndKillsForScoreAndMoney) {
    load("shooter_grass");
    // No wave may run here: a second zombie would upset the ammo, score and money counts and the
    // final search by name.
    game().waveInProgress = false;
    SceneObject& zombie = spawn("shooter/zombie", {40.0f, 0.0f});
    auto* enemy = zombie.get_component<s2::Enemy>();
    enemy->moveSpeed = 0.0f;
    frame();
    // The speed is cleared on both sides of the enemy's first frame, so that a value set at its
    // start cannot move it off the line of fire.
    enemy->moveSpeed = 0.0f;
    // The mouse right of the player: the player turns to face +x.
    auto* cam = engine::Camera::main(world);
    const Vec3 screen = cam->world_to_screen_point(player().transform().position());
    // The same screen height and 100 pixels to the right make the direction exactly +x; the player
    // faces along its up axis, so up().x must reach 1.
    input.mouse_move({screen.x + 100.0f, screen.y});
    frame();
    EXPECT_NEAR(player().transform().up().x, 1.0f, 1e-4f)
        << player().transform().up().y << " screen " << screen.x << "," << screen.y;
    const int hp = enemy->curHp;
    // One click is a press frame and a release frame. Each shot costs one round and takes one
    // health point, so as many clicks as the zombie has health kill it and leave 100 - hp rounds.
    for (int i = 0; i < hp; ++i) {
        input.begin_frame();
        input.mouse_press(0);
        world.step(frame_time);
        input.begin_frame();
        input.mouse_release(0);
        world.step(frame_time);
    }
    frame();
    EXPECT_EQ(s2::Player::ammo, 100 - hp);
    EXPECT_EQ(world.find("zombie(Clone)"), nullptr);
    EXPECT_EQ(s2::Game::score, 10);
    EXPECT_EQ(s2::Player::money, 5 + 3);
}

TEST_F(Shooter2DTest, TheKeyboardAxesMoveThePlayerAndTheCameraFollows) {
    load("shooter_grass");
    game().waveInProgress = false;
    input.key_press("d");
    frame(60);
    const Vec3 p = player().transform().position();
    // 5000 x 1/60 s: 83 units a second.
    EXPECT_NEAR(p.x, 83.3f, 3.0f);
    EXPECT_NEAR(p.y, 0.0f, 1e-3f);
    const Vec3 cam = engine::Camera::main(world)->transform().position();
    // The camera may trail the player by up to 2 units, but must keep its own depth of -10.
    EXPECT_NEAR(cam.x, p.x, 2.0f);
    EXPECT_EQ(cam.z, -10.0f);
}

TEST_F(Shooter2DTest, EnemiesWalkAtThePlayerAndBiteWhenClose) {
    load("shooter_grass");
    game().waveInProgress = false;
    SceneObject& zombie = spawn("shooter/zombie", {30.0f, 0.0f});
    frame(60);
    const float gap = zombie.transform().position().x - player().transform().position().x;
    // From 30 units away the zombie must close more than 10 in 60 frames, leaving a gap below 20.
    EXPECT_LT(gap, 30.0f - 10.0f);
    frame(180);
    EXPECT_LT(s2::Player::curHp, 100);
}

TEST_F(Shooter2DTest, PickupsGiveTheirValueToThePlayerOnlyAndGo) {
    load("shooter_grass");
    game().waveInProgress = false;
    struct Case {
        const char* name;
        int* value;
        int gain;
    } cases[] = {{"shooter/pickup_ammo", &s2::Player::ammo, 40},
                 {"shooter/pickup_money", &s2::Player::money, 10}};
    for (const Case& c : cases) {
        const int before = *c.value;
        // A Ref reads as null once its object is destroyed, so it can tell that the pickup has
        // gone; a plain reference would dangle. Spawned on the player, the pickup overlaps at
        // once. Ammo goes from 100 to 140, so the starting amount is no cap.
        engine::Ref<SceneObject> pickup = &spawn(c.name, s2::xy(player().transform().position()));
        frame(2);
        EXPECT_EQ(*c.value, before + c.gain) << c.name;
        EXPECT_EQ(pickup.get(), nullptr) << c.name;
    }
    // An enemy walking over a pickup leaves it lying.
    SceneObject& zombie = spawn("shooter/zombie", {100.0f, 100.0f});
    // Without a target the zombie stays where it is, on top of the pickup.
    zombie.get_component<s2::Enemy>()->target = nullptr;
    spawn("shooter/pickup_money", {100.0f, 100.0f});
    const int money = s2::Player::money;
    frame(3);
    EXPECT_EQ(s2::Player::money, money);
    EXPECT_NE(world.find("pickup_money(Clone)"), nullptr);
}

TEST_F(Shooter2DTest, BarrelBlastHurtsAndPushesWhatIsAliveButNotWhatStandsOnIt) {
    load("shooter_grass");
    game().waveInProgress = false;
    SceneObject& b = *world.find("Barrel0");
    auto* barrel = b.get_component<s2::Barrel>();
    const Vec2 at{b.transform().position().x, b.transform().position().y};
    SceneObject& near = spawn("shooter/brute", {at.x + 8.0f, at.y});
    // This brute stands exactly at the blast's centre, where the direction of the push has length
    // zero; normalizing it would give NaN, hence the isfinite checks.
    SceneObject& on_top = spawn("shooter/brute", at);
    for (SceneObject* o : {&near, &on_top}) {
        o->get_component<s2::Enemy>()->target = nullptr;
    }
    frame();
    s2::Player::curHp = 100;
    barrel->Damaged(barrel->durability);
    frame(2);
    EXPECT_EQ(near.get_component<s2::Enemy>()->curHp, 8 - barrel->damage);
    EXPECT_EQ(on_top.get_component<s2::Enemy>()->curHp, 8 - barrel->damage);
    EXPECT_GT(near.transform().position().x, at.x + 8.0f);
    const Vec3 p = on_top.transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    // The barrel is alive too: its own blast hurts it at distance 0, without a push.
    EXPECT_EQ(barrel->durability, 1000 - barrel->damage);
    EXPECT_TRUE(std::isfinite(b.transform().position().x));
    // The burst barrel is still there after two frames and must be gone after some two seconds
    // more.
    frame(130);
    EXPECT_EQ(world.find("Barrel0"), nullptr);
}

TEST_F(Shooter2DTest, SpawnPointsFewerThanTwoStillEndTheSpawn) {
    load("shooter_grass");
    s2::Game& g = game();
    g.spawnPoints.resize(1);
    // The only point is also the previous one, so a search for a different point would never end.
    g.prevSpawn = 0;
    g.SpawnEnemy();
    const Vec3 point = g.spawnPoints[0].get()->transform().position();
    EXPECT_EQ(world.find_components<s2::Enemy>().size(), 1u);
    EXPECT_EQ(world.find_components<s2::Enemy>()[0]->transform().position().x, point.x);
    g.spawnPoints.clear();
    g.SpawnEnemy();
    EXPECT_EQ(world.find_components<s2::Enemy>().size(), 1u);
    EXPECT_TRUE(log.contains("Game: the map has no spawn points, no enemy spawns"));
}

TEST_F(Shooter2DTest, DyingStoresTheBestScoreAndTheLastFinishedWave) {
    prefs->set_int("Highest Wave", 1);
    prefs->set_int("Highscore", 500);
    load("shooter_grass");
    // Dying in wave 4 means wave 3 was the last one finished: it beats the stored 1, while the
    // score of 120 leaves the stored 500 alone.
    s2::Game::curWave = 4;
    s2::Game::score = 120;
    s2::Player::curHp = 0;
    frame(3);
    EXPECT_EQ(prefs->get_int("Highest Wave"), 3);
    EXPECT_EQ(prefs->get_int("Highscore"), 500);
    EXPECT_EQ(world.scene_name(), "shooter_menu");
}

TEST_F(Shooter2DTest, EscapePausesTheTimeAndResumeGoesOn) {
    load("shooter_grass");
    input.key_press("escape");
    // Steps directly instead of through frame(), so that no new input frame opens between the key
    // press and the step.
    world.step(frame_time);
    EXPECT_TRUE(s2::UI::isPaused);
    EXPECT_EQ(world.clock().time_scale(), 0.0f);
    EXPECT_TRUE(world.find_path("Canvas/PauseScreen")->active_self());
    click("Canvas/PauseScreen/Resume");
    EXPECT_FALSE(s2::UI::isPaused);
    EXPECT_EQ(world.clock().time_scale(), 1.0f);
}

TEST_F(Shooter2DTest, MenuKeepsTheStoredVolumeAndPlaysTheChosenMap) {
    prefs->set_float("Volume", 0.25f);
    prefs->set_int("Highscore", 70);
    load("shooter_menu");
    frame();
    EXPECT_FLOAT_EQ(prefs->get_float("Volume"), 0.25f);
    EXPECT_EQ(world.find_path("Canvas/menu/Highscore")->get_component<engine::CanvasText>()->text,
              "Highscore: 70\nHighest Wave: 0");
    click("Canvas/menu/Play");
    EXPECT_TRUE(world.find_path("Canvas/play")->active_self());
    EXPECT_FALSE(world.find_path("Canvas/menu")->active_self());
    auto* slider = world.find_path("Canvas/options/Volume")->get_component<engine::CanvasSlider>();
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    // Changed before the map is chosen, so the new volume must be in the store once the scene has
    // switched.
    slider->set_value(0.5f);
    click("Canvas/play/Road");
    frame(2);
    EXPECT_FLOAT_EQ(prefs->get_float("Volume"), 0.5f);
    EXPECT_EQ(world.scene_name(), "shooter_road");
    // A second run starts afresh.
    s2::Game::curWave = 5;
    ASSERT_TRUE(world.load_scene("shooter_grass"));
    frame();
    EXPECT_EQ(s2::Game::curWave, 1);
    EXPECT_EQ(s2::Game::score, 0);
}

TEST_F(Shooter2DTest, DeleteHighscoreStoresZeros) {
    prefs->set_int("Highscore", 70);
    prefs->set_int("Highest Wave", 3);
    load("shooter_menu");
    click("Canvas/options/DeleteHighscore");
    frame();
    // The default of -1 tells a stored zero from a missing key.
    EXPECT_EQ(prefs->get_int("Highscore", -1), 0);
    EXPECT_EQ(prefs->get_int("Highest Wave", -1), 0);
    EXPECT_EQ(world.find_path("Canvas/menu/Highscore")->get_component<engine::CanvasText>()->text,
              "Highscore: 0\nHighest Wave: 0");
}

}  // namespace
}  // namespace bulwark::testing
