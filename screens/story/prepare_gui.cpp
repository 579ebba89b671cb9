/*
 * Builds the chooser's cells from a flat list of texts and turns presses into bus messages. A show
 * message stores the texts, and build makes one cell per triple, named after the position of its
 * first text. select_game reads that name back to find the script reference, so cell names and
 * m_selects have to stay in step. The fixed buttons take the separate route through click.
 */
#include "screens/story/prepare_gui.h"

#include "core/message_center.h"
#include "core/message_types.h"
#include "core/sys.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_sprite.h"
#include "screens/story/script_reference.h"
#include "screens/story/story_panel.h"

namespace bulwark {

namespace {

constexpr const char* kPanel = "prepare_gui";
constexpr std::size_t kTriple = 3;

void post_and_hide(engine::SceneObject& panel, std::string_view type) {
    cmessage_center::post(make_message(type));
    panel.set_active(false);
}

}  // namespace

int story_root_y(int count) {
    // Each choice adds three texts and so lowers the root by 50: 3 texts give 0, 6 give -50. The
    // division drops the fraction towards zero, so 4 texts would give -66 + 50 = -16.
    return (count * -50) / 3 + 50;
}

const engine::MethodTable& prepare_gui::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&engine::Component::method_table())
                                                 .add("click", &prepare_gui::click)
                                                 .add("select_game", &prepare_gui::select_game);
    return table;
}

void prepare_gui::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_select_res);
    v(m_select_root);
    v(m_select_base);
}

void prepare_gui::on_destroy() {
    leave_bus(*this);
}

void prepare_gui::message(const s_message& message) {
    if (message.m_type == msg::show_prepare_gui) {
        show(message, true);
    } else if (message.m_type == msg::show_prepare_gui2) {
        show(message, false);
    }
}

void prepare_gui::show(const s_message& message, bool with_base) {
    object().set_active(true);
    // A message without texts keeps the cells and m_selects of the last one, so the panel can come
    // back with the same choices; only the base is switched.
    if (!message.m_string.empty()) {
        if (sys* game = sys::instance()) {
            // The old cells hang under this root and would share names and positions with the new
            // ones, so they go first.
            game->remove_child(m_select_root.get());
        }
        m_selects = message.m_string;
        if (const std::size_t extra = m_selects.size() % kTriple; extra != 0) {
            engine::DebugLog::write(std::string(kPanel) + ": \"" + message.m_type + "\" ends in " +
                                    std::to_string(extra) + " text(s) short of a whole choice; " +
                                    "they are ignored");
            // Seven texts leave one over and are cut to six, which makes two cells. build and
            // select_game count on whole triples when they read one and two places past a cell's
            // index.
            m_selects.resize(m_selects.size() - extra);
        }
        build();
    }
    if (m_select_base && !m_select_base->is_destroying()) {
        m_select_base->set_active(with_base);
    }
}

void prepare_gui::build() {
    if (!m_select_res || !m_select_root) {
        engine::DebugLog::write(std::string(kPanel) + ": no cell template or cell root");
        return;
    }
    for (std::size_t i = 0; i < m_selects.size(); i += kTriple) {
        engine::SceneObject& cell = world().instantiate(*m_select_res, m_select_root.get());
        // The name is the index into m_selects, not the cell's number: the third cell is called
        // "6".
        cell.set_name(std::to_string(i));
        engine::Transform& t = cell.transform();
        // Dividing by three gives the cell's number, so index 6 is cell 2 and sits at y = 200.
        t.set_local_position({0.0f, static_cast<float>(i / kTriple) * kCellStep, 0.0f});
        t.set_local_scale({-1.0f, 1.0f, 1.0f});
        t.set_local_rotation(engine::Quat::identity());
        cell.set_active(true);
        set_label_text(cell.find_child("Label"), m_selects[i]);
        engine::SceneObject* picture = cell.find_child("Sprite");
        if (auto* sprite = picture ? picture->get_component<engine::UiSprite>() : nullptr) {
            sprite->set_sprite_name(m_selects[i + 1]);
        }
    }
    engine::Transform& root = m_select_root->transform();
    engine::Vec3 position = root.local_position();
    // The count passed is that of the texts, not of the cells; x and z keep their values.
    position.y = static_cast<float>(story_root_y(static_cast<int>(m_selects.size())));
    root.set_local_position(position);
}

void prepare_gui::select_game(engine::SceneObject* pressed) {
    const std::optional<std::size_t> index = cell_index(pressed, kPanel);
    if (!index) {
        return;
    }
    // The index comes from an object's name, so it may lie past the list. With six texts, 3 passes
    // because its reference is text 5, while 4 is refused.
    if (*index + 2 >= m_selects.size()) {
        engine::DebugLog::write(std::string(kPanel) + ": no choice " + std::to_string(*index) +
                                "; ignored");
        return;
    }
    // A reference without a comma posts nothing, and the panel stays open for another choice.
    if (post_script_reference(m_selects[*index + 2], kPanel)) {
        object().set_active(false);
    }
}

void prepare_gui::click(engine::SceneObject* pressed) {
    if (!pressed) {
        return;
    }
    const std::string& name = pressed->name();
    // Names other than these three do nothing and leave the panel open.
    if (name == "map") {
        post_and_hide(object(), msg::show_map_gui);
    } else if (name == "pack") {
        post_and_hide(object(), msg::show_sz_gui);
    } else if (name == "recharge") {
        post_and_hide(object(), msg::show_recharge_gui);
    }
}

}  // namespace bulwark
