#pragma once

#include <string>
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_tween.h"

namespace engine {

// Floating texts over its object (damage numbers over a HUD): each shown text is a label on a
// new child that rises rise_distance layout units and fades from opaque to clear, both
// linearly over its duration, and is then destroyed. Game time by default, so the texts
// freeze with the game.
class UiFloatingText : public Component {
    BULWARK_COMPONENT(UiFloatingText)
public:
    float rise_distance() const { return m_rise; }
    void set_rise_distance(float distance) { m_rise = distance; }
    int font_size() const { return m_font_size; }
    void set_font_size(int size) { m_font_size = size; }
    UiTimeBase time_base() const { return m_time_base; }
    void set_time_base(UiTimeBase base) { m_time_base = base; }

    // The child carrying the text; destroyed when it has floated for duration seconds.
    SceneObject& show(std::string text, Color color, float duration);
    std::size_t shown_count() const { return m_entries.size(); }

    // A copy shows none of the original's texts.
    UiFloatingText() = default;
    UiFloatingText(const UiFloatingText& other);

protected:
    void update() override;

private:
    struct Entry {
        Ref<SceneObject> label;
        float age = 0.0f;
        float duration = 0.0f;
    };

    float m_rise = 40.0f;
    int m_font_size = 20;
    UiTimeBase m_time_base = UiTimeBase::game;
    std::vector<Entry> m_entries;
};

}  // namespace engine
