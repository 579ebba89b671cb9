#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace bulwark {

// The one-button message box. While it is shown the UI under m_ui_root is hidden.
class single_box : public engine::Component {
    BULWARK_COMPONENT(single_box)
    BULWARK_METHODS()

public:
    // Hidden while the box is shown; may stay empty.
    engine::Ref<engine::SceneObject> m_ui_root;

    void visit_refs(engine::RefVisitor& v) override;

    void close();

protected:
    void on_enable() override;
    void on_disable() override;
};

// Shows or hides a panel's root object, leaving one that is going away alone.
void set_ui_root_shown(const engine::Ref<engine::SceneObject>& root, bool shown);

}  // namespace bulwark
