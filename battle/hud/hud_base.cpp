/*
 * Drives a unit's hit-point bar, its reload bar and the numbers floated over it. InitHUD and the
 * UpdateHPSliderAndText overloads end in the virtual UpdateHPSlider, so an override of that one
 * method sees their changes. ShowReload starts a routine that fills the reload bar frame by frame,
 * and m_reload holds it so that the next reload can stop it.
 */
#include "battle/hud/hud_base.h"

#include <string>

#include "core/config.h"
#include "core/sys.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

template <class T>
T* child_component(const engine::SceneObject& object, std::string_view path) {
    engine::SceneObject* child = object.find_child(path);
    return child ? child->get_component<T>() : nullptr;
}

std::string language_text(int id) {
    const sys* game = sys::instance();
    return game && game->m_config ? game->m_config->get_language(id) : std::string();
}

}  // namespace

// m_reload is left out and starts empty: with the handle copied, a reload on the copy could stop
// the original's routine.
HudBase::HudBase(const HudBase& other)
    : engine::Component(other),
      m_slier(other.m_slier),
      m_reload_slider(other.m_reload_slider),
      m_reload_label(other.m_reload_label),
      m_hud_text(other.m_hud_text) {}

void HudBase::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_slier);
    v(m_reload_slider);
    v(m_reload_label);
    v(m_hud_text);
}

void HudBase::on_create() {
    // The lookup gives null when the child or its component is missing, and the reference then
    // stays empty.
    if (!m_slier) {
        m_slier = child_component<engine::UiProgressBar>(object(), "Sprite");
    }
    if (!m_reload_slider) {
        m_reload_slider = child_component<engine::UiProgressBar>(object(), "reload");
    }
    if (!m_reload_label) {
        m_reload_label = child_component<engine::UiLabel>(object(), "reload/Label");
    }
    if (!m_hud_text) {
        m_hud_text = get_component<engine::UiFloatingText>();
    }
}

void HudBase::InitHUD(int) {
    UpdateHPSlider(1.0f);
}

void HudBase::HideHpHUD() {
    if (m_slier) {
        m_slier->object().set_active(false);
    }
}

void HudBase::UpdateHPSlider(float num) {
    if (m_slier) {
        m_slier->set_value(num);
    }
}

void HudBase::UpdateHPSliderAndText(int max_hp, int now_hp) {
    // The counts become floats before they are divided: 30 of 120 gives 0.25, where whole numbers
    // would give 0.
    UpdateHPSlider(
        engine::UiProgressBar::fraction(static_cast<float>(now_hp), static_cast<float>(max_hp)));
}

void HudBase::UpdateHPSliderAndText(int max_hp, int now_hp, int) {
    UpdateHPSliderAndText(max_hp, now_hp);
}

void HudBase::UpdateHPSliderAndText(float num, int) {
    UpdateHPSlider(num);
}

void HudBase::UpdateHPText(int) {}

void HudBase::ShowReload(int language, float time) {
    if (!m_reload_slider) {
        return;
    }
    if (m_reload_label) {
        m_reload_label->set_text(language_text(language));
    }
    m_reload_slider->object().set_active(true);
    // Stopped before m_reload is overwritten, as the old routine could not be reached afterwards
    // and would hide the bar during the new reload.
    stop_routine(m_reload);
    m_reload = start_routine(IEnumeratorUpdate(time));
}

void HudBase::ShowReload(float time) {
    ShowReload(kReloadText, time);
}

// Counts the frame it starts in, like every later one, and hides the bar in the frame after
// the one that filled it.
engine::Routine HudBase::IEnumeratorUpdate(float time) {
    float remaining = time;
    // For 2 s at 0.5 s a frame the bar gets 0.25, 0.5, 0.75 and 1, and is hidden in the fifth
    // frame. A time of 0 or less skips the loop, and with it the division, and hides the bar at
    // once.
    while (remaining > 0.0f) {
        remaining -= world().clock().delta_time();
        // Tested on each pass, because the bar may go while the routine waits.
        if (m_reload_slider) {
            m_reload_slider->set_value((time - remaining) / time);
        }
        co_await engine::next_frame();
    }
    if (m_reload_slider) {
        m_reload_slider->object().set_active(false);
    }
}

void HudBase::ShowHudText(int value, float seconds) {
    ShowHudText(value, engine::Color(1.0f, 0.0f, 0.0f, 1.0f), seconds);
}

void HudBase::ShowHudText(int value, engine::Color colour, float seconds) {
    if (m_hud_text) {
        m_hud_text->show(std::to_string(value), colour, seconds);
    }
}

void HudBase::ShowHudText(int value, engine::Color colour) {
    ShowHudText(value, colour, 1.0f);
}

}  // namespace bulwark
