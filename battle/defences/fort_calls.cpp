/*
 * Carries out the game state's requests about defences by finding the battle component concerned
 * and passing the call on. Requests about pools go through CreageFort, those about a placed object
 * through its FortBase, and the defence line and air strike are looked up in the world. A missing
 * component is no error: the call does nothing, or reports it as null, false or 0. The class keeps
 * no state of its own, so one instance can serve every world.
 */
#include "battle/defences/fort_calls.h"

#include "battle/defences/aircraft_bombing.h"
#include "battle/defences/creage_fort.h"
#include "battle/defences/fort_base.h"
#include "battle/defences/game_bottom_line.h"
#include "core/sys.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

// The fort and survivor pools: the game state's, else the scene's (remembered).
CreageFort* fort_pools(sys& game) {
    return CreageFort::find(game.world(), &game);
}

// The revive air strike: the game state's, else the scene's (remembered).
AircraftBombing* air_strike(sys& game) {
    // The search covers inactive objects and its result is kept in the game state; while nothing
    // is found, the next call searches again.
    if (!game.m_aircraftBombing) {
        game.m_aircraftBombing =
            game.world().find_component<AircraftBombing>(engine::IncludeInactive::yes);
    }
    return game.m_aircraftBombing.get();
}

}  // namespace

// Called for the side effect of the lookup, so the result is dropped.
void battle_fort_calls::find_fort_pools(sys& game) {
    fort_pools(game);
}

void battle_fort_calls::find_air_strike(sys& game) {
    air_strike(game);
}

engine::SceneObject* battle_fort_calls::take(sys& game, int type, bool is_fort) {
    CreageFort* pools = fort_pools(game);
    if (!pools) {
        engine::DebugLog::write("sys: no fort pools in the scene");
        return nullptr;
    }
    return is_fort ? pools->Getfort(type) : pools->GetSurviving(type);
}

// Returns the type even when no pools were found, so a nonzero result does not prove that the
// object was pooled. 0 is also the result for an object without a FortBase.
int battle_fort_calls::push(sys& game, engine::SceneObject& fort, bool is_fort) {
    auto* base = fort.get_component<FortBase>();
    if (!base) {
        return 0;
    }
    if (CreageFort* pools = fort_pools(game)) {
        if (is_fort) {
            pools->Pushfort(base->fort_type, &fort);
        } else {
            pools->PushSurviving(base->fort_type, &fort);
        }
    }
    return base->fort_type;
}

void battle_fort_calls::restart_pools(sys& game) {
    if (CreageFort* pools = fort_pools(game)) {
        pools->RestartGame();
    }
    // A strike still flying would bring the explosions of the last play into the next.
    if (AircraftBombing* strike = air_strike(game)) {
        strike->StopBombing();
    }
}

bool battle_fort_calls::init_fort(engine::SceneObject& fort, int type) {
    auto* base = fort.get_component<FortBase>();
    if (!base) {
        return false;
    }
    base->InitFortDate(type);
    return true;
}

void battle_fort_calls::scene_define(engine::SceneObject& fort) {
    if (auto* base = fort.get_component<FortBase>()) {
        base->SceneDefineFort();
    }
}

// Switches the defence component, not the active state of its object.
void battle_fort_calls::set_behaviour(engine::SceneObject& fort, bool on) {
    if (auto* base = fort.get_component<FortBase>()) {
        base->set_enabled(on);
    }
}

void battle_fort_calls::hide_hud(engine::SceneObject& fort) {
    if (auto* base = fort.get_component<FortBase>()) {
        base->HideHUD();
    }
}

// With FortBase's own handlers either value also makes the HUD visible; only the edit buttons'
// colliders differ.
void battle_fort_calls::set_edit_hud(engine::SceneObject& fort, bool on) {
    if (auto* base = fort.get_component<FortBase>()) {
        if (on) {
            base->ActiveEidtHUD();
        } else {
            base->LapseEidtHUD();
        }
    }
}

bool battle_fort_calls::init_bottom_line(sys& game, int hp) {
    auto* line = game.world().find_component<GameBottomLine>();
    if (!line) {
        return false;
    }
    // The defence line has no type id: its InitFortDate is given hit points where other defences
    // take a type.
    line->InitFortDate(hp);
    return true;
}

void install_battle_fort_calls(engine::World& world) {
    // Static because the world is handed a bare pointer, which must stay valid after this function
    // returns.
    static battle_fort_calls calls;
    world.provide<fort_calls>(&calls);
}

}  // namespace bulwark
