#include <string>

#include "core/config.h"
#include "core/director.h"
#include "core/guide_calls.h"
#include "core/message_center.h"
#include "core/message_types.h"
#include "core/other_item.h"
#include "core/parse.h"
#include "core/scenes_manager.h"
#include "core/sys.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

// Where a placed defence's box collider sits once the placement ends.
constexpr float kReviveCameraDelay = 1.5f;

bool is_under(const engine::SceneObject* object, const engine::SceneObject& ancestor) {
    for (; object; object = object->parent()) {
        if (object == &ancestor) {
            return true;
        }
    }
    return false;
}

}  // namespace

void sys::message(const s_message& message) {
    const std::string& type = message.m_type;
    if (type == msg::delect) {
        if (engine::PrefStore* store = prefs()) {
            store->delete_all();
        }
    } else if (type == msg::add_live) {
        required(m_LivesManager, "lives manager").fill_lives();
    } else if (type == msg::start_game) {
        on_start_game(message);
    } else if (type == msg::login) {
        on_login();
    } else if (type == msg::restart_game) {
        restart_game();
    } else if (type == msg::agen_game) {
        on_agen_game();
    } else if (type == msg::continue_game) {
        continue_game();
    } else if (type == msg::game_intermission || type == msg::stop_battle_ui_countdown) {
        m_between_waves = true;
    } else if (type == msg::opportunity_game) {
        return;
    } else if (type == msg::move_camera_buttonline) {
        on_move_camera_buttonline();
    } else if (type == msg::revive_player) {
        on_revive_player();
    }
}

void sys::on_start_game(const s_message& message) {
    m_now_level_director = message.m_string.at(0);
    m_level_dia = 0;
    m_player_level_challenge = to_int(message.m_string.at(1));
    m_local_player_level_challenge_DiaEnemy_num = 0;
    const std::string key =
        "player_level_challenge_DiaEnemy_num" + std::to_string(m_player_level_challenge);
    engine::PrefStore* store = prefs();
    m_player_level_challenge_DiaEnemy_num = store ? store->get_int(key, 0) : 0;
}

void sys::on_login() {
    m_now_level_director.clear();
    m_level_dia = 0;
    m_level_gold = 0;
    // Without a loader there are no scenes it made.
    if (m_scenesManager) {
        m_scenesManager->DestroyScenes();
    }
}

void sys::on_agen_game() {
    if (m_now_level_director.empty()) {
        return;
    }
    if (director* levels = director::GetInstance()) {
        levels->play_director(m_now_level_director);
    }
    m_pause = false;
}

void sys::on_move_camera_buttonline() {
    SetCameraTarget(m_enemyTaget.get());
    for (engine::SceneObject* unit : live_units()) {
        SetUnitBehaviour(*unit, false);
    }
    for (engine::SceneObject* fort : placed_forts()) {
        SetFortBehaviour(*fort, false);
    }
}

void sys::on_revive_player() {
    start_routine(DelayFunc(kReviveCameraDelay, [self = engine::Ref<sys>(this)] {
        if (self) {
            self->SetCameraTarget(self->m_player.get());
        }
    }));
    for (engine::SceneObject* unit : live_units()) {
        SetUnitBehaviour(*unit, true);
    }
    for (engine::SceneObject* fort : placed_forts()) {
        SetFortBehaviour(*fort, true);
    }
}

// The placed defences go with their objects, so what pointed at one of them (the object
// being placed, the tutorial's target) is forgotten with it; pools and the survivors' bullet
// list start empty, and the routines that were waiting for a clear field end.
void sys::restart_game() {
    m_between_waves = false;
    SetCameraTarget(m_player.get());
    m_local_player_level_challenge_DiaEnemy_num = 0;
    if (m_fort_root) {
        if (GuideMoveTagetObj && is_under(GuideMoveTagetObj.get(), *m_fort_root)) {
            GuideMoveTagetObj = nullptr;
            isGuideMoveTagetObj = false;
        }
        remove_child(m_fort_root.get());
    }
    m_now_edit_fort = nullptr;
    m_now_edit_surviving = nullptr;
    RestartFortPools();
    RestartEnemyPools();
    if (m_other_item) {
        m_other_item->RestartGame();
    }
    stop_all_routines();
    // The survivors' bullets hang under sys; forgetting them would keep them for good.
    for (const auto& shot : m_bullet_res) {
        if (shot) {
            world().destroy(*shot);
        }
    }
    m_bullet_res.clear();
    remove_child(m_damage_text_root.get());
    remove_child(m_glod_root.get());
    m_Paid_gun.clear();
    m_level_dia = 0;
    end_lesson();
}

// A lesson left half-way goes with its level: its frame would otherwise stay over the menu
// and hold every press but the one it waited for.
void sys::end_lesson() {
    isGuide = false;
    isGuideCoinWalk = false;
    if (auto* overlay = world().find_service<guide_calls>()) {
        overlay->close_overlay(*this);
    }
}

void sys::continue_game() {
    m_level_gold = 0;
    m_between_waves = false;
    if (m_now_edit_fort || m_now_edit_surviving) {
        ShowPromptGUI(kPromptPlacementEndedByWave);
    }
    return_edit_fort();
    return_edit_surviving();
    settle_placed_forts();
    cmessage_center::post(m_level_posts.show_battle_ui.take());
}

void sys::return_edit_fort() {
    engine::SceneObject* fort = m_now_edit_fort.get();
    if (!fort) {
        return;
    }
    PushEditFort(*fort);
    refund_gold(m_now_edit_fort_paid);
    m_now_edit_fort = nullptr;
    m_now_edit_fort_paid = 0;
    EndEditCamera();
}

void sys::return_edit_surviving() {
    engine::SceneObject* surviving = m_now_edit_surviving.get();
    if (!surviving) {
        return;
    }
    HideUnitHUD(*surviving);
    PushEditSurviving(*surviving);
    refund_gold(m_now_edit_surviving_paid);
    m_now_edit_surviving = nullptr;
    m_now_edit_surviving_paid = 0;
    EndEditCamera();
}

}  // namespace bulwark
