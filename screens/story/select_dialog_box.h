#pragma once

#include "core/message.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace bulwark {

// A question with its own answers: "show_select_dialog" carries the text and the two messages
// that "ok" and the other button post. The UI under m_common_root hides while it shows.
//
// It hears the bus only through the game state's handler list.
class select_dialog_box : public engine::Component, public IMessage {
    BULWARK_COMPONENT(select_dialog_box)
    BULWARK_METHODS()

public:
    // The question's label.
    engine::Ref<engine::SceneObject> m_des;
    engine::Ref<engine::SceneObject> m_common_root;
    message_ptr m_ok_message;
    message_ptr m_no_message;

    void visit_refs(engine::RefVisitor& v) override;
    void message(const s_message& message) override;

    // "ok" posts the OK message, any other the no message.
    void click(engine::SceneObject* pressed);

protected:
    void on_destroy() override;
};

}  // namespace bulwark
