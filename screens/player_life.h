#pragma once

#include "core/message.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_label.h"

namespace bulwark {

// The lives panel: the lives manager's lives and time to the next life, and the player's gold.
// The lives manager calls OnLivesChanged and OnTimeToNextLifeChanged through bindings set in
// the scene; each writes its own text, and both are written again whenever the panel is shown.
// Its add-life button posts "add_live", on which the game state fills the lives.
//
// It hears the bus only while its object stands in the game state's handler list, and leaves
// the bus when destroyed.
class player_life : public engine::Component, public IMessage {
    BULWARK_COMPONENT(player_life)
    BULWARK_METHODS()

public:
    // The object whose label shows the lives.
    engine::Ref<engine::SceneObject> m_life;
    // The object whose label shows the time to the next life.
    engine::Ref<engine::SceneObject> m_time;
    engine::Ref<engine::UiLabel> m_gold;

    void visit_refs(engine::RefVisitor& v) override;

    void message(const s_message& message) override;
    void net_message(const s_net_message&) override {}

    void show_gold();
    void OnLivesChanged();
    void OnTimeToNextLifeChanged();
    void add_life();

protected:
    void on_enable() override;
    void on_destroy() override;
};

}  // namespace bulwark
