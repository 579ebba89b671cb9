#pragma once

#include "core/message.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace bulwark {

// The pause panel of the battle HUD: gameplay stands at time scale 0 while it shows; any of
// its buttons sets it going again, "continue" back into the level, "main" to the menu.
//
// It hears the bus only through the game state's handler list.
class game_pause : public engine::Component, public IMessage {
    BULWARK_COMPONENT(game_pause)
    BULWARK_METHODS()

public:
    // The UI the panel stands in, set by the scene; the panel itself never reads it.
    engine::Ref<engine::SceneObject> m_root;

    void visit_refs(engine::RefVisitor& v) override;
    void message(const s_message& message) override;

    // "continue", "main".
    void click(engine::SceneObject* pressed);

protected:
    void on_destroy() override;
};

}  // namespace bulwark
