/*
 * Slides the object down to its resting place and fades it in when enabled, and leaves its alpha
 * at zero when disabled.
 */
#include "screens/widgets/ui_show_hide_effect.h"

#include "core/sys.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_tween.h"

namespace bulwark {

void ui_show_hide_effect::on_enable() {
    // Recorded once, because a later enable may find the object partway down its slide, and that
    // position would become the new resting place.
    if (!m_init) {
        m_end_position = transform().local_position();
        m_init = true;
    }
    const engine::Vec3 start = m_end_position + engine::Vec3(0.0f, slide_height, 0.0f);
    transform().set_local_position(start);
    engine::UiTween::begin(object(), engine::UiTweenProperty::position, start, m_end_position,
                           slide_time)
        .set_ease(engine::UiEase::ease_in_out);
    if (sys* game = sys::instance()) {
        game->add_alpha_anim(object(), slide_time, 0.0f, 1.0f, 0.0f);
    }
}

void ui_show_hide_effect::on_disable() {
    // With both components present the panel is cleared and the sprite keeps its alpha.
    if (auto* panel = get_component<engine::UiPanel>()) {
        panel->set_alpha(0.0f);
    } else if (auto* sprite = get_component<engine::UiSprite>()) {
        sprite->set_alpha(0.0f);
    }
}

}  // namespace bulwark
