#include "engine/render/decal_painter.h"

#include <algorithm>

#include "engine/math/scalar.h"
#include "engine/scene/scene_object.h"
#include "engine/time/clock.h"

namespace engine {

DecalPainter::DecalPainter(const Clock& clock, int max_decals)
    : m_clock(clock), m_max(std::max(max_decals, 0)) {}

void DecalPainter::paint(TexturePtr texture, SceneObject& target, Vec3 point, const Quat& rotation,
                         float size, float alpha, DecalSides sides) {
    std::erase_if(m_decals, [](const Decal& d) { return !d.target; });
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
    m_decals.push_back(std::move(decal));
    trim();
}

void DecalPainter::set_max_decals(int max_decals) {
    m_max = std::max(max_decals, 0);
    trim();
}

void DecalPainter::trim() {
    if (static_cast<int>(m_decals.size()) > m_max) {
        m_decals.erase(m_decals.begin(), m_decals.end() - static_cast<std::ptrdiff_t>(m_max));
    }
}

}  // namespace engine
