/*
 * Runs the battle panel and the intermission between waves. Input comes from two sides: bus
 * messages, which message() sorts by type, and button methods, which are registered by name in the
 * method table. Both end in the same small helpers that write labels, bars and active flags. The
 * intermission is a chain of timed calls: on_intermission fills the fields, Countdown reschedules
 * itself each second, and ContinueGame closes it and posts the messages for the next wave. Per
 * frame, update refreshes money, ammunition and the warning flash. Widgets and game state may be
 * absent, so the code tests them before use.
 */
#include "screens/battle_ui.h"

#include "engine/ui/ui_collider.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

#include "battle/drops/drone.h"
#include "battle/units/unit_ex.h"
#include "battle/weapons/gun_base.h"
#include "core/config.h"
#include "core/message_center.h"
#include "core/message_types.h"
#include "core/parse.h"
#include "core/sys.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_texture.h"
#include "screens/screen_state.h"

namespace bulwark {

namespace {

constexpr float kCountdownStep = 1.0f;
// One constant serves the method table, invoke and cancel_invoke, because the timed call is found
// by this name; a differing spelling would leave the countdown unscheduled or impossible to
// cancel.
constexpr const char* kCountdownMethod = "Countdown";

// The three readers give 0, false or an empty string for an index the message does not carry, so a
// short message never reads past its lists.
int int_at(const s_message& m, std::size_t i) {
    return i < m.m_ints.size() ? m.m_ints[i] : 0;
}
bool bool_at(const s_message& m, std::size_t i) {
    return i < m.m_bools.size() && m.m_bools[i];
}
std::string string_at(const s_message& m, std::size_t i) {
    return i < m.m_string.size() ? m.m_string[i] : std::string();
}

// The language formats hold "{0}" where the value goes.
std::string format(std::string pattern, const std::string& value) {
    static constexpr std::string_view kSlot = "{0}";
    // The search goes on behind the inserted value, so a value that itself holds "{0}" is not
    // expanded again and the loop ends. "a {0} b {0}" with "7" becomes "a 7 b 7".
    for (std::size_t at = pattern.find(kSlot); at != std::string::npos;
         at = pattern.find(kSlot, at + value.size())) {
        pattern.replace(at, kSlot.size(), value);
    }
    return pattern;
}

// "now/max", written in place: a count shown every frame or every bite (the line's hit points
// run to nine digits) makes no string.
class fraction_text {
public:
    // Each 32-bit int takes at most 11 characters with its sign, so 11 + 1 + 11 = 23 fit the array
    // and the error codes of to_chars need no test. For 30 and 120 the text is "30/120" and m_size
    // is 6. No terminator is written; the length alone marks the end.
    fraction_text(int now, int max) {
        char* end = std::to_chars(m_chars.data(), m_chars.data() + m_chars.size(), now).ptr;
        *end++ = '/';
        end = std::to_chars(end, m_chars.data() + m_chars.size(), max).ptr;
        m_size = static_cast<std::size_t>(end - m_chars.data());
    }
    // The view points into this object, so it must not outlive it. A temporary passed straight to
    // set_text lives until that call returns.
    operator std::string_view() const { return {m_chars.data(), m_size}; }

private:
    // Two ints and the slash.
    std::array<char, 24> m_chars{};
    std::size_t m_size = 0;
};

void set_text(const engine::Ref<engine::UiLabel>& label, std::string_view text) {
    if (label) {
        label->set_text(text);
    }
}

void set_active(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) {
        object->set_active(active);
    }
}

// Inactive children are searched too, so a label that is switched off at the moment is still
// found.
engine::UiLabel* label_of(const engine::Ref<engine::SceneObject>& holder) {
    return holder ? holder->get_component_in_children<engine::UiLabel>(engine::IncludeInactive::yes)
                  : nullptr;
}

template <class T>
void find_if_empty(engine::Ref<T>& field, engine::SceneObject* base, const char* path) {
    // A reference set by the scene wins over the path, and a missing base leaves the field empty
    // instead of failing.
    if (field || !base) {
        return;
    }
    if (engine::SceneObject* found = base->find_child(path)) {
        // An object reference takes the found child itself; the other field types take the
        // component of their type on that child.
        if constexpr (std::is_same_v<T, engine::SceneObject>) {
            field = found;
        } else {
            field = found->get_component<T>();
        }
    }
}

}  // namespace

const engine::MethodTable& battle_ui::method_table() {
    // Built once, on the first call, on top of the base class's table. A button or timed call
    // reaches a method by the string given here, so renaming a method needs the string kept or its
    // users changed too.
    static const engine::MethodTable table =
        engine::MethodTable(&engine::Component::method_table())
            .add("click", &battle_ui::click)
            .add("GamePause", &battle_ui::GamePause)
            .add("grenade", &battle_ui::grenade)
            .add("landmine", &battle_ui::landmine)
            .add("select_shot", &battle_ui::select_shot)
            .add("ActiveProps", &battle_ui::ActiveProps)
            .add("OpenWeapoom", &battle_ui::OpenWeapoom)
            .add("OpenPlayer", &battle_ui::OpenPlayer)
            .add("OpenFort", &battle_ui::OpenFort)
            .add("OpenSurviving", &battle_ui::OpenSurviving)
            .add("StartGame", &battle_ui::StartGame)
            .add("OpenIntermission", &battle_ui::OpenIntermission)
            .add(kCountdownMethod, &battle_ui::Countdown)
            .add("ContinueGame", &battle_ui::ContinueGame);
    return table;
}

// Hands over all reference fields of the panel, including those filled while it runs, such as _gun
// and Drone_white. A new reference field belongs in this list as well.
void battle_ui::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_gold);
    v(m_dia);
    v(m_player);
    v(m_MT);
    v(m_AT);
    v(m_intermission);
    v(m_boos_countdown);
    v(m_countdown);
    v(m_countdown_text);
    v(m_bullet_num);
    v(m_bottom_line_lable);
    v(m_bottom_line_enemy_lable);
    v(m_AllLevelNum_lable);
    v(m_CurrentLevelNum_lable);
    v(m_scaller);
    v(m_bottom_line);
    v(m_reload_scaller);
    v(m_warning);
    v(m_warning_line_l);
    v(m_warning_line_r);
    v(_gun);
    v(Drone_white);
}

// ---- lifecycle ---------------------------------------------------------------------------

void battle_ui::on_create() {
    find_references();
    m_warning_time = 0.0f;
}

void battle_ui::find_references() {
    engine::SceneObject* panel = &object();
    find_if_empty(m_intermission, panel, "intermission");
    find_if_empty(m_boos_countdown, panel, "intermission/BossTimeBackground");
    find_if_empty(m_countdown, panel, "intermission/TimeBackground");
    find_if_empty(m_bullet_num, panel, "top_left/schedule/reload/Label");
    find_if_empty(m_bottom_line_lable, panel, "top_left/schedule/bottom_line/Label");
    find_if_empty(m_bottom_line_enemy_lable, panel, "top_left/schedule/bottom_line/enemy_num");
    find_if_empty(m_scaller, panel, "top_left/schedule/last_schedule");
    find_if_empty(m_bottom_line, panel, "top_left/schedule/bottom_line");
    find_if_empty(m_reload_scaller, panel, "top_left/schedule/reload/reload");
    find_if_empty(m_warning, panel, "top_left/schedule/warning");
    find_if_empty(m_warning_line_l, panel, "top_left/schedule/warning/up/Sprite");
    find_if_empty(m_warning_line_r, panel, "top_left/schedule/warning/down/Sprite");
    // The two level labels lie below the progress bar, so m_scaller has to be resolved before this
    // point; without a bar both stay as the scene left them.
    engine::SceneObject* bar = m_scaller ? &m_scaller->object() : nullptr;
    find_if_empty(m_AllLevelNum_lable, bar, "all_level_lum");
    find_if_empty(m_CurrentLevelNum_lable, bar, "current_level_mum");
}

void battle_ui::on_start() {
    // The registration lasts until on_destroy, not until on_disable: a hidden panel must still
    // receive show_battle_ui to come back.
    cmessage_center::register_handler(this);
    if (m_reload_scaller) {
        m_reload_scaller->object().set_active(false);
    }
    set_text(m_bottom_line_lable, screen_language(kLineCaption));
}

void battle_ui::on_enable() {
    if (sys* game = sys::instance()) {
        // The state follows the panel's visibility: 1 while it is enabled, and on_disable puts it
        // back to 0, also when the panel only gives way to a page.
        game->m_game_state = 1;
    }
    // A flash that was cut short by hiding the panel must not go on when it returns, so both the
    // timer and the stripes' group are reset.
    m_warning_time = 0.0f;
    if (m_warning && m_warning->active_self()) {
        m_warning->set_active(false);
    }
}

void battle_ui::on_disable() {
    if (sys* game = sys::instance()) {
        game->m_game_state = 0;
    }
}

void battle_ui::on_destroy() {
    cmessage_center::unregister_handler(this);
}

void battle_ui::update() {
    if (const sys* game = sys::instance()) {
        if (engine::UiLabel* gold = label_of(m_gold)) {
            gold->set_text(std::to_string(game->get_gold()));
        }
        if (engine::UiLabel* dia = label_of(m_dia)) {
            dia->set_text(std::to_string(game->m_level_dia));
        }
    }
    show_ammo();
    step_warning(world().clock().delta_time());
}

void battle_ui::show_ammo() {
    // With no gun known, this frame only looks one up and leaves the label alone; the count
    // appears from the next frame on. The set_player_gun message replaces the reference after a
    // change of weapon.
    if (!_gun) {
        if (unit_ex* unit = player()) {
            _gun = unit->get_select_gun();
        }
        return;
    }
    set_text(m_bullet_num, fraction_text(_gun->m_bullet_num, _gun->m_bullet_max));
}

// The upper stripe runs through 641..2001 and the lower one through 1999..640, a unit a frame.
void battle_ui::step_warning(float dt) {
    // The time left falls by dt, but the stripes move per frame. Each wraps before its step, so an
    // upper width of 2001 goes back to 640 and ends the frame at 641, while a lower width of 640
    // jumps to 2000 and ends at 1999.
    if (m_warning_time > 0.0f) {
        m_warning_time -= dt;
        if (m_warning_line_l && m_warning_line_r) {
            if (m_warning_line_l->width() > kStripeWide) {
                m_warning_line_l->set_width(kStripeNarrow);
            }
            if (m_warning_line_r->width() <= kStripeNarrow) {
                m_warning_line_r->set_width(kStripeWide);
            }
            m_warning_line_l->set_width(m_warning_line_l->width() + 1.0f);
            m_warning_line_r->set_width(m_warning_line_r->width() - 1.0f);
        }
    }
    // Tested outside the block above, so the group goes dark in the same frame in which the time
    // runs out.
    if (m_warning_time <= 0.0f && m_warning && m_warning->active_self()) {
        m_warning->set_active(false);
    }
}

// ---- bus -----------------------------------------------------------------------------------

void battle_ui::message(const s_message& message) {
    // The payload is read by position, so the order in which a sender fills the lists matters. A
    // type without a branch here is ignored.
    const std::string& type = message.m_type;
    if (type == msg::show_battle_ui) {
        show(true);
        // Showing the panel also activates the character; hide_battle_ui does not deactivate it
        // again.
        if (unit_ex* unit = player()) {
            unit->object().set_active(true);
        }
    } else if (type == msg::hide_battle_ui) {
        show(false);
    } else if (type == msg::open_surviving) {
        make_way_for_page();
    } else if (type == msg::game_intermission) {
        on_intermission(bool_at(message, 0), int_at(message, 0), string_at(message, 0));
    } else if (type == msg::show_drone) {
        on_drone();
    } else if (type == msg::restart_game) {
        on_restart();
    } else if (type == msg::set_remaining_enemy) {
        // This message sets the full count, and change_remaining_enemy later gives only the
        // current one. After 40 and then 25 the caption goes from "40/40" to "25/40".
        m_remaining_enemy = int_at(message, 0);
        UpdaterRemainingEnemy(m_remaining_enemy, m_remaining_enemy);
    } else if (type == msg::change_remaining_enemy) {
        UpdaterRemainingEnemy(int_at(message, 0), m_remaining_enemy);
    } else if (type == msg::updare_active_props) {
        UpdareActiveProps();
    } else if (type == msg::set_player_gun) {
        // The message's own values are not used; the gun is asked from the character, which must
        // have switched before this runs.
        if (unit_ex* unit = player()) {
            _gun = unit->get_select_gun();
        }
    } else if (type == msg::update_bottom_line_ui) {
        show_bottom_line(int_at(message, 0), int_at(message, 1));
    } else if (type == msg::AllLevelNum) {
        set_all_level_num(string_at(message, 0));
    } else if (type == msg::CurrentLevelNum) {
        set_current_level_num(string_at(message, 0));
    } else if (type == msg::stop_battle_ui_countdown) {
        on_stop_countdown();
    } else if (type == msg::hide_intermission) {
        set_active(m_intermission, false);
    } else if (type == msg::start_edit_model || type == msg::end_edit_model) {
        // The end of editing passes true and gives the stick its touches back; the start passes
        // false.
        take_stick_touches(type == msg::end_edit_model);
    }
}

// While a defence is being placed, a finger on the field drags it: the stick's area, which
// covers a corner of the field, takes no touch then.
void battle_ui::take_stick_touches(bool taken) {
    engine::SceneObject* stick = object().find_child("joystick");
    if (auto* area = stick ? stick->get_component<engine::UiCollider>() : nullptr) {
        area->set_enabled(taken);
    }
}

void battle_ui::show(bool shown) {
    object().set_active(shown);
}

void battle_ui::make_way_for_page() {
    // A panel without an intermission object counts as being in a wave and is hidden.
    if (!m_intermission || !m_intermission->active_self()) {
        show(false);
    }
}

// ---- buttons -------------------------------------------------------------------------------

void battle_ui::click() {
    post_type(msg::game_pause);
}

void battle_ui::GamePause() {
    click();
}

void battle_ui::grenade() {
    if (unit_ex* unit = player()) {
        unit->grenade();
    }
}

void battle_ui::landmine() {
    if (unit_ex* unit = player()) {
        unit->landmine();
    }
}

// The label names the mode that the next press selects.
void battle_ui::select_shot(engine::SceneObject* pressed) {
    engine::SceneObject* caption = pressed ? pressed->find_child("Label") : nullptr;
    auto* label = caption ? caption->get_component<engine::UiLabel>() : nullptr;
    if (!label) {
        return;
    }
    // The press shows the group named by the old text and writes the other name: "AT" shows m_AT,
    // hides m_MT and leaves "MT" on the button. With another text nothing changes.
    if (label->text() == "AT") {
        label->set_text("MT");
        set_active(m_MT, false);
        set_active(m_AT, true);
    } else if (label->text() == "MT") {
        label->set_text("AT");
        set_active(m_MT, true);
        set_active(m_AT, false);
    }
}

void battle_ui::ActiveProps(engine::SceneObject* pressed) {
    sys* game = sys::instance();
    if (!pressed || !game) {
        return;
    }
    // The slot number is the name of the pressed object, so "2" uses slot 2. A name that is no
    // number, or a slot that holds nothing, ends the press here.
    const std::optional<int> slot = parse_int(pressed->name());
    if (!slot || !game->m_activeProps.contains(*slot)) {
        return;
    }
    if (engine::UiTexture* texture = slot_texture(*slot)) {
        texture->clear_texture();
        // UpdareActiveProps enables the image again once the slot holds a prop.
        texture->set_enabled(false);
    }
    game->UserActiveProps(*slot);
}

void battle_ui::open_page(engine::SceneObject* pressed, const char* name, std::string_view type) {
    // The name test means that a page opens only from the button it belongs to, even if another
    // object calls the method.
    if (!pressed || pressed->name() != name) {
        return;
    }
    post_type(type);
    make_way_for_page();
}

void battle_ui::OpenWeapoom(engine::SceneObject* pressed) {
    open_page(pressed, "OpenWeapoom", msg::open_weapoom);
}

void battle_ui::OpenPlayer(engine::SceneObject* pressed) {
    open_page(pressed, "OpenPlayer", msg::open_property);
}

void battle_ui::OpenFort(engine::SceneObject* pressed) {
    open_page(pressed, "OpenFort", msg::open_fort);
}

void battle_ui::OpenSurviving(engine::SceneObject* pressed) {
    open_page(pressed, "OpenSurviving", msg::open_surviving);
}

void battle_ui::StartGame(engine::SceneObject* pressed) {
    if (!pressed || pressed->name() != "StartGame") {
        return;
    }
    // The pending step must go first: left scheduled, it would keep counting after the wave has
    // begun and at 0 run ContinueGame a second time.
    cancel_invoke(kCountdownMethod);
    ContinueGame();
}

// ---- intermission --------------------------------------------------------------------------

void battle_ui::on_intermission(bool is_boss, int seconds, const std::string& next) {
    set_active(m_intermission, true);
    set_active(m_boos_countdown, is_boss);
    set_active(m_countdown, !is_boss);
    // The boss group nests its labels one level deeper, under "boss". The time label found here is
    // kept in m_countdown_text, so it has to be set before write_countdown.
    engine::SceneObject* group = is_boss ? m_boos_countdown.get() : m_countdown.get();
    engine::SceneObject* time = group ? group->find_child(is_boss ? "boss/time" : "time") : nullptr;
    engine::SceneObject* title =
        group ? group->find_child(is_boss ? "boss/Label" : "Label") : nullptr;
    m_countdown_text = time ? time->get_component<engine::UiLabel>() : nullptr;
    if (auto* label = title ? title->get_component<engine::UiLabel>() : nullptr) {
        label->set_text(screen_language(kIntermissionTitle));
    }
    // The starting value is written at once and the first step follows a second later. With 3
    // seconds the label shows 3, 2, 1 and 0, and ContinueGame runs on the fourth step.
    countdown = seconds;
    next_directior = next;
    write_countdown();
    OpenIntermission();
    if (sys* game = sys::instance()) {
        game->play_resources_mus("Intermission", true);
    }
}

void battle_ui::OpenIntermission() {
    set_active(m_intermission, true);
    // Schedules a single step; Countdown asks for the next one itself, so cancelling the pending
    // call stops the whole chain.
    invoke(kCountdownMethod, kCountdownStep);
}

void battle_ui::Countdown() {
    // Zero or a negative start value ends the intermission on this step without scheduling
    // another.
    if (countdown <= 0) {
        ContinueGame();
        return;
    }
    countdown -= 1;
    write_countdown();
    invoke(kCountdownMethod, kCountdownStep);
}

void battle_ui::write_countdown() {
    set_text(m_countdown_text,
             format(screen_language(kCountdownFormat), std::to_string(countdown)));
}

void battle_ui::ContinueGame() {
    m_warning_time = 0.0f;
    if (sys* game = sys::instance()) {
        game->play_resources_mus("attack_scene", true);
    }
    // The drone goes back only if it is still active; one that has already left the scene is not
    // returned twice.
    if (Drone_white && Drone_white->active_in_hierarchy()) {
        if (auto* drone = Drone_white->get_component<Drone>()) {
            drone->ReturnObject();
        }
    }
    message_ptr play = m_play_next.take();
    // The script to start travels as a string of the message, taken from the value that
    // on_intermission stored.
    play->m_string.push_back(next_directior);
    cmessage_center::post(std::move(play));
    cmessage_center::post(m_hide_weapoom.take());
    cmessage_center::post(m_hide_property.take());
    cmessage_center::post(m_continue_game.take());
    // The panel is shown last because hide_battle_ui may have hidden it during the intermission.
    set_active(m_intermission, false);
    show(true);
}

void battle_ui::on_drone() {
    sys* game = sys::instance();
    if (!game) {
        return;
    }
    // The reference is kept so that ContinueGame can send the drone back when the intermission
    // ends.
    Drone_white = game->GetOhterItem("Drone_white");
    engine::SceneObject* start =
        m_intermission ? m_intermission->find_child("UpLevelBackground/StartGame") : nullptr;
    if (auto* drone = Drone_white ? Drone_white->get_component<Drone>() : nullptr) {
        // The start button's transform is passed as the place, or null when the button is not
        // found.
        drone->Pos(start ? &start->transform() : nullptr);
    }
}

void battle_ui::on_restart() {
    // Without this, the old level's countdown would run out in the restarted one and start the
    // script still held in next_directior.
    cancel_invoke(kCountdownMethod);
    set_active(m_intermission, false);
    for (int slot = 1; slot <= sys::kPropSlots; ++slot) {
        if (engine::UiTexture* texture = slot_texture(slot)) {
            texture->clear_texture();
        }
    }
}

void battle_ui::on_stop_countdown() {
    // Only the timer stops: the intermission stays open with its remaining seconds, and the area
    // that holds the StartGame button is switched on so that the player can end it by hand.
    show(true);
    cancel_invoke(kCountdownMethod);
    if (engine::SceneObject* area =
            m_intermission ? m_intermission->find_child("UpLevelBackground") : nullptr) {
        area->set_active(true);
    }
}

// ---- displays ------------------------------------------------------------------------------

void battle_ui::UpdaterRemainingEnemy(int now, int max) {
    // The caption is a child of the bar, so without a bar there is nothing to write.
    if (!m_scaller) {
        return;
    }
    m_scaller->set_value(
        engine::UiProgressBar::fraction(static_cast<float>(now), static_cast<float>(max)));
    if (engine::SceneObject* caption = m_scaller->object().find_child("Label")) {
        if (auto* label = caption->get_component<engine::UiLabel>()) {
            label->set_text(fraction_text(now, max));
        }
    }
}

void battle_ui::show_bottom_line(int hp, int max) {
    if (m_bottom_line) {
        m_bottom_line->set_value(
            engine::UiProgressBar::fraction(static_cast<float>(hp), static_cast<float>(max)));
    }
    set_text(m_bottom_line_enemy_lable, fraction_text(hp, max));
    // The comparison is with the maximum, not with the previous value: each report below full
    // strength starts the flash anew, and a report at full strength leaves a running one to time
    // out.
    if (hp != max) {
        ShowWarning();
    }
}

void battle_ui::ShowWarning() {
    set_active(m_warning, true);
    // Sets the time instead of adding to it, so repeated hits keep the flash going but never
    // stretch it beyond 2.5 seconds after the last one.
    m_warning_time = kWarningSeconds;
}

void battle_ui::set_all_level_num(const std::string& text) {
    const std::optional<int> total = parse_int(text);
    // Text that does not parse is logged and leaves the numbers and labels as they were.
    if (!total) {
        engine::DebugLog::write("battle_ui: AllLevelNum \"" + text + "\" is not a whole number");
        return;
    }
    m_AllLevelNum = static_cast<float>(*total);
    // Here the label gets the full total; set_current_level_num later replaces it by the rest.
    write_total(m_AllLevelNum);
    write_current();
}

void battle_ui::set_current_level_num(const std::string& text) {
    const std::optional<int> current = parse_int(text);
    if (!current) {
        engine::DebugLog::write("battle_ui: CurrentLevelNum \"" + text +
                                "\" is not a whole number");
        return;
    }
    m_CurrentLevelNum = static_cast<float>(*current);
    write_current();
    // The total label now shows what is left: with a total of 10 and a current number of 3 it
    // reads 7 behind its prefix, while m_AllLevelNum itself stays 10.
    write_total(m_AllLevelNum - m_CurrentLevelNum);
}

void battle_ui::write_total(float total) {
    set_text(m_AllLevelNum_lable,
             screen_language(kTotalPrefix) + engine::UiLabel::float_text(total));
}

void battle_ui::write_current() {
    set_text(m_CurrentLevelNum_lable, format(screen_language(kCurrentFormat),
                                             engine::UiLabel::float_text(m_CurrentLevelNum)));
}

void battle_ui::UpdareActiveProps() {
    const sys* game = sys::instance();
    if (!game || !game->m_config) {
        return;
    }
    for (int slot = 1; slot <= sys::kPropSlots; ++slot) {
        const auto held = game->m_activeProps.find(slot);
        engine::UiTexture* texture = slot_texture(slot);
        // Slots without a prop are skipped, not blanked; ActiveProps and on_restart do the
        // clearing.
        if (held == game->m_activeProps.end() || !texture) {
            continue;
        }
        texture->set_enabled(true);
        texture->set_texture("icon/" +
                             game->m_config->get_active_props_value(held->second, "icon"));
    }
}

// ---- lookups -------------------------------------------------------------------------------

engine::UiTexture* battle_ui::slot_texture(int slot) const {
    engine::SceneObject* slots = m_MT ? m_MT->find_child("right_base") : nullptr;
    // Slots count from 1 and children from 0, so slot 3 is child 2. The bounds test also covers a
    // hierarchy with fewer children than there are slots.
    if (!slots || slot < 1 || slot > slots->transform().child_count()) {
        return nullptr;
    }
    engine::SceneObject* texture =
        slots->transform().child(slot - 1).object().find_child("Texture");
    return texture ? texture->get_component<engine::UiTexture>() : nullptr;
}

unit_ex* battle_ui::player() {
    // The lookup is repeated as long as the reference is empty, so a character that appears later
    // is still found. The result can be null, and callers have to test it.
    if (!m_player) {
        if (const sys* game = sys::instance(); game && game->m_player) {
            m_player = game->m_player->get_component<unit_ex>();
        }
    }
    return m_player.get();
}

}  // namespace bulwark
