#pragma once

#include <string>
#include <string_view>

#include "core/message.h"
#include "core/message_records.h"
#include "core/message_types.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace engine {
class UiLabel;
class UiProgressBar;
class UiSprite;
class UiTexture;
}  // namespace engine

namespace bulwark {

class config;
class gun_base;
class sys;
class unit_ex;

// The panel over the battlefield while a level runs: gold, level diamonds, the magazine of the
// gun in hand, the remaining-enemy bar with two progress labels, the defence-line bar with its
// warning flash, three consumable-prop slots, the aim switch and the buttons of the arsenal,
// property and pause pages, grenade and landmine. Its child "intermission" is the screen
// between waves: a title, a countdown of whole seconds and a start button; when it ends the
// next level script starts and the pages opened from here close.
//
// Hidden means its object is inactive. The bus handler stays registered while hidden, and the
// countdown is a timed call, so it keeps going while a page opened from here covers the field
// and holds while the time scale is 0.
class battle_ui : public engine::Component, public IMessage {
    BULWARK_COMPONENT(battle_ui)
    BULWARK_METHODS()

public:
    static constexpr int kLineCaption = 22;
    static constexpr int kTotalPrefix = 30;
    static constexpr int kCurrentFormat = 31;
    static constexpr int kIntermissionTitle = 1004;
    static constexpr int kCountdownFormat = 1006;
    static constexpr float kWarningSeconds = 2.5f;
    // Widths of the warning stripes, in layout units.
    static constexpr float kStripeNarrow = 640.0f;
    static constexpr float kStripeWide = 2000.0f;

    // Set by the scene. The label of m_gold and m_dia is on the object or below it.
    engine::Ref<engine::SceneObject> m_gold;
    engine::Ref<engine::SceneObject> m_dia;
    // The character; when the scene leaves it empty, the game state's character is taken
    // (the level scene brings a new one on every load).
    engine::Ref<unit_ex> m_player;
    // The two aim-mode groups; m_MT holds "right_base" with the prop slots.
    engine::Ref<engine::SceneObject> m_MT;
    engine::Ref<engine::SceneObject> m_AT;

    // Found by path below the panel when left empty.
    engine::Ref<engine::SceneObject> m_intermission;
    engine::Ref<engine::SceneObject> m_boos_countdown;
    engine::Ref<engine::SceneObject> m_countdown;
    // The countdown label of the group chosen for the running intermission.
    engine::Ref<engine::UiLabel> m_countdown_text;
    engine::Ref<engine::UiLabel> m_bullet_num;
    engine::Ref<engine::UiLabel> m_bottom_line_lable;
    engine::Ref<engine::UiLabel> m_bottom_line_enemy_lable;
    engine::Ref<engine::UiLabel> m_AllLevelNum_lable;
    engine::Ref<engine::UiLabel> m_CurrentLevelNum_lable;
    engine::Ref<engine::UiProgressBar> m_scaller;
    engine::Ref<engine::UiProgressBar> m_bottom_line;
    engine::Ref<engine::UiProgressBar> m_reload_scaller;
    engine::Ref<engine::SceneObject> m_warning;
    engine::Ref<engine::UiSprite> m_warning_line_l;
    engine::Ref<engine::UiSprite> m_warning_line_r;

    // Seconds left of the intermission.
    int countdown = 0;
    // Script reference started when the intermission ends.
    std::string next_directior;
    int m_remaining_enemy = 0;
    engine::Ref<gun_base> _gun;
    float m_warning_time = 0.0f;
    // Whole numbers, kept as floats.
    float m_AllLevelNum = 0.0f;
    float m_CurrentLevelNum = 0.0f;
    // The bonus drone of the running intermission.
    engine::Ref<engine::SceneObject> Drone_white;
    // The records the end of an intermission posts, made with the panel, so that a wave's
    // start allocates none.
    kept_messages m_play_next{msg::play_director, {.strings = 1}};
    kept_messages m_hide_weapoom{msg::hide_weapoom, {}};
    kept_messages m_hide_property{msg::hide_property, {}};
    kept_messages m_continue_game{msg::continue_game, {}};

    void visit_refs(engine::RefVisitor& v) override;

    void message(const s_message& message) override;
    void net_message(const s_net_message&) override {}

    // ---- button operations ----
    void click();
    void GamePause();
    void grenade();
    void landmine();
    void select_shot(engine::SceneObject* pressed);
    void ActiveProps(engine::SceneObject* pressed);
    void OpenWeapoom(engine::SceneObject* pressed);
    void OpenPlayer(engine::SceneObject* pressed);
    void OpenFort(engine::SceneObject* pressed);
    void OpenSurviving(engine::SceneObject* pressed);
    // Ends the intermission at once; no further countdown step runs.
    void StartGame(engine::SceneObject* pressed);

    // ---- intermission ----
    // Shows the intermission and schedules the first countdown step 1 s later.
    void OpenIntermission();
    // One step a second: at 0 the intermission ends, else one second less.
    void Countdown();
    void ContinueGame();

    // ---- displays ----
    void UpdaterRemainingEnemy(int now, int max);
    void UpdareActiveProps();
    void ShowWarning();

protected:
    void on_create() override;
    void on_start() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;
    void update() override;

private:
    void find_references();
    void show(bool shown);
    // Hides the HUD for a page over it, but not between waves: the countdown then stays in
    // sight over the page.
    void make_way_for_page();
    void on_intermission(bool is_boss, int seconds, const std::string& next);
    void on_drone();
    void on_restart();
    void on_stop_countdown();
    void take_stick_touches(bool taken);
    void show_bottom_line(int hp, int max);
    void set_all_level_num(const std::string& text);
    void set_current_level_num(const std::string& text);
    void write_countdown();
    void write_total(float total);
    void write_current();
    void show_ammo();
    void step_warning(float dt);
    // Posts a page's message and hides the HUD, when the pressed object has the name.
    void open_page(engine::SceneObject* pressed, const char* name, std::string_view type);
    // The "Texture" image of prop slot 1..3; null when the hierarchy has none.
    engine::UiTexture* slot_texture(int slot) const;
    unit_ex* player();
};

}  // namespace bulwark
