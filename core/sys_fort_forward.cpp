// The operations of sys whose work lies in the defences, the fort pools, the defence line and
// the air strike.

#include "core/sys.h"

#include "engine/scene/world.h"

namespace bulwark {

void sys::SetFortBehaviour(engine::SceneObject&, bool) {
    // TODO(bulwark): FortBase::set_enabled
}

void sys::HideFortHUD(engine::SceneObject&) {
    // TODO(bulwark): FortBase::HideHUD
}

int sys::PushEditFort(engine::SceneObject&) {
    // TODO(bulwark): CreageFort::Pushfort
    return 0;
}

int sys::PushEditSurviving(engine::SceneObject&) {
    // TODO(bulwark): CreageFort::PushSurviving
    return 0;
}

void sys::RestartFortPools() {
    // TODO(bulwark): CreageFort::RestartGame
}

bool sys::InitFortDate(int) {
    // TODO(bulwark): GameBottomLine::InitFortDate
    return false;
}

void sys::FindFortPools() {
    // TODO(bulwark): World::find_component<CreageFort>
}

void sys::FindAirStrike() {
    // TODO(bulwark): World::find_component<AircraftBombing>
}

}  // namespace bulwark
