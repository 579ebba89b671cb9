/*
 * Looks up a label by its path below a root object and sets its text; a null root, a missing child
 * and a child without a label all end in the same log line.
 */
#include "screens/screen_state.h"

#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_label.h"

namespace bulwark {

void set_label_at(engine::SceneObject* root, const char* path, const std::string& text,
                  std::string_view panel) {
    engine::SceneObject* child = root ? root->find_child(path) : nullptr;
    auto* label = child ? child->get_component<engine::UiLabel>() : nullptr;
    if (!label) {
        engine::DebugLog::write(std::string(panel) + ": no label at " + path);
        return;
    }
    label->set_text(text);
}

}  // namespace bulwark
