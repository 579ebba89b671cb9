/*
 * Records painted marks in a list and works out where each shows now. Painting stores the target's
 * pose beside the mark, and placement compares that pose with the present one, so nothing needs
 * updating while targets move. The list is a window: entries before m_first are dropped but still
 * stored, so readers start at m_first.
 */
#include "engine/render/decal_painter.h"

#include <algorithm>

#include "engine/base/trace.h"
#include "engine/math/scalar.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/clock.h"

namespace engine {

DecalPainter::DecalPainter(const Clock& clock, int max_decals)
    : m_clock(clock), m_max(std::max(max_decals, 0)) {
    reserve();
}

void DecalPainter::paint(TexturePtr texture, SceneObject& target, Vec3 point, const Quat& rotation,
                         float size, float alpha, DecalSides sides) {
    // Only the kept part is searched. Dropped entries before m_first leave with trim, and m_first
    // stays right because nothing ahead of it moves.
    m_decals.erase(std::remove_if(m_decals.begin() + static_cast<std::ptrdiff_t>(m_first),
                                  m_decals.end(), [](const Decal& d) { return !d.target; }),
                   m_decals.end());
    Decal decal;
    decal.texture = std::move(texture);
    decal.target = &target;
    decal.point = point;
    decal.normal = -(rotation * Vec3::forward());
    decal.rotation = rotation;
    decal.size = size;
    decal.alpha = math::clamp01(alpha);
    decal.double_sided = sides == DecalSides::both;
    decal.created = m_clock.time();
    decal.target_position = target.transform().position();
    decal.target_rotation = target.transform().rotation();
    // Written before the push, which moves the decal and its texture away.
    if (Trace::active()) {
        Trace::record("decal", JsonObject()
                                   .field("texture", decal.texture ? decal.texture->name : "")
                                   .field("target", target.name())
                                   .field("size", size));
    }
    m_decals.push_back(std::move(decal));
    trim();
}

void DecalPainter::set_max_decals(int max_decals) {
    m_max = std::max(max_decals, 0);
    trim();
    reserve();
}

// Room for the most kept twice and one more, so that painting never grows the list.
void DecalPainter::reserve() {
    m_decals.reserve(2 * static_cast<std::size_t>(m_max) + 1);
}

void DecalPainter::set_size_scale(float scale) {
    m_size_scale = std::max(scale, 0.0f);
}

DecalPlacement DecalPainter::placement(const Decal& decal) const {
    const Vec3 normal = decal.normal.normalized();
    const Vec3 offset = decal.point - decal.target_position;
    // Removes the part along the normal: with normal (0, 1, 0) and offset (2, 0.5, 3) this leaves
    // (2, 0, 3).
    const Vec3 on_plane = offset - normal * Vec3::dot(offset, normal);
    // From the target's pose at the paint to its pose now.
    Vec3 position = decal.target_position;
    Quat turn = Quat::identity();
    // With the target gone, the pose kept at the paint stands in and the decal stays put.
    if (const SceneObject* target = decal.target.get()) {
        position = target->transform().position();
        turn = target->transform().rotation() * decal.target_rotation.inverse();
    }
    return {position + turn * on_plane, turn * decal.rotation, turn * normal,
            decal.size * m_size_scale};
}

void DecalPainter::trim() {
    const auto most = static_cast<std::size_t>(m_max);
    if (m_decals.size() - m_first > most) {
        m_first = m_decals.size() - most;
    }
    // With most = 100, the 101st paint sets m_first to 1 and the 200th brings it to 100, when the
    // front 100 go at once.
    if (m_first >= most) {
        m_decals.erase(m_decals.begin(), m_decals.begin() + static_cast<std::ptrdiff_t>(m_first));
        m_first = 0;
    }
}

}  // namespace engine
