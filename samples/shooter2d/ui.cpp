/*
 * Writes the run's state to the HUD and controls the pause. Each update copies the static values
 * of Game and Player into the texts and the health bar, so no other component has to report a
 * change. Escape and the two buttons all go through set_paused.
 */
#include "samples/shooter2d/ui.h"

#include <string>

#include "engine/canvas/canvas.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "samples/shooter2d/game.h"
#include "samples/shooter2d/player.h"
#include "samples/shooter2d/shooter_common.h"

namespace bulwark::shooter2d {

namespace {
// A missing text is skipped, so a scene may leave out parts of the HUD.
void write(engine::Ref<engine::CanvasText>& text, std::string value) {
    if (engine::CanvasText* t = text.get()) {
        t->text = std::move(value);
    }
}
}  // namespace

const engine::MethodTable& UI::method_table() {
    static const engine::MethodTable table = [] {
        engine::MethodTable t(&Component::method_table());
        t.add("ResumeButton", &UI::ResumeButton);
        t.add("MenuButton", &UI::MenuButton);
        return t;
    }();
    return table;
}

void UI::visit_refs(engine::RefVisitor& v) {
    Component::visit_refs(v);
    v(scoreText);
    v(ammoText);
    v(moneyText);
    v(waveText);
    v(timeText);
    v(healthBar);
    v(healthText);
    v(pauseScreen);
}

void UI::update() {
    write(scoreText, "<b>Score:</b> " + std::to_string(Game::score));
    write(ammoText, "<b>Ammo:</b> " + std::to_string(Player::ammo));
    write(moneyText, "<b>Money:</b> $" + std::to_string(Player::money));
    write(waveText, "<b>Wave:</b> " + std::to_string(Game::curWave));
    // The cast drops the fraction: 12.9 is shown as 12.
    write(timeText,
          "<b>Time Left:</b> " + std::to_string(static_cast<int>(Game::curWaveTime)) + " seconds");
    // The slider holds 0..1: the value is the share of the maximum.
    if (engine::CanvasSlider* bar = healthBar.get()) {
        // Converted to float before dividing, as 75 / 100 in integers would be 0 instead of 0.75.
        // A maximum of zero gives an empty bar rather than a division by zero.
        bar->set_value(Player::maxHp > 0
                           ? static_cast<float>(Player::curHp) / static_cast<float>(Player::maxHp)
                           : 0.0f);
    }
    write(healthText, std::to_string(Player::curHp) + "/" + std::to_string(Player::maxHp));
    const auto* input = world().find_service<engine::Input>();
    if (input && input->key_down("escape")) {
        set_paused(!isPaused);
    }
}

// Keeps the flag, the screen and the clock in step. The time scale stops the clock, while the flag
// is what Player checks before aiming and shooting.
void UI::set_paused(bool paused) {
    isPaused = paused;
    if (engine::SceneObject* screen = pauseScreen.get()) {
        screen->set_active(paused);
    }
    world().clock().set_time_scale(paused ? 0.0f : 1.0f);
}

void UI::ResumeButton() {
    set_paused(false);
}

void UI::MenuButton() {
    // Unpauses before leaving: isPaused is static, and left true it would stop the player from
    // aiming and shooting in the next map.
    set_paused(false);
    load_scene(world(), 0);
}

}  // namespace bulwark::shooter2d
