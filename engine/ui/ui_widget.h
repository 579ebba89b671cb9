#pragma once

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class UiRoot;

// A rectangle of the UI: size in its own local layout units, a pivot (0..1 on each axis, the
// point of the rectangle at the object's local origin), a depth (higher is drawn and hit
// first), a colour and an alpha. What it shows is left to the subclasses; a plain UiWidget is
// an empty rectangle that anchors and layouts can use.
class UiWidget : public Component {
    BULWARK_COMPONENT(UiWidget)
public:
    float width() const { return m_width; }
    float height() const { return m_height; }
    // Negative and NaN sizes count as 0.
    void set_width(float width);
    void set_height(float height);
    void set_size(float width, float height);

    Vec2 pivot() const { return m_pivot; }
    // Moves the object so that the rectangle stays where it was.
    void set_pivot(Vec2 pivot);

    int depth() const { return m_depth; }
    void set_depth(int depth) { m_depth = depth; }
    Color color() const { return m_color; }
    void set_color(Color color) { m_color = color; }
    float alpha() const { return m_alpha; }
    // Clamped to 0..1, NaN as 0.
    void set_alpha(float alpha);

    // Own alpha times the alpha of every enabled panel on this object and its ancestors
    // (this widget itself excepted); 0 under a culled panel.
    float effective_alpha() const;
    // The colour with its alpha multiplied by the effective alpha.
    Color effective_color() const;

    // The rectangle in the object's local units.
    UiRect local_rect() const;
    // The bounds of the rectangle's corners mapped into another transform's local space.
    UiRect rect_in(const Transform& space) const;

    UiRoot* root() const;

private:
    float m_width = 100.0f;
    float m_height = 100.0f;
    Vec2 m_pivot{0.5f, 0.5f};
    int m_depth = 0;
    Color m_color = Color::white();
    float m_alpha = 1.0f;
};

// Clamps to 0..1 and reads NaN as 0: the rule of every fill, value and alpha in the toolkit.
float ui_clamp01(float value);

}  // namespace engine
