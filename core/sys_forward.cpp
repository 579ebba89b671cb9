// The operations of sys whose work lies in classes that are not written yet: the placement
// and tutorial operations, the prompt toast, and the ways into the battle classes.

#include "core/sys.h"

namespace bulwark {

void sys::ShowPromptGUI(int) {
    // TODO(bulwark): PromptGUI::ShowPromptGUI
}

void sys::SetPlayerGun(int) {
    // TODO(bulwark): unit_ex::set_gun
}

int sys::PlayerPropertyLevel(int) {
    // TODO(bulwark): unit_ex::GetPlayerProperty
    return 0;
}

bool sys::UpgradePlayer(int) {
    // TODO(bulwark): unit_ex::AddPlayerProperty
    return false;
}

float sys::PlayerGoldBonus() const {
    // TODO(bulwark): unit_base::m_addition_gold
    return 0.0f;
}

void sys::InitPickup(engine::SceneObject&, int, bool) {
    // TODO(bulwark): coin::m_gold and coin::Init
}

void sys::InitfortObject(int, int, int, bool) {
    // TODO(bulwark): sys::InitfortObject
}

void sys::InitActivefortObject(int, int, int, bool) {
    // TODO(bulwark): sys::InitActivefortObject
}

void sys::StartEditModel() {
    // TODO(bulwark): sys::StartEditModel
}

void sys::EndEditModel() {
    // TODO(bulwark): sys::EndEditModel
}

void sys::SetCameraRect() {
    // TODO(bulwark): sys::SetCameraRect
}

void sys::GameGuide(const std::vector<std::string>&) {
    // TODO(bulwark): sys::GameGuide
}

void sys::GuideDefineFort() {
    // TODO(bulwark): sys::GuideDefineFort
}

engine::Routine sys::GuideIntermission(int, bool, std::string) {
    // TODO(bulwark): sys::GuideIntermission
    co_return;
}

engine::Routine sys::GuideGlodIntermission(int, bool, std::string) {
    // TODO(bulwark): sys::GuideGlodIntermission
    co_return;
}

void sys::SetPlayerRect(float, float, float, float) {
    // TODO(bulwark): unit_ex::m_rect
}

void sys::InstantiateZombie(int, int, int, int, int, int) {
    // TODO(bulwark): create_zombie::InstantiateZombie
}

void sys::InitLevelEnemyNum(int, int) {
    // TODO(bulwark): EnemyInit::InitLevelEnemyNum
}

void sys::InitPlayerData() {
    // TODO(bulwark): unit_ex::init
}

void sys::SetUnitBehaviour(engine::SceneObject&, bool) {
    // TODO(bulwark): unit_base::set_enabled
}

void sys::StopUnitFire(engine::SceneObject&) {
    // TODO(bulwark): unit_base::m_fire
}

void sys::KillUnit(engine::SceneObject&) {
    // TODO(bulwark): unit_base::cost_hp
}

void sys::SetFortBehaviour(engine::SceneObject&, bool) {
    // TODO(bulwark): FortBase::set_enabled
}

void sys::HideFortHUD(engine::SceneObject&) {
    // TODO(bulwark): FortBase::HideHUD
}

void sys::HideUnitHUD(engine::SceneObject&) {
    // TODO(bulwark): zombie::m_hud_player and SurvivingBase::m_hud_player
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

void sys::RestartEnemyPools() {
    // TODO(bulwark): EnemyInit::RestartGame
}

void sys::SetCameraTarget(engine::SceneObject*) {
    // TODO(bulwark): cam_control::SetTaget
}

void sys::EndEditCamera() {
    // TODO(bulwark): cam_control::EndEditModel
}

bool sys::InitFortDate(int) {
    // TODO(bulwark): GameBottomLine::InitFortDate
    return false;
}

bool sys::AnyPickupOnField() const {
    // TODO(bulwark): World::find_component<coin>
    return false;
}

void sys::FindSpawner() {
    // TODO(bulwark): World::find_component<create_zombie>
}

void sys::FindFortPools() {
    // TODO(bulwark): World::find_component<CreageFort>
}

void sys::FindAirStrike() {
    // TODO(bulwark): World::find_component<AircraftBombing>
}

}  // namespace bulwark
