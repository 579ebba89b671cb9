/*
 * Offers three choices and starts the script of the one picked. message stores the script
 * references and starts each choice's animation; click turns a button name into an index into the
 * same list and hides the panel once the script request is posted.
 */
#include "screens/story/select_vehicle_gui.h"

#include "core/message_types.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_sprite.h"
#include "screens/story/script_reference.h"
#include "screens/story/story_panel.h"

namespace bulwark {

namespace {

constexpr const char* kPanel = "select_vehicle_gui";
constexpr float kSeconds = 1.0f;
const engine::Vec3 kSlide{0.0f, 100.0f, 0.0f};

}  // namespace

const engine::MethodTable& select_vehicle_gui::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&engine::Component::method_table())
                                                 .add("click", &select_vehicle_gui::click);
    return table;
}

void select_vehicle_gui::on_destroy() {
    leave_bus(*this);
}

void select_vehicle_gui::message(const s_message& message) {
    if (message.m_type != msg::select_vehicle || !has_texts(message, kChoices, kPanel)) {
        return;
    }
    m_vehicles.clear();
    object().set_active(true);
    for (std::size_t i = 0; i < kChoices; ++i) {
        // Stored before the child is looked up, so that a missing child does not shift the indexes
        // of later references.
        m_vehicles.push_back(message.m_string[i]);
        engine::SceneObject* choice = object().find_child(std::to_string(i));
        if (!choice) {
            continue;
        }
        // The delays are 0, 0.2 and 0.4 seconds.
        const float delay = kStagger * static_cast<float>(i);
        fade_in(*choice, kSeconds, delay);
        slide_in(*choice, kSeconds, kSlide, delay);
        if (auto* sprite = choice->get_component<engine::UiSprite>()) {
            // Makes the choice transparent at once, so that it does not show while its delay runs.
            sprite->set_alpha(0.0f);
        }
    }
}

void select_vehicle_gui::click(engine::SceneObject* pressed) {
    const std::string name = pressed ? pressed->name() : std::string();
    // "select_0", an unknown name and a missing object all give entry 0.
    const std::size_t entry = name == "select_2" ? 2 : name == "select_1" ? 1 : 0;
    // The list is empty until the first accepted message and holds three entries after it, so this
    // catches only an early press.
    if (entry >= m_vehicles.size()) {
        engine::DebugLog::write(std::string(kPanel) + ": a choice before any was offered; " +
                                "ignored");
        return;
    }
    if (post_script_reference(m_vehicles[entry], kPanel)) {
        object().set_active(false);
    }
}

}  // namespace bulwark
