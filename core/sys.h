#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"

namespace bulwark {

class config;

// The game-state singleton. So far it carries what the message bus and the level director
// use: the run-control flags, the configuration reference, the unit registry, and the
// operations the level-script commands call. The operations whose work belongs to the level
// flow, the wallet, placement, the tutorial and the battle classes are declared here with a
// TODO(bulwark) marker naming the operation that is still to be written.
class sys : public engine::Component {
    BULWARK_COMPONENT(sys)

public:
    static engine::Ref<sys> _instance;
    static sys* instance() { return _instance.get(); }

    // The configuration and language tables (set by the scene).
    engine::Ref<config> m_config;
    // While set, the bus delivers nothing and the director does nothing.
    bool m_is_loading = false;
    // While set, the level director holds.
    bool m_pause = false;
    // The character and every live zombie, in order of registration.
    std::vector<engine::Ref<engine::SceneObject>> m_units;

    void visit_refs(engine::RefVisitor& v) override {
        engine::Component::visit_refs(v);
        v(m_config);
        v(m_units);
    }

    // Level flow.
    void SetRemainingEnemy(int number);
    void ChangeRemainingEnemy();
    void InitButtomLine(int hp);
    void InitScenes(const std::string& scene_name);
    void AllLevelNum(const std::string& text);
    void CurrentLevelNum(const std::string& text);
    void ShowIntermissionUI(int seconds, bool is_boss, const std::string& next);
    void StopBattleUICountdown();
    void OpenSurviving();
    void ContinueDirector();
    void StopPlayerDirector();
    void StartAllEnemyDirector();
    void SetPlayerRect(float x, float y, float z, float w);
    // Routines the director starts on itself.
    engine::Routine Intermission(int time, bool is_boss, std::string next);
    engine::Routine EndGame();

    // Wallet.
    void set_gold(int value);

    // Placement: put item id at script cell (x, y); confirmed at once, or left to the player.
    void InitfortObject(int id, int x, int y, bool is_fort);
    void InitActivefortObject(int id, int x, int y, bool is_fort);
    void StartEditModel();
    void EndEditModel();

    // Tutorial.
    void GameGuide(const std::vector<std::string>& args);
    void GuideDefineFort();
    engine::Routine GuideIntermission(int time, bool is_boss, std::string next);
    engine::Routine GuideGlodIntermission(int time, bool is_boss, std::string next);

    // The director's way into the battle classes, which reach the spawner, the enemy pools
    // and the units through the references this singleton holds.
    void InstantiateZombie(int index, int pos, int hp, int attack, int speed, int dia);
    void InitLevelEnemyNum(int type, int count);
    void InitPlayerData();
    // Switches the unit behaviour of a unit's object on or off.
    void SetUnitBehaviour(engine::SceneObject& unit, bool on);

protected:
    void on_create() override;
    void on_destroy() override;
};

}  // namespace bulwark
