#include "screens/double_box.h"

#include "core/message_center.h"

namespace bulwark {

void set_ui_root_shown(const engine::Ref<engine::SceneObject>& root, bool shown) {
    if (root && !root->is_destroying()) {
        root->set_active(shown);
    }
}

const engine::MethodTable& double_box::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&engine::Component::method_table())
                                                 .add("ok", &double_box::ok)
                                                 .add("close", &double_box::close);
    return table;
}

void double_box::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_ui_root);
}

void double_box::ok() {
    close();
    if (m_msg) {
        cmessage_center::post(m_msg);
    }
}

void double_box::close() {
    object().set_active(false);
    set_ui_root_shown(m_ui_root, true);
}

void double_box::on_enable() {
    set_ui_root_shown(m_ui_root, false);
}

void double_box::on_disable() {
    set_ui_root_shown(m_ui_root, true);
}

}  // namespace bulwark
