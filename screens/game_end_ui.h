#pragma once

#include "core/message.h"
#include "core/message_records.h"
#include "core/message_types.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace bulwark {

// The win panel: the diamonds collected in the level, the way back to the menu and an offer
// to double the diamonds by a rewarded ad. It leaves the time scale alone.
//
// It hears the bus only through the game state's handler list.
class GameEndUI : public engine::Component, public IMessage {
    BULWARK_COMPONENT(GameEndUI)
    BULWARK_METHODS()

public:
    static constexpr int kPromptRewardReceived = 17;

    // Always the child "winning".
    engine::Ref<engine::SceneObject> m_winpage;
    // Set by the scene; shown on "game_end".
    engine::Ref<engine::SceneObject> m_failpage;

    void message(const s_message& message) override;
    void visit_refs(engine::RefVisitor& v) override;

    // "main", "double".
    void click(engine::SceneObject* pressed);
    void Opportunity();

protected:
    void on_create() override;
    void on_destroy() override;

private:
    void show_win();
    void show_second_page();
    void close_to_menu();

    // Posted as the panel opens, in the frame that ends the level.
    kept_messages m_hide_battle_ui{msg::hide_battle_ui, {}, 1};
};

}  // namespace bulwark
