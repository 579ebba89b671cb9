// What a level's zombies need when they spawn, made when their pools are: a spawn in the
// battle then takes what waits instead of making it.

#include <algorithm>
#include <string>

#include "core/config.h"
#include "core/message_center.h"
#include "core/object_pool.h"
#include "core/sys.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

// Room for the handlers that register during a battle besides the zombies (the defences and
// survivors placed in it).
constexpr std::size_t kOtherHandlersAhead = 64;
// Touching pairs a zombie may add to a step: its reach against the ground, a defence, the
// character or a laid mine.
constexpr std::size_t kPairsPerZombie = 4;
// Those of the rest of a battle (the defences, the character, the shots and the pickups).
constexpr std::size_t kOtherPairs = 512;

}  // namespace

void sys::make_room_for_enemies(int type, int count) {
    const auto zombies = static_cast<std::size_t>(std::clamp(count, 0, ObjectPool::kMaxStartCount));
    m_level_enemies += zombies;
    m_units.reserve(m_units.size() + m_level_enemies);
    if (cmessage_center* bus = cmessage_center::instance()) {
        bus->reserve_handles(bus->handle_count() + m_level_enemies + kOtherHandlersAhead);
    }
    if (auto* physics = world().find_service<engine::PhysicsWorld>()) {
        physics->make_room_for_pairs(kOtherPairs + m_level_enemies * kPairsPerZombie);
    }
    if (!m_config || !m_HUD_item || !m_HUD_root) {
        return;
    }
    // The pool's copies are named after the template, which is named after the type's entry.
    const std::string name = m_config->get_config_value("enemy_type", std::to_string(type));
    if (world().templates().get("unit/" + name)) {
        PrepareUnitHUDs(name + "(Clone)", zombies);
    }
}

}  // namespace bulwark
