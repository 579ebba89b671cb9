#include "core/sys.h"

#include "core/config.h"

namespace bulwark {

engine::Ref<sys> sys::_instance;

void sys::on_create() {
    _instance = this;
}

void sys::on_destroy() {
    if (instance() == this) {
        _instance = nullptr;
    }
}

void sys::ContinueDirector() {
    m_pause = false;
}

void sys::SetRemainingEnemy(int) {
    // TODO(bulwark): sys::SetRemainingEnemy
}

void sys::ChangeRemainingEnemy() {
    // TODO(bulwark): sys::ChangeRemainingEnemy
}

void sys::InitButtomLine(int) {
    // TODO(bulwark): sys::InitButtomLine
}

void sys::InitScenes(const std::string&) {
    // TODO(bulwark): sys::InitScenes
}

void sys::AllLevelNum(const std::string&) {
    // TODO(bulwark): sys::AllLevelNum
}

void sys::CurrentLevelNum(const std::string&) {
    // TODO(bulwark): sys::CurrentLevelNum
}

void sys::ShowIntermissionUI(int, bool, const std::string&) {
    // TODO(bulwark): sys::ShowIntermissionUI
}

void sys::StopBattleUICountdown() {
    // TODO(bulwark): sys::StopBattleUICountdown
}

void sys::OpenSurviving() {
    // TODO(bulwark): sys::OpenSurviving
}

void sys::StopPlayerDirector() {
    // TODO(bulwark): sys::StopPlayerDirector
}

void sys::StartAllEnemyDirector() {
    // TODO(bulwark): sys::StartAllEnemyDirector
}

void sys::SetPlayerRect(float, float, float, float) {
    // TODO(bulwark): sys::SetPlayerRect
}

engine::Routine sys::Intermission(int, bool, std::string) {
    // TODO(bulwark): sys::Intermission
    co_return;
}

engine::Routine sys::EndGame() {
    // TODO(bulwark): sys::EndGame
    co_return;
}

void sys::set_gold(int) {
    // TODO(bulwark): sys::set_gold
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

}  // namespace bulwark
