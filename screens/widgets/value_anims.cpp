/*
 * Moves a shown value toward its target by one step per frame, sized by the world clock's frame
 * time, then writes it to a sprite's fill or a label's text.
 */
#include "screens/widgets/value_anims.h"

#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_sprite.h"

namespace bulwark {

void ui_bar_anim::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_bar);
}

// Stores a fraction: 30 of 120 gives 0.25, which a bar at 1.0 reaches in 0.75 s at speed 1.
void ui_bar_anim::set_val(double target, double max) {
    m_target_val = target / max;
}

void ui_bar_anim::update() {
    const double step = m_speed * static_cast<double>(world().clock().delta_time());
    // Snapping inside the last step keeps the bar from swinging around its target.
    if (std::abs(m_cur_val - m_target_val) > step) {
        m_cur_val += m_cur_val < m_target_val ? step : -step;
    } else {
        m_cur_val = m_target_val;
    }
    if (auto* sprite = m_bar ? m_bar->get_component<engine::UiSprite>() : nullptr) {
        sprite->set_fill_amount(static_cast<float>(m_cur_val));
    }
}

void ui_num_anim::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_label);
}

void ui_num_anim::update() {
    // The step grows with the target: for 50 at speed 10, a 0.1 s frame adds 0.5.
    const float step = world().clock().delta_time() * m_target / m_speed;
    if (std::abs(m_cur - m_target) > step) {
        m_cur += m_cur < m_target ? step : -step;
        // Within a step counts as arrived, so a distance of a whole number of steps ends too.
        if (std::abs(m_cur - m_target) <= step) {
            m_cur = m_target;
            if (auto* states = m_label ? m_label->get_component<engine::Animator>() : nullptr) {
                states->play(pulse_state, 0, 0.0f);
            }
        }
    }
    if (auto* label = m_label ? m_label->get_component<engine::UiLabel>() : nullptr) {
        // The cast drops the fraction, so 7.9 shows as 7.
        label->set_text(std::to_string(static_cast<int>(m_cur)));
    }
}

}  // namespace bulwark
