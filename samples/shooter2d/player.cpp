/*
 * Drives the player from input and ends the run when health is gone. Each update moves the body,
 * turns it to the pointer, lets the camera follow and then handles a shot, so a shot leaves in the
 * direction just set. Health, ammo, money and upgrades are static: pickups and the shop change
 * them, the HUD reads them, and the next update acts on them. At zero health the records are
 * stored and the menu is loaded.
 */
#include "samples/shooter2d/player.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/physics2d/physics2d_world.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "samples/shooter2d/game.h"
#include "samples/shooter2d/ui.h"

namespace bulwark::shooter2d {

namespace {
// The mouse, or the first finger on a touch screen.
engine::Vec2 pointer_position(const engine::Input& input) {
    return input.touch_count() > 0 ? input.touch(0).position : input.mouse_position();
}
// The touch count is tested first, so touch 0 is read only when a finger is down. Only the frame
// in which the touch begins counts, not the whole hold.
bool pointer_pressed(const engine::Input& input) {
    return input.mouse_button_down(0) ||
           (input.touch_count() > 0 && input.touch(0).phase == engine::TouchPhase::began);
}
}  // namespace

void Player::visit_refs(engine::RefVisitor& v) {
    Component::visit_refs(v);
    v(cam);
    v(muzzleFlash);
    v(muzzle);
    v(laser);
    v(audio);
}

// Static values outlive the scene, so each run must put back what the last one spent or bought.
void Player::on_start() {
    startAmmo = 100;
    ammo = 100;
    moveSpeed = 5000.0f;
    shootDist = 100;
    curHp = 100;
    maxHp = 100;
    hasSight = false;
    hasExtendedMag = false;
    hasLaser = false;
    money = 5;
    if (engine::AudioSource* source = audio.get()) {
        source->set_volume(stored_volume(world()));
    }
}

void Player::update() {
    const auto* input = world().find_service<engine::Input>();
    const float dt = world().clock().delta_time();
    const engine::Vec2 axes =
        input ? engine::Vec2(input->axis("Horizontal"), input->axis("Vertical")) : engine::Vec2();
    if (auto* body = get_component<engine::Rigidbody2D>()) {
        body->set_velocity(axes * dt * moveSpeed);
    }
    if (!UI::isPaused && input) {
        face_pointer();
    }
    if (engine::Camera* camera = cam.get()) {
        // Copies x and y but pins z at -10, so the camera keeps its distance from the map plane.
        const engine::Vec3 p = transform().position();
        camera->transform().set_position({p.x, p.y, -10.0f});
    }
    if (input && pointer_pressed(*input) && !UI::isPaused) {
        if (ammo <= 0) {
            play_once(world(), audio.get(), dryFireSound);
        } else {
            Shoot();
        }
    }
    // Damaged and the pickups change curHp without any limit; both ends are dealt with here, once
    // per update.
    if (curHp <= 0) {
        GameOver();
    }
    if (curHp > maxHp) {
        curHp = maxHp;
    }
    if (engine::SceneObject* line = laser.get()) {
        line->set_active(hasLaser);
    }
}

// Both points are taken in screen space, so the angle does not depend on where the camera stands.
void Player::face_pointer() {
    engine::Camera* camera = cam.get();
    const auto* input = world().find_service<engine::Input>();
    if (!camera || !input) {
        return;
    }
    const engine::Vec3 screen = camera->world_to_screen_point(transform().position());
    const float degrees = facing_degrees({screen.x, screen.y}, pointer_position(*input));
    transform().set_rotation(engine::Quat::euler(0.0f, 0.0f, degrees));
}

// Expects ammo above zero, which update checks before calling. The ray runs along the object's up,
// the axis that face_pointer aims, and reaches shootDist units.
void Player::Shoot() {
    --ammo;
    if (auto* physics = world().find_service<engine::Physics2DWorld>()) {
        const auto hit = physics->raycast(xy(transform().position()), xy(transform().up()),
                                          static_cast<float>(shootDist), mask);
        if (hit) {
            send_damaged(*hit->object, damage);
        }
    }
    play_once(world(), audio.get(), shootSound);
    if (engine::SceneObject* flash = muzzleFlash.get()) {
        // Without a muzzle the flash appears at the player's own position. The copy is a child of
        // the player, so it moves along until it is destroyed after 0.1 seconds.
        engine::SceneObject* at = muzzle.get() ? muzzle.get() : &object();
        engine::SceneObject& copy = world().instantiate(*flash, &object());
        copy.transform().set_position_and_rotation(at->transform().position(),
                                                   transform().rotation());
        world().destroy(copy, 0.1f);
    }
}

void Player::GameOver() {
    // The scene loads asynchronously, so update can come here again while curHp is still at or
    // below zero. The flag keeps the records, the log line and the load to one pass.
    if (m_game_over) {
        return;
    }
    m_game_over = true;
    if (auto* prefs = world().find_service<engine::PrefStore>()) {
        if (Game::score > prefs->get_int("Highscore", 0)) {
            prefs->set_int("Highscore", Game::score);
        }
        // The wave in which the player falls does not count: falling in wave 4 stores 3, and only
        // if the stored value is lower.
        if (Game::curWave - 1 > prefs->get_int("Highest Wave", 0)) {
            prefs->set_int("Highest Wave", Game::curWave - 1);
        }
    }
    engine::DebugLog::info("Player: game over in wave " + std::to_string(Game::curWave) +
                           " with score " + std::to_string(Game::score));
    load_scene(world(), 0);
}

}  // namespace bulwark::shooter2d
