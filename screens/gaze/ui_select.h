#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace bulwark {

// A story choice button: its click starts the level script m_director and hides m_root. The
// gaze pointer also hovers the button's parent, which can show the choice as a whole.
class ui_select : public engine::Component {
    BULWARK_COMPONENT(ui_select)
    BULWARK_METHODS()

public:
    // "<file>,<script>"; empty starts nothing.
    std::string m_director;
    // Hidden on click; its own object when empty.
    engine::Ref<engine::SceneObject> m_root;

    void visit_refs(engine::RefVisitor& v) override;

    void click();
};

}  // namespace bulwark
