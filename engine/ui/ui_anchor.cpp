/*
 * Turns up to four edge anchors into a local position and, where both edges of an axis are
 * anchored, a size. apply skips the work when everything a placement depends on still matches the
 * settled reading; otherwise place asks edge_value, and through it target_rect, for each edge. A
 * second reading taken after placing decides whether the result counts as settled, and changing an
 * anchor clears that mark. Edges are measured in the parent's space, so a widget without a parent
 * is left alone.
 */
#include "engine/ui/ui_anchor.h"

#include <algorithm>
#include <bit>

#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_widget.h"

namespace engine {

bool UiAnchor::target_rect(UiEdge edge, const SceneObject& target, const Transform& space,
                           UiRect& out) {
    TargetLookup& lookup = m_targets[index(edge)];
    if (const UiWidget* widget = lookup.widget.of(target)) {
        out = widget->rect_in(space);
        return true;
    }
    const UiRoot* root = lookup.root.of(target);
    if (!root) {
        return false;
    }
    // The visible area is centred on the root's origin, so its corners lie half the size away on
    // either side.
    const Vec2 half = root->visible_size() * 0.5f;
    const Vec3 a =
        space.inverse_transform_point(root->transform().transform_point({-half.x, -half.y, 0.0f}));
    const Vec3 b =
        space.inverse_transform_point(root->transform().transform_point({half.x, half.y, 0.0f}));
    // Uniting two zero-size rectangles puts the smaller coordinates in min even when the space
    // mirrors an axis.
    out = UiRect{{a.x, a.y}, {a.x, a.y}}.united({{b.x, b.y}, {b.x, b.y}});
    return true;
}

void UiAnchor::set_anchor(UiEdge edge, SceneObject* target, float relative, float absolute) {
    m_points[index(edge)] = {target, relative, absolute};
    // A reading does not hold relative and absolute, so a change of only these would go unnoticed
    // if the mark stayed.
    m_settled.settled = false;
}

void UiAnchor::clear_anchor(UiEdge edge) {
    m_points[index(edge)] = {};
    m_settled.settled = false;
}

namespace {

std::uint32_t bits(float value) {
    // Compared as bits, an unchanged NaN equals itself, so it cannot keep a reading from ever
    // matching.
    return std::bit_cast<std::uint32_t>(value);
}

}  // namespace

UiAnchor::Shape UiAnchor::shape_of(const UiWidget& widget) {
    return {bits(widget.width()), bits(widget.height()), bits(widget.pivot().x),
            bits(widget.pivot().y)};
}

UiAnchor::Shape UiAnchor::shape_of(const UiRoot& root) {
    const Vec2 size = root.visible_size();
    return {bits(size.x), bits(size.y), 0, 0};
}

UiAnchor::TargetReading UiAnchor::read_target(UiEdge edge, const SceneObject* target) {
    TargetReading out;
    if (!target) {
        return out;
    }
    out.object = target;
    out.changes = target->transform().change_count();
    // The widget is asked before the root, as in target_rect, so the reading describes the
    // component whose rectangle is used.
    TargetLookup& lookup = m_targets[index(edge)];
    if (const UiWidget* widget = lookup.widget.of(*target)) {
        out.source = Source::widget;
        out.shape = shape_of(*widget);
    } else if (const UiRoot* root = lookup.root.of(*target)) {
        out.source = Source::root;
        out.shape = shape_of(*root);
    }
    return out;
}

UiAnchor::Reading UiAnchor::read(const UiWidget& widget) {
    Reading out{&widget, transform().change_count(), shape_of(widget), {}};
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        out.targets[i] = read_target(static_cast<UiEdge>(i), m_points[i].target.get());
    }
    return out;
}

// Gives the answer of comparing a fresh reading with the kept one, but stops at the first
// difference and reads a shared target once.
bool UiAnchor::reads_as_settled(const UiWidget& widget) {
    const Reading& kept = m_settled.reading;
    if (!m_settled.settled || kept.widget != &widget ||
        kept.changes != transform().change_count() || !(kept.shape == shape_of(widget))) {
        return false;
    }
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        const SceneObject* target = m_points[i].target.get();
        if (target != kept.targets[i].object) {
            return false;
        }
        // The kept object is null as well at this point, so the edge had no target then and has
        // none now.
        if (!target) {
            continue;
        }
        // An edge on the target of an edge before reads what that one read (the readings were
        // taken together).
        const auto earlier = kept.targets.begin() + static_cast<std::ptrdiff_t>(i);
        const bool seen = std::any_of(kept.targets.begin(), earlier,
                                      [&](const TargetReading& t) { return t.object == target; });
        if (!seen && !(read_target(static_cast<UiEdge>(i), target) == kept.targets[i])) {
            return false;
        }
    }
    return true;
}

bool UiAnchor::edge_value(UiEdge edge, const Transform& space, LastTarget& last, float& out) {
    const Point& point = m_points[index(edge)];
    const SceneObject* target = point.target.get();
    if (!target) {
        return false;
    }
    // Neighbouring edges on one target reuse its rectangle, and a failed search is kept in the
    // same way.
    if (last.object != target) {
        last.object = target;
        last.found = target_rect(edge, *target, space, last.rect);
    }
    const UiRect& rect = last.rect;
    if (!last.found) {
        // Reported once per anchor, since this can come up again every frame.
        if (!m_reported) {
            DebugLog::write("anchor target without a rectangle: " + target->name());
            m_reported = true;
        }
        return false;
    }
    const bool horizontal = edge == UiEdge::left || edge == UiEdge::right;
    const float low = horizontal ? rect.min.x : rect.min.y;
    const float extent = horizontal ? rect.width() : rect.height();
    // With low 100, extent 200, relative 0.5 and absolute -10, the edge lies at 190.
    out = low + point.relative * extent + point.absolute;
    return true;
}

void UiAnchor::apply() {
    UiWidget* widget = m_widget.of(object());
    const Transform* parent = transform().parent();
    if (!widget || !parent) {
        return;
    }
    if (reads_as_settled(*widget)) {
        return;
    }
    // Taken before place, which may change the widget's own size and transform, both part of the
    // reading.
    const Reading before = read(*widget);
    place(*widget, *parent);
    // Placing again from what this placement read would leave the widget where it is now only
    // if this placement changed nothing it reads.
    m_settled.reading = before;
    m_settled.settled = read(*widget) == before;
}

void UiAnchor::place(UiWidget& widget, const Transform& parent) {
    // Starts from the current position, so z and an axis without a usable anchor keep their
    // values.
    Vec3 position = transform().local_position();
    const Vec3 scale = transform().local_scale();
    float low = 0.0f;
    float high = 0.0f;
    // The edges of one target share its rectangle until this widget's size changes.
    LastTarget last;
    const bool left = edge_value(UiEdge::left, parent, last, low);
    const bool right = edge_value(UiEdge::right, parent, last, high);
    if (left && right) {
        // The edges are in parent units and the width in the widget's own: edges at 100 and 500
        // with scale 2 give 200. A zero scale gives width 0 instead of a division by zero.
        widget.set_width(scale.x != 0.0f ? (high - low) / scale.x : 0.0f);
        last = {};
    }
    // Read back from the widget, so the position fits the width it holds, whether just set or
    // kept.
    const float width = widget.width() * scale.x;
    if (left) {
        // The position is that of the pivot: low 100, pivot 0.5 and width 400 give 300. With both
        // edges anchored, the left one decides.
        position.x = low + widget.pivot().x * width;
    } else if (right) {
        position.x = high - (1.0f - widget.pivot().x) * width;
    }
    const bool bottom = edge_value(UiEdge::bottom, parent, last, low);
    const bool top = edge_value(UiEdge::top, parent, last, high);
    if (bottom && top) {
        // No edge is read after this, so the kept rectangle need not be dropped as it was for the
        // width.
        widget.set_height(scale.y != 0.0f ? (high - low) / scale.y : 0.0f);
    }
    const float height = widget.height() * scale.y;
    if (bottom) {
        position.y = low + widget.pivot().y * height;
    } else if (top) {
        position.y = high - (1.0f - widget.pivot().y) * height;
    }
    transform().set_local_position(position);
}

void UiAnchor::visit_refs(RefVisitor& v) {
    for (Point& point : m_points) {
        v(point.target);
    }
}

}  // namespace engine
