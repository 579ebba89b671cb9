/*
 * Hides the UI behind a message box while the box is enabled and brings it back afterwards.
 * on_disable also restores the root when something other than close switches the box off.
 */
#include "screens/single_box.h"

namespace bulwark {

void set_ui_root_shown(const engine::Ref<engine::SceneObject>& root, bool shown) {
    // The reference is tested first because the destroying check reads through it.
    if (root && !root->is_destroying()) {
        root->set_active(shown);
    }
}

const engine::MethodTable& single_box::method_table() {
    static const engine::MethodTable table =
        engine::MethodTable(&engine::Component::method_table()).add("close", &single_box::close);
    return table;
}

void single_box::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_ui_root);
}

void single_box::close() {
    object().set_active(false);
    set_ui_root_shown(m_ui_root, true);
}

void single_box::on_enable() {
    set_ui_root_shown(m_ui_root, false);
}

void single_box::on_disable() {
    set_ui_root_shown(m_ui_root, true);
}

}  // namespace bulwark
