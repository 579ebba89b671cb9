#pragma once

#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace engine {

// Vertices that a simulation on the object writes as it steps (a cloth), in the object's own
// space, for whatever draws the object to read: a plain buffer, so that the writer need not
// know the renderer. The texture coordinates and triangles are set once with the shape; the
// positions are written anew on every step, and `writes` counts the writes so that a reader
// copies only what it has not seen.
class VertexStream : public Component {
    BULWARK_COMPONENT(VertexStream)
public:
    std::vector<Vec3> positions;
    std::vector<Vec2> uv;
    std::vector<int> triangles;
    std::uint64_t writes = 0;

    // A new shape: its rest positions, texture coordinates and triangles.
    void set_shape(std::vector<Vec3> rest, std::vector<Vec2> coordinates, std::vector<int> faces) {
        positions = std::move(rest);
        uv = std::move(coordinates);
        triangles = std::move(faces);
        ++writes;
    }
    // Positions for the same shape; the buffer is reused.
    template <class Positions>
    void write(const Positions& now) {
        positions.assign(std::begin(now), std::end(now));
        ++writes;
    }
};

}  // namespace engine
