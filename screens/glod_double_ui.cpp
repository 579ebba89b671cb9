#include "screens/glod_double_ui.h"

#include <stdexcept>
#include <string>

#include "core/config.h"
#include "core/message_center.h"
#include "core/message_types.h"
#include "core/sys.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_label.h"
#include "screens/rewarded_ad.h"

namespace bulwark {

namespace {

sys& game() {
    sys* state = sys::instance();
    if (!state) {
        throw std::runtime_error("GlodDoubleUI: no game state");
    }
    return *state;
}

const config& tables() {
    sys& state = game();
    if (!state.m_config) {
        throw std::runtime_error("GlodDoubleUI: no configuration");
    }
    return *state.m_config;
}

void set_label(engine::SceneObject& root, const char* path, const std::string& text) {
    engine::SceneObject* child = root.find_child(path);
    auto* label = child ? child->get_component<engine::UiLabel>() : nullptr;
    if (!label) {
        engine::DebugLog::write(std::string("GlodDoubleUI: no label at ") + path);
        return;
    }
    label->set_text(text);
}

}  // namespace

const engine::MethodTable& GlodDoubleUI::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&engine::Component::method_table())
                                                 .add("click", &GlodDoubleUI::click)
                                                 .add("Opportunity", &GlodDoubleUI::Opportunity);
    return table;
}

void GlodDoubleUI::on_start() {
    const config& texts = tables();
    set_label(object(), "winning/main/main", texts.get_language(kTextBack));
    set_label(object(), "winning/double/Label", texts.get_language(kTextDouble));
    set_label(object(), "winning/trophy/Label", texts.get_language(kTextCaption));
}

void GlodDoubleUI::on_destroy() {
    if (cmessage_center* bus = cmessage_center::instance()) {
        bus->remove_handle(this);
    }
}

void GlodDoubleUI::message(const s_message& message) {
    if (message.m_type != msg::show_double_glod) {
        return;
    }
    object().set_active(true);
    set_label(object(), "winning/trophy/num", std::to_string(game().m_level_gold));
    world().clock().set_time_scale(0.0f);
}

void GlodDoubleUI::click(engine::SceneObject* pressed) {
    if (!pressed) {
        return;
    }
    if (pressed->name() == "main") {
        close();
    } else if (pressed->name() == "double") {
        show_rewarded_ad(*this, [](GlodDoubleUI& panel) { panel.Opportunity(); });
    }
}

void GlodDoubleUI::Opportunity() {
    sys& state = game();
    state.add_gold(state.m_level_gold);
    close();
    state.ShowPromptGUI(kPromptRewardReceived);
}

void GlodDoubleUI::close() {
    object().set_active(false);
    world().clock().set_time_scale(1.0f);
}

}  // namespace bulwark
