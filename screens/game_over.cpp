#include "screens/game_over.h"

#include <string>

#include "battle/defences/aircraft_bombing.h"
#include "core/config.h"
#include "core/message_center.h"
#include "core/message_types.h"
#include "core/parse.h"
#include "core/sys.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "engine/services/lives.h"
#include "engine/ui/ui_panel.h"
#include "screens/rewarded_ad.h"
#include "screens/screen_state.h"

namespace bulwark {

namespace {

constexpr std::string_view kPanel = "game_over";

void prompt(int id) {
    if (sys* state = sys::instance()) {
        state->ShowPromptGUI(id);
    }
}

}  // namespace

const engine::MethodTable& game_over::method_table() {
    static const engine::MethodTable table =
        engine::MethodTable(&engine::Component::method_table())
            .add("click", &game_over::click)
            .add("OpportunityGame", &game_over::OpportunityGame)
            .add("Opportunity", &game_over::Opportunity)
            .add("DoubleDia", &game_over::DoubleDia);
    return table;
}

void game_over::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_endpage);
    v(m_oppopage);
}

void game_over::on_create() {
    if (!m_endpage) {
        m_endpage = object().find_child("fail");
    }
    if (!m_oppopage) {
        m_oppopage = object().find_child("agen");
    }
}

void game_over::on_enable() {
    show_field_huds(false);
}

void game_over::on_disable() {
    show_field_huds(true);
}

// The HUDs that follow things on the field (the units' bars, the tick and cross of a defence
// being placed) go while the panel covers the field, and come back as they were once it
// closes: a placement a revive lets go on shows its buttons again. Culling their root's panel
// touches no active flag, so the defeat's frame allocates nothing.
void game_over::show_field_huds(bool shown) {
    const sys* game = sys::instance();
    auto* huds =
        game && game->m_HUD_root ? game->m_HUD_root->get_component<engine::UiPanel>() : nullptr;
    if (huds) {
        huds->set_culled(!shown);
    }
}

void game_over::on_destroy() {
    cmessage_center::unregister_handler(this);
}

void game_over::message(const s_message& message) {
    const std::string& type = message.m_type;
    if (type == msg::game_over) {
        show_defeat();
    } else if (type == msg::login) {
        leave_with_the_play();
    } else if (type == msg::start_game || type == msg::agen_game) {
        opportunity = true;
    }
}

// A defeat still shown when the play ends another way (a Restart refused for want of lives,
// then a win) goes with the play, and so does the standstill it put the game in: the next
// level would start on a stopped clock, its script never getting past loading its scene.
void game_over::leave_with_the_play() {
    if (object().active_self()) {
        close_and_resume();
    }
}

// The panel stopped the game when it opened; whatever closes it lets the game run again.
void game_over::close_and_resume() {
    object().set_active(false);
    world().clock().set_time_scale(1.0f);
}

void game_over::show_defeat() {
    object().set_active(true);
    world().clock().set_time_scale(0.0f);
    if (opportunity) {
        show_revive_page();
        opportunity = false;
        post_level(m_over_with_ads);
    } else {
        show_end_page();
        post_level(m_over);
    }
}

void game_over::post_level(kept_messages& records) {
    message_ptr message = records.take();
    message->m_ints.push_back(screen_game(kPanel).get_now_level());
    cmessage_center::post(std::move(message));
}

void game_over::show_revive_page() {
    if (m_endpage) {
        m_endpage->set_active(false);
    }
    if (m_oppopage) {
        m_oppopage->set_active(true);
    }
    m_time = kReviveSeconds;
    m_realtimeSinceStartup = world().clock().real_time_since_startup();
    set_label_at(m_oppopage.get(), "time", std::to_string(static_cast<int>(m_time)), kPanel);
    set_label_at(m_oppopage.get(), "dia/Label",
                 screen_tables(kPanel).get_config_value("opportunity_dia", "num"), kPanel);
    start_routine(StartTime());
}

void game_over::show_end_page() {
    if (m_endpage) {
        m_endpage->set_active(true);
    }
    if (m_oppopage) {
        m_oppopage->set_active(false);
    }
    set_label_at(m_endpage.get(), "trophy/num", std::to_string(screen_game(kPanel).m_level_dia),
                 kPanel);
}

// The stamp moves by exactly one second a step, so a late frame is made up over the next
// frames rather than skipped.
engine::Routine game_over::StartTime() {
    while (m_time > 0.0f) {
        co_await engine::end_of_frame();
        if (world().clock().real_time_since_startup() - m_realtimeSinceStartup > 1.0f) {
            m_realtimeSinceStartup += 1.0f;
            m_time -= 1.0f;
            set_label_at(m_oppopage.get(), "time", std::to_string(static_cast<int>(m_time)),
                         kPanel);
        }
    }
    show_end_page();
}

void game_over::OpportunityGame(engine::SceneObject* pressed) {
    if (!pressed) {
        return;
    }
    const std::string& name = pressed->name();
    if (name == "ads") {
        show_rewarded_ad(*this, [](game_over& panel) { panel.Opportunity(); });
    } else if (name == "dia") {
        sys& state = screen_game(kPanel);
        const int price = to_int(screen_tables(kPanel).get_config_value("opportunity_dia", "num"));
        if (state.cost_dia(price)) {
            Opportunity();
        } else {
            prompt(kPromptNoDiamonds);
        }
    }
}

// Gameplay stays frozen: the air strike sets the time scale back once it flies in. A scene
// without one has nothing that would, so gameplay resumes at once there.
void game_over::Opportunity() {
    sys& state = screen_game(kPanel);
    post_type(msg::show_battle_ui);
    post_type(msg::revive_player);
    if (AircraftBombing* strike = state.m_aircraftBombing.get()) {
        strike->Move();
    } else {
        engine::DebugLog::write("game_over: no air strike to fly; gameplay resumes at once");
        world().clock().set_time_scale(1.0f);
    }
    object().set_active(false);
    state.m_pause = false;
}

void game_over::click(engine::SceneObject* pressed) {
    if (!pressed) {
        return;
    }
    const std::string& name = pressed->name();
    if (name == "Restart") {
        restart_level();
    } else if (name == "main") {
        close_to_menu();
    } else if (name == "double") {
        show_rewarded_ad(*this, [](game_over& panel) { panel.DoubleDia(); });
    }
}

// A life buys a fresh run of the kept level script: the field is cleared, the script replayed
// (which also lets the director go on) and gameplay runs again.
void game_over::restart_level() {
    sys& state = screen_game(kPanel);
    engine::LivesManager* lives = state.m_LivesManager.get();
    if (!lives) {
        engine::DebugLog::write("game_over: no lives manager");
        return;
    }
    if (lives->lives() < 1) {
        const message_ptr to_shop = make_message(msg::shop);
        state.double_box(kNoLivesText, *to_shop);
        return;
    }
    lives->consume_life();
    post_type(msg::restart_game);
    post_type(msg::agen_game);
    post_type(msg::show_battle_ui);
    close_and_resume();
}

void game_over::close_to_menu() {
    post_type(msg::login);
    post_type(msg::restart_game);
    close_and_resume();
}

void game_over::DoubleDia() {
    sys& state = screen_game(kPanel);
    state.add_dia(state.m_level_dia);
    object().set_active(false);
    prompt(kPromptRewardReceived);
    post_type(msg::login);
    post_type(msg::restart_game);
    world().clock().set_time_scale(1.0f);
}

}  // namespace bulwark
