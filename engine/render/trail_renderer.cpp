#include "engine/render/trail_renderer.h"

#include <algorithm>

#include "engine/math/scalar.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"

namespace engine {

float TrailRenderer::age_fraction(const Point& point) const {
    return time > 0.0f ? math::clamp01((m_clock - point.born) / time) : 1.0f;
}

void TrailRenderer::advance(float dt) {
    m_clock += dt;
    std::erase_if(m_points, [&](const Point& p) { return m_clock - p.born >= time; });
    if (!emitting) {
        return;
    }
    const Vec3 here = transform().position();
    if (m_points.empty() || Vec3::distance(m_points.back().position, here) >= min_vertex_distance) {
        m_points.push_back({here, m_clock});
    }
}

void TrailRenderer::reserve_room() {
    const float frames = std::clamp(time * 120.0f, 0.0f, 254.0f);
    m_points.reserve(static_cast<std::size_t>(frames) + 2);
}

// The room is made when the trail first appears, unless it was made ahead, so that a reused
// trail (a pooled bullet's) never grows in the middle of a battle.
void TrailRenderer::on_enable() {
    if (m_points.capacity() == 0) {
        reserve_room();
    }
    if (auto* system = world().find_service<RenderSystem>()) {
        system->add(*this);
    }
}

void TrailRenderer::on_disable() {
    if (auto* system = world().find_service<RenderSystem>()) {
        system->remove(*this);
    }
}

}  // namespace engine
