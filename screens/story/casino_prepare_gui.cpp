/*
 * Builds a column of choices from a bus message and starts the script behind the one pressed. A
 * show_casino_gui message with texts clears the old cells, read_entries parses the texts into
 * m_selects, and build makes one cell per entry. A press comes back through select_game, which
 * reads the label text off the cell and looks it up with find. The text on show is thus the key
 * that ties a cell to its script, so changing a cell's label after build breaks the lookup.
 */
#include "screens/story/casino_prepare_gui.h"

#include <algorithm>

#include "core/message_center.h"
#include "core/message_types.h"
#include "core/sys.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_label.h"
#include "screens/story/prepare_gui.h"
#include "screens/story/script_reference.h"
#include "screens/story/story_panel.h"

namespace bulwark {

namespace {

constexpr const char* kPanel = "casino_prepare_gui";

// The label text of a pressed cell: the pressed object's child "Label", else its parent's.
const engine::UiLabel* cell_label(const engine::SceneObject* pressed) {
    // The press may report the cell or a child of it, so the object itself is tried first and then
    // its parent. A null press makes both candidates null and the search ends without a label.
    const engine::SceneObject* candidates[] = {pressed, pressed ? pressed->parent() : nullptr};
    for (const engine::SceneObject* o : candidates) {
        const engine::SceneObject* child = o ? o->find_child("Label") : nullptr;
        if (const auto* label = child ? child->get_component<engine::UiLabel>() : nullptr) {
            return label;
        }
    }
    return nullptr;
}

}  // namespace

const engine::MethodTable& casino_prepare_gui::method_table() {
    static const engine::MethodTable table =
        engine::MethodTable(&engine::Component::method_table())
            .add("click", &casino_prepare_gui::click)
            .add("select_game", &casino_prepare_gui::select_game);
    return table;
}

void casino_prepare_gui::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_select_res);
    v(m_select_root);
}

void casino_prepare_gui::on_destroy() {
    leave_bus(*this);
}

const std::string* casino_prepare_gui::find(const std::string& label) const {
    // The labels are distinct, so the first match is the only one. The returned pointer refers
    // into m_selects and holds only until read_entries changes the list.
    for (const auto& [text, reference] : m_selects) {
        if (text == label) {
            return &reference;
        }
    }
    return nullptr;
}

void casino_prepare_gui::message(const s_message& message) {
    if (message.m_type != msg::show_casino_gui) {
        return;
    }
    object().set_active(true);
    // Without texts the panel comes up with the cells and choices it already had.
    if (message.m_string.empty()) {
        return;
    }
    if (sys* game = sys::instance()) {
        // The old cells have to go before build runs, since it starts again at the root's origin
        // and new cells would land on top of them.
        game->remove_child(m_select_root.get());
    }
    read_entries(message);
    build();
}

void casino_prepare_gui::read_entries(const s_message& message) {
    m_selects.clear();
    for (const std::string& text : message.m_string) {
        const std::vector<std::string> parts = split_text(text, ';');
        // Only the first two parts count: "A;x;y" gives the label "A" and the script "x".
        if (parts.size() < 2) {
            engine::DebugLog::write(std::string(kPanel) + ": the entry \"" + text +
                                    "\" has no ';' between its label and script; skipped");
            continue;
        }
        // A label given twice keeps its first place and takes the later script.
        auto known = std::find_if(m_selects.begin(), m_selects.end(),
                                  [&](const auto& entry) { return entry.first == parts[0]; });
        // The texts "A;x", "B;y", "A;z" end as A with z, followed by B with y.
        if (known != m_selects.end()) {
            known->second = parts[1];
        } else {
            m_selects.emplace_back(parts[0], parts[1]);
        }
    }
}

void casino_prepare_gui::build() {
    if (!m_select_res || !m_select_root) {
        engine::DebugLog::write(std::string(kPanel) + ": no cell template or cell root");
        return;
    }
    for (std::size_t n = 0; n < m_selects.size(); ++n) {
        engine::SceneObject& cell = world().instantiate(*m_select_res, m_select_root.get());
        // The name is just the row number; select_game goes by the label text instead.
        cell.set_name(std::to_string(n));
        engine::Transform& t = cell.transform();
        // With a step of 100, cells 0, 1 and 2 stand at y 0, 100 and 200 under the root.
        t.set_local_position({0.0f, static_cast<float>(n) * kCellStep, 0.0f});
        t.set_local_scale({-1.0f, 1.0f, 1.0f});
        t.set_local_rotation(engine::Quat::identity());
        cell.set_active(true);
        set_label_text(cell.find_child("Label"), m_selects[n].first);
    }
    engine::Transform& root = m_select_root->transform();
    engine::Vec3 position = root.local_position();
    // Only the height depends on the number of cells; x and z stay as the scene placed them.
    position.y = static_cast<float>(story_root_y(static_cast<int>(m_selects.size())));
    root.set_local_position(position);
}

void casino_prepare_gui::select_game(engine::SceneObject* pressed) {
    const engine::UiLabel* label = cell_label(pressed);
    const std::string* reference = label ? find(label->text()) : nullptr;
    if (!reference) {
        engine::DebugLog::write(std::string(kPanel) + ": the pressed cell names no choice; " +
                                "ignored");
        return;
    }
    // The panel hides only when the reference was accepted; otherwise it stays open for another
    // press.
    if (post_script_reference(*reference, kPanel)) {
        object().set_active(false);
    }
}

void casino_prepare_gui::click(engine::SceneObject* pressed) {
    if (pressed && pressed->name() == "store") {
        cmessage_center::post(make_message(msg::show_store_gui));
    } else if (pressed && pressed->name() == "clothes") {
        cmessage_center::post(make_message(msg::show_pack_gui));
    }
    object().set_active(false);
}

}  // namespace bulwark
