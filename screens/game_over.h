#pragma once

#include "core/message.h"
#include "core/message_records.h"
#include "core/message_types.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"

namespace bulwark {

// The defeat panel. Once per level start it first offers a revive, for diamonds or a rewarded
// ad, for ten seconds of real time (gameplay stands at time scale 0 meanwhile); afterwards, or
// on a later defeat, its end page shows the level's diamonds and offers the menu, doubling
// them by an ad, or a restart that spends a life and plays the level again.
//
// It hears the bus only through the game state's handler list.
class game_over : public engine::Component, public IMessage {
    BULWARK_COMPONENT(game_over)
    BULWARK_METHODS()

public:
    static constexpr float kReviveSeconds = 10.0f;
    static constexpr int kPromptRewardReceived = 17;
    static constexpr int kPromptNoDiamonds = 18;
    static constexpr const char* kNoLivesText = "Not enough lives to play!\nDo you need to buy?";

    // The revive page is offered at the next defeat.
    bool opportunity = false;
    // Found at "fail" and "agen" when the scene leaves them empty.
    engine::Ref<engine::SceneObject> m_endpage;
    engine::Ref<engine::SceneObject> m_oppopage;
    // Whole seconds left on the revive countdown, and the real time of its last step.
    float m_time = 0.0f;
    float m_realtimeSinceStartup = 0.0f;

    void message(const s_message& message) override;
    void visit_refs(engine::RefVisitor& v) override;

    // End page: "Restart", "main", "double".
    void click(engine::SceneObject* pressed);
    // Revive page: "ads", "dia".
    void OpportunityGame(engine::SceneObject* pressed);
    void Opportunity();
    void DoubleDia();

    // The countdown, stepped once a frame after drawing.
    engine::Routine StartTime();

protected:
    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    void show_defeat();
    void leave_with_the_play();
    void close_and_resume();
    void show_revive_page();
    void show_end_page();
    void show_field_huds(bool shown);
    void restart_level();
    void close_to_menu();
    // Posts the defeat's statistics event with the level.
    void post_level(kept_messages& records);

    // What the panel posts as it opens, in the frame the character falls.
    kept_messages m_over_with_ads{msg::vistel_gameOver_showAds, {.ints = 1}, 1};
    kept_messages m_over{msg::vistel_gameOver, {.ints = 1}, 1};
};

}  // namespace bulwark
