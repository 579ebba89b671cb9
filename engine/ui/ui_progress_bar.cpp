/*
 * Holds a bar's value and passes it on to the foreground sprite. Both setters go through
 * show_value, so a sprite attached later takes on the current value at once.
 */
#include "engine/ui/ui_progress_bar.h"

#include <cmath>

#include "engine/ui/ui_sprite.h"

namespace engine {

void UiProgressBar::set_value(float value) {
    const float clamped = ui_clamp01(value);
    if (clamped == m_value) {
        return;
    }
    // Value and sprite are updated before the callbacks run, so a handler sees the new state.
    m_value = clamped;
    show_value();
    invoke_all(m_on_change, CallArg{&object()});
}

void UiProgressBar::set_foreground(UiSprite* sprite) {
    m_foreground = sprite;
    show_value();
}

float UiProgressBar::fraction(float current, float max) {
    if (max == 0.0f) {
        return 0.0f;
    }
    // The result is not clamped: 5 of 4 gives 1.25. A quotient that overflows to infinity gives 0.
    const float quotient = current / max;
    return std::isfinite(quotient) ? quotient : 0.0f;
}

void UiProgressBar::show_value() {
    if (UiSprite* sprite = m_foreground.get()) {
        sprite->set_fill_amount(m_value);
    }
}

void UiProgressBar::visit_refs(RefVisitor& v) {
    UiWidget::visit_refs(v);
    v(m_foreground);
    visit_callback_refs(v, m_on_change);
}

}  // namespace engine
