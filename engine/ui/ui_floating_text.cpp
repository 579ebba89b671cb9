/*
 * Shows short-lived labels that rise and fade. show() creates a labelled child and an entry of age
 * 0 for it; update() ages the entries, moves and fades their children, and destroys those whose
 * time is up.
 */
#include "engine/ui/ui_floating_text.h"

#include "engine/scene/world.h"
#include "engine/ui/ui_label.h"

namespace engine {

// The entries are left out on purpose: they refer to the original's children, which two components
// would then age and move.
UiFloatingText::UiFloatingText(const UiFloatingText& other)
    : Component(other),
      m_rise(other.m_rise),
      m_font_size(other.m_font_size),
      m_time_base(other.m_time_base) {}

SceneObject& UiFloatingText::show(std::string text, Color color, float duration) {
    SceneObject& child = world().create_object("FloatingText", &object());
    UiLabel& label = child.add_component<UiLabel>();
    label.set_text(std::move(text));
    label.set_color(color);
    label.set_font_size(m_font_size);
    m_entries.push_back({&child, 0.0f, duration});
    return child;
}

void UiFloatingText::update() {
    // Most of the time nothing floats: a HUD under each unit need not touch its world.
    if (m_entries.empty()) {
        return;
    }
    const Clock& clock = world().clock();
    const float dt =
        m_time_base == UiTimeBase::real ? clock.unscaled_delta_time() : clock.delta_time();
    std::vector<Entry> kept;
    for (Entry entry : m_entries) {
        SceneObject* child = entry.label.get();
        // The child may have been destroyed elsewhere; its entry is dropped by not being kept.
        if (!child || child->is_destroying()) {
            continue;
        }
        entry.age += dt;
        // With a duration of 2 and a rise of 40, age 0.5 gives f = 0.25: height 10, alpha 0.75. A
        // duration of 0 or less counts as finished, which also avoids dividing by zero.
        const float f = entry.duration > 0.0f ? entry.age / entry.duration : 1.0f;
        if (f >= 1.0f) {
            world().destroy(*child);
            continue;
        }
        child->transform().set_local_position({0.0f, m_rise * f, 0.0f});
        if (UiLabel* label = child->get_component<UiLabel>()) {
            label->set_alpha(1.0f - f);
        }
        kept.push_back(entry);
    }
    m_entries = std::move(kept);
}

}  // namespace engine
