#pragma once

#include <array>
#include <cstdint>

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
// the widget and keeps its size. A placement that moved nothing is not worked out again while
// nothing it reads changes (the transforms' change counts, the widgets' sizes and pivots, the
// roots' visible sizes): a HUD's anchors hold still nearly every frame.
class UiAnchor : public Component {
    BULWARK_COMPONENT(UiAnchor)
public:
    struct Point {
        Ref<SceneObject> target;
        float relative = 0.0f;
        float absolute = 0.0f;
    };

    void set_anchor(UiEdge edge, SceneObject* target, float relative, float absolute);
    void clear_anchor(UiEdge edge);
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
    void place(UiWidget& widget, const Transform& parent);

    // What a placement reads, as bits: equal readings place the widget alike. A transform's
    // change count stands for its world pose: every placement that finds a rectangle reads
    // the target's and the parent's world pose, which leaves them and their ancestors clean,
    // so any later move of theirs moves the count.
    struct Shape {
        // A widget's size and pivot, or a root's visible size (a root has no widget).
        std::uint32_t width = 0, height = 0, pivot_x = 0, pivot_y = 0;
        bool operator==(const Shape&) const = default;
    };
    enum class Source : std::uint8_t { none, widget, root };
    struct TargetReading {
        const SceneObject* object = nullptr;
        std::uint64_t changes = 0;
        Source source = Source::none;
        Shape shape;
        bool operator==(const TargetReading&) const = default;
    };
    struct Reading {
        const UiWidget* widget = nullptr;
        std::uint64_t changes = 0;
        Shape shape;
        std::array<TargetReading, 4> targets{};
        bool operator==(const Reading&) const = default;
    };
    // The reading of the last placement, while that placement moved nothing; a copy (the
    // anchor's, on another object) places afresh.
    struct SettledReading {
        SettledReading() = default;
        SettledReading(const SettledReading&) {}
        SettledReading& operator=(const SettledReading&) {
            settled = false;
            return *this;
        }
        Reading reading;
        bool settled = false;
    };
    static Shape shape_of(const UiWidget& widget);
    static Shape shape_of(const UiRoot& root);
    Reading read(const UiWidget& widget);
    TargetReading read_target(UiEdge edge, const SceneObject* target);
    // Whether the placement would read what the settled one read (and so place the widget
    // where it is).
    bool reads_as_settled(const UiWidget& widget);

    std::array<Point, 4> m_points;
    bool m_reported = false;
    UiComponentLookup<UiWidget> m_widget;
    std::array<TargetLookup, 4> m_targets;
    SettledReading m_settled;
};

}  // namespace engine
