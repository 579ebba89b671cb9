/*
 * Offers the gold of the level a second time and holds the world clock at 0 meanwhile. message()
 * opens the panel with the current amount, and click() either closes it or asks for a rewarded ad
 * whose callback runs Opportunity(). Both ways out pass through close(), which hides the panel and
 * sets the time scale back to 1.
 */
#include "screens/glod_double_ui.h"

#include <string>

#include "core/config.h"
#include "core/message_center.h"
#include "core/message_types.h"
#include "core/sys.h"
#include "engine/scene/world.h"
#include "screens/rewarded_ad.h"
#include "screens/screen_state.h"

namespace bulwark {

namespace {

constexpr std::string_view kPanel = "GlodDoubleUI";

}  // namespace

const engine::MethodTable& GlodDoubleUI::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&engine::Component::method_table())
                                                 .add("click", &GlodDoubleUI::click)
                                                 .add("Opportunity", &GlodDoubleUI::Opportunity);
    return table;
}

void GlodDoubleUI::on_start() {
    const config& texts = screen_tables(kPanel);
    set_label_at(&object(), "winning/main/main", texts.get_language(kTextBack), kPanel);
    set_label_at(&object(), "winning/double/Label", texts.get_language(kTextDouble), kPanel);
    set_label_at(&object(), "winning/trophy/Label", texts.get_language(kTextCaption), kPanel);
}

void GlodDoubleUI::on_destroy() {
    cmessage_center::unregister_handler(this);
}

void GlodDoubleUI::message(const s_message& message) {
    if (message.m_type != msg::show_double_glod) {
        return;
    }
    object().set_active(true);
    set_label_at(&object(), "winning/trophy/num", std::to_string(screen_game(kPanel).m_level_gold),
                 kPanel);
    world().clock().set_time_scale(0.0f);
}

void GlodDoubleUI::click(engine::SceneObject* pressed) {
    if (!pressed) {
        return;
    }
    if (pressed->name() == "main") {
        close();
    } else if (pressed->name() == "double") {
        // Paying and closing are left to the callback, so a press on "double" alone changes
        // neither the gold nor the panel here.
        show_rewarded_ad(*this, [](GlodDoubleUI& panel) { panel.Opportunity(); });
    }
}

void GlodDoubleUI::Opportunity() {
    sys& state = screen_game(kPanel);
    // With 120 gold collected in the level, this adds another 120.
    state.add_gold(state.m_level_gold);
    // Closed before the prompt is requested, so the offer is already hidden and the time scale
    // back at 1 by then.
    close();
    state.ShowPromptGUI(kPromptRewardReceived);
}

void GlodDoubleUI::close() {
    object().set_active(false);
    world().clock().set_time_scale(1.0f);
}

}  // namespace bulwark
