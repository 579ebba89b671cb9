#pragma once

#include <vector>

#include "engine/scene/ref.h"
#include "engine/ui/ui_callback.h"
#include "engine/ui/ui_sprite.h"

namespace engine {

// A bar showing a value in 0..1 through the fill amount of its foreground sprite.
class UiProgressBar : public UiWidget {
    BULWARK_COMPONENT(UiProgressBar)
public:
    float value() const { return m_value; }
    // Clamped to 0..1, NaN as 0; a change notifies the callbacks with this object.
    void set_value(float value);

    UiSprite* foreground() const { return m_foreground.get(); }
    void set_foreground(UiSprite* sprite);
    std::vector<UiCallback>& on_change() { return m_on_change; }

    // current / max, or 0 when max is 0 (or the quotient is not a number): an empty bar.
    static float fraction(float current, float max);

    void visit_refs(RefVisitor& v) override;

private:
    void show_value();

    float m_value = 0.0f;
    Ref<UiSprite> m_foreground;
    std::vector<UiCallback> m_on_change;
};

}  // namespace engine
