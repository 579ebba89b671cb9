#include "battle/weapons/landmine.h"

#include "battle/weapons/grenade.h"
#include "battle/weapons/throw_pools.h"
#include "core/config.h"
#include "core/parse.h"
#include "core/sys.h"
#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

// The debug line of what stepped on a mine is built in room kept for the whole run; a name
// longer than this room grows it once.
constexpr std::size_t kLineRoom = 128;
std::string g_line = [] {
    std::string line;
    line.reserve(kLineRoom);
    return line;
}();

}  // namespace

void landmine::on_start() {
    sys* game = sys::instance();
    if (!game || !game->m_config) {
        return;
    }
    if (auto range = parse_float(game->m_config->get_config_value("landmine", "range"))) {
        m_range = *range;
    }
    if (auto attack = parse_int(game->m_config->get_config_value("landmine", "attack"))) {
        m_damage = *attack;
    }
}

void landmine::on_trigger_enter(engine::Collider& other) {
    engine::SceneObject& body = other.object();
    if (!m_exploded && body.compare_tag("enemy")) {
        m_exploded = true;
        const engine::Vec3 centre = transform().position();
        blast_units(world(), centre, m_range, m_damage, m_tag, m_explosion.get());
        give_back(object());
        if (sys* game = sys::instance()) {
            game->crater_blood(centre);
        }
    }
    g_line.assign("landmine: ").append(body.name());
    engine::DebugLog::info(g_line);
}

}  // namespace bulwark
