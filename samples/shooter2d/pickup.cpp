/*
 * Gives the player health, ammo or money on contact by adding to Player's static values, then
 * plays a sound and destroys itself.
 */
#include "samples/shooter2d/pickup.h"

#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "samples/shooter2d/player.h"

namespace bulwark::shooter2d {

void Pickup::on_trigger_enter_2d(engine::Collider2D& other) {
    // An object already being destroyed can still be touched; this check keeps it from paying out
    // twice.
    if (other.object().name() != "Player" || object().is_destroying()) {
        return;
    }
    const char* what = "Health";
    switch (type) {
        case PickupType::Health:
            // May pass the maximum for a moment: 90 + 25 gives 115, which Player::update cuts back
            // to maxHp.
            Player::curHp += hpToGive;
            break;
        case PickupType::Ammo:
            Player::ammo += ammoToGive;
            what = "Ammo";
            break;
        case PickupType::Money:
            Player::money += moneyToGive;
            what = "Money";
            break;
    }
    // The sound goes through the player's source, since this object is about to be destroyed.
    if (auto* player = other.object().get_component<Player>()) {
        play_once(world(), player->audio.get(), pickupSound);
    }
    engine::DebugLog::info(std::string("Pickup: ") + what + " taken");
    world().destroy(object());
}

}  // namespace bulwark::shooter2d
