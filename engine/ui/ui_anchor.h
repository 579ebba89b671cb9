#pragma once

#include <array>

#include "engine/scene/component.h"
#include "engine/ui/ui_component_lookup.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class UiRoot;
class UiWidget;

enum class UiEdge { left, right, bottom, top };

// Keeps edges of the widget on its object at edges of target rectangles, in the late pass:
// edge = target's low edge + relative x target's extent + absolute (layout units of the
// widget's parent). The target's rectangle is its widget's, or for a UiRoot the visible
// screen. Anchoring both edges of an axis sets the widget's size along it; one edge moves
// the widget and keeps its size.
class UiAnchor : public Component {
    BULWARK_COMPONENT(UiAnchor)
public:
    struct Point {
        Ref<SceneObject> target;
        float relative = 0.0f;
        float absolute = 0.0f;
    };

    void set_anchor(UiEdge edge, SceneObject* target, float relative, float absolute);
    void clear_anchor(UiEdge edge) { m_points[index(edge)] = {}; }
    const Point& anchor(UiEdge edge) const { return m_points[index(edge)]; }

    // Places the widget now.
    void apply();

    void visit_refs(RefVisitor& v) override;

protected:
    void late_update() override { apply(); }

private:
    static std::size_t index(UiEdge edge) { return static_cast<std::size_t>(edge); }
    // The last target's rectangle, kept while a placement reads the edges that share it.
    struct LastTarget {
        const SceneObject* object = nullptr;
        bool found = false;
        UiRect rect{};
    };
    // The components that give a target its rectangle, asked every frame.
    struct TargetLookup {
        UiComponentLookup<UiWidget> widget;
        UiComponentLookup<UiRoot> root;
    };

    // The edge's place in the parent's space; false when it is not anchored or has no rect.
    bool edge_value(UiEdge edge, const Transform& space, LastTarget& last, float& out);
    // The target's rectangle in the space; false when the target has neither a widget nor a
    // root.
    bool target_rect(UiEdge edge, const SceneObject& target, const Transform& space, UiRect& out);

    std::array<Point, 4> m_points;
    bool m_reported = false;
    UiComponentLookup<UiWidget> m_widget;
    std::array<TargetLookup, 4> m_targets;
};

}  // namespace engine
