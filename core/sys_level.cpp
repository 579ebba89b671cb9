/*
 * Keeps the level's enemy count, switches units on and off, and decides when a wave or the game is
 * over. Most results leave as messages: a record is taken from m_level_posts, filled with its
 * values and posted to the message center. Intermission and EndGame are routines that poll
 * field_busy and post only once units and pickups are gone, while ShowIntermissionUI posts the
 * same intermission record at once.
 */
#include <string>

#include "core/message_center.h"
#include "core/message_types.h"
#include "core/scenes_manager.h"
#include "core/sys.h"
#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

constexpr float kFieldCheckPeriod = 2.0f;
constexpr float kClearFieldDelay = 0.5f;

void post(kept_messages& records) {
    cmessage_center::post(records.take());
}

void post_int(kept_messages& records, int value) {
    message_ptr m = records.take();
    m->m_ints.push_back(value);
    cmessage_center::post(std::move(m));
}

void post_text(kept_messages& records, const std::string& text) {
    message_ptr m = records.take();
    m->m_string.push_back(text);
    cmessage_center::post(std::move(m));
}

void post_intermission(kept_messages& records, int seconds, bool is_boss, const std::string& next) {
    message_ptr m = records.take();
    m->m_bools.push_back(is_boss);
    m->m_ints.push_back(seconds);
    m->m_string.push_back(next);
    cmessage_center::post(std::move(m));
}

}  // namespace

void sys::InitScenes(const std::string& scene_name) {
    // The new scene's pools are made after it loads.
    m_level_enemies = 0;
    required(m_scenesManager, "scene loader").LoadScenes(scene_name);
}

void sys::SetRemainingEnemy(int number) {
    m_remaining_enemy = number;
    post_int(m_level_posts.set_remaining_enemy, m_remaining_enemy);
}

// The count stops at 0: 3 becomes 2, while 0 or a negative value becomes 0. The message goes out
// even when the number did not change.
void sys::ChangeRemainingEnemy() {
    m_remaining_enemy = m_remaining_enemy <= 0 ? 0 : m_remaining_enemy - 1;
    post_int(m_level_posts.change_remaining_enemy, m_remaining_enemy);
}

int sys::GetRemainingEnemy(int) const {
    return m_remaining_enemy;
}

// InitFortDate is false both when no defences service exists and when the service reports failure,
// so this line is logged for either; the level carries on.
void sys::InitButtomLine(int hp) {
    if (!InitFortDate(hp)) {
        engine::DebugLog::write("sys: InitButtomLine: the scene has no defence line");
    }
}

void sys::AllLevelNum(const std::string& text) {
    post_text(m_level_posts.all_level_num, text);
}

void sys::CurrentLevelNum(const std::string& text) {
    post_text(m_level_posts.current_level_num, text);
}

void sys::ShowIntermissionUI(int seconds, bool is_boss, const std::string& next) {
    post_intermission(m_level_posts.intermission, seconds, is_boss, next);
}

void sys::OpenSurviving() {
    post(m_level_posts.open_surviving);
}

void sys::StopBattleUICountdown() {
    post(m_level_posts.stop_battle_ui_countdown);
}

void sys::ContinueDirector() {
    m_pause = false;
}

void sys::StopPlayerDirector() {
    engine::SceneObject& player = required(m_player, "character");
    // Fire is stopped before the behaviour is switched off. ContinuePlayerDirector only switches
    // the behaviour back on.
    StopUnitFire(player);
    SetUnitBehaviour(player, false);
}

void sys::ContinuePlayerDirector() {
    SetUnitBehaviour(required(m_player, "character"), true);
}

void sys::StartAllEnemyDirector() {
    for (engine::SceneObject* unit : live_units()) {
        if (unit->compare_tag("enemy")) {
            SetUnitBehaviour(*unit, true);
        }
    }
}

// A killed zombie leaves m_units from inside the damage call, so the walk goes over a copy.
void sys::OpportunityGame() {
    for (engine::SceneObject* unit : live_units()) {
        if (unit->compare_tag("enemy")) {
            KillUnit(*unit);
        }
    }
}

// "wait" trace lines follow the wait panel, which has no other trace of its own.
void sys::show_wait() {
    required(m_wait, "wait panel").set_active(true);
    engine::Trace::record("wait", engine::JsonObject().field("shown", true));
}

void sys::hide_wait() {
    required(m_wait, "wait panel").set_active(false);
    engine::Trace::record("wait", engine::JsonObject().field("shown", false));
}

// Goes by name, not by the "enemy" tag: one live unit not called "player" keeps the field busy.
// Empty references are skipped.
bool sys::field_busy() const {
    for (const auto& unit : m_units) {
        if (unit && unit->name() != "player") {
            return true;
        }
    }
    return AnyPickupOnField();
}

// A busy field starts a fresh routine and ends this one, so the check repeats every 2 seconds. If
// the field clears 3 seconds in, the check at 2 fails, the one at 4 passes and the messages go out
// at about 4.5. The string is taken by value because it must outlive the waits.
engine::Routine sys::Intermission(int time, bool is_boss, std::string next) {
    co_await engine::wait_seconds(kFieldCheckPeriod);
    if (field_busy()) {
        start_routine(Intermission(time, is_boss, next));
        co_return;
    }
    co_await engine::wait_seconds(kClearFieldDelay);
    post_intermission(m_level_posts.intermission, time, is_boss, next);
    post(m_level_posts.restart_treeains);
    // The gold is read only here, after the waits, so the message carries the amount as it stands
    // once the field is clear.
    post_int(m_level_posts.show_drone, m_level_gold);
    post(m_level_posts.reload);
}

// Waits as Intermission does. The field is not checked again after the last half second, and the
// level number is read only then.
engine::Routine sys::EndGame() {
    co_await engine::wait_seconds(kFieldCheckPeriod);
    if (field_busy()) {
        start_routine(EndGame());
        co_return;
    }
    co_await engine::wait_seconds(kClearFieldDelay);
    post(m_level_posts.game_win);
    add_level(m_now_level_num);
    post_int(m_level_posts.vistel_game_win, m_now_level_num);
}

}  // namespace bulwark
