/*
 * Animates a floating damage number from its enable until it returns to its pool. init draws the
 * drift and jump at random, and update then builds the position from two parts: the unit's point
 * on screen, followed as it moves, and the number's own offset. m_unit must be set by the first
 * update, or the number goes straight back.
 */
#include "battle/hud/damage_text.h"

#include <cmath>

#include "core/other_item.h"
#include "core/sys.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/random/random.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

constexpr const char* kPool = "damage_text";

int screen_width(const engine::World& world) {
    const auto* screen = world.find_service<engine::Screen>();
    return screen ? screen->width : engine::Screen::default_width;
}

}  // namespace

void damage_text::init() {
    engine::Random& random = world().random();
    m_start_pos = transform().local_position();
    m_angle = 0.0f;
    m_add.x = random.range(-kMaxDrift, kMaxDrift);
    m_add.y = random.range(kMinJump, kMaxJump);
    m_pos.x = 0.0f;
    m_pos.y = 0.0f;
    // A screen 1280 pixels wide gives 0.5, so pixel (800, 400) lands at (400, 200) in the root.
    _scale_x = kRootWidth / static_cast<float>(screen_width(world()));
}

void damage_text::update() {
    const engine::SceneObject* unit = m_unit.get();
    if (!unit || m_angle >= kPhaseEnd) {
        return_to_pool();
        return;
    }
    const float dt = world().clock().delta_time();
    m_angle += kPhaseSpeed * dt;
    // Without a main camera the last m_start_pos stays in use.
    if (const engine::Camera* camera = engine::Camera::main(world())) {
        const engine::Vec3 screen = camera->world_to_screen_point(anchor(*unit));
        m_start_pos = engine::Vec3(screen.x * _scale_x, screen.y * _scale_x, 0.0f);
    }
    // With a jump of 80 the offset peaks at 80 after about 0.2 s, crosses 0 near 0.39 s and ends
    // about 60 below.
    m_pos.y = std::sin(m_angle) * m_add.y;
    m_pos.x += m_add.x * dt;
    transform().set_local_position(m_start_pos + m_pos);
}

engine::Vec3 damage_text::anchor(const engine::SceneObject& unit) {
    const engine::Collider* collider = nullptr;
    if (unit.compare_tag("fort")) {
        collider = unit.get_component<engine::BoxCollider>();
    } else {
        collider = unit.get_component<engine::CharacterController>();
    }
    const engine::Vec3 centre = collider ? collider->centre() : engine::Vec3::zero();
    // The x scale stands for all axes: a centre 1 above the origin, at scale 2, adds 2.
    return unit.transform().position() + centre * unit.transform().local_scale().x;
}

void damage_text::return_to_pool() {
    const sys* game = sys::instance();
    if (game && game->m_other_item) {
        game->m_other_item->ReturnItemObject(kPool, &object());
    }
    // Without its pool nothing else would stop it.
    if (object().active_self()) {
        object().set_active(false);
    }
}

}  // namespace bulwark
