#pragma once

#include <vector>

#include "engine/base/object_heap.h"
#include "engine/math/vec.h"
#include "engine/render/gradient.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace engine {

// A ribbon behind a moving object. Each frame (RenderSystem, animation phase, scaled time) it
// forgets points older than `time` and, while emitting, records the object's world position
// when it lies at least min_vertex_distance from the last point. The player draws the points
// from newest to oldest with the width going from start_width to end_width and the colour
// along `color` (0 the newest) over `time` seconds of age.
class TrailRenderer : public Component {
    BULWARK_COMPONENT(TrailRenderer)
public:
    struct Point {
        Vec3 position;
        float born = 0.0f;  // on the trail's own clock
    };

    float time = 5.0f;
    float start_width = 1.0f;
    float end_width = 0.0f;
    Gradient color;
    float min_vertex_distance = 0.1f;
    bool emitting = true;
    MaterialPtr material;

    void clear() { m_points.clear(); }
    // In the object heap, as the trail is: a trail made in play (a new pooled coin's) takes
    // its room from the heap's free lists.
    using Points = std::vector<Point, ObjectHeapAllocator<Point>>;
    const Points& points() const { return m_points; }
    // The trail's own clock: the sum of the steps it was given.
    float clock() const { return m_clock; }
    // Age of a point as a fraction of `time` (0 new, 1 about to go).
    float age_fraction(const Point& point) const;

    void advance(float dt);
    // Room for a full trail at up to 120 frames a second.
    void reserve_room() override;

protected:
    void on_enable() override;
    void on_disable() override;

private:
    Points m_points;
    float m_clock = 0.0f;
};

}  // namespace engine
