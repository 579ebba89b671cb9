/*
 * Answers a click by posting m_director as a script reference and only then hiding the choice, so
 * a reference that could not be posted leaves the choice up to be clicked again.
 */
#include "screens/gaze/ui_select.h"

#include "screens/story/script_reference.h"

namespace bulwark {

const engine::MethodTable& ui_select::method_table() {
    static const engine::MethodTable table =
        engine::MethodTable(&engine::Component::method_table()).add("click", &ui_select::click);
    return table;
}

void ui_select::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_root);
}

void ui_select::click() {
    if (!m_director.empty() && !post_script_reference(m_director, "ui_select")) {
        return;
    }
    engine::SceneObject& root = m_root ? *m_root : object();
    if (!root.is_destroying()) {
        root.set_active(false);
    }
}

}  // namespace bulwark
