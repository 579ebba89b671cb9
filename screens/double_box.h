#pragma once

#include "core/message.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace bulwark {

// The confirm box: OK posts the message the game state handed it, close posts nothing. While
// the box is shown the UI under m_ui_root is hidden.
class double_box : public engine::Component {
    BULWARK_COMPONENT(double_box)
    BULWARK_METHODS()

public:
    // Hidden while the box is shown; may stay empty.
    engine::Ref<engine::SceneObject> m_ui_root;
    // Posted by OK, the same record each press; none until the game state shows the box.
    message_ptr m_msg;

    void visit_refs(engine::RefVisitor& v) override;

    void ok();
    void close();

protected:
    void on_enable() override;
    void on_disable() override;
};

// Shows or hides a panel's root object, leaving one that is going away alone.
void set_ui_root_shown(const engine::Ref<engine::SceneObject>& root, bool shown);

}  // namespace bulwark
