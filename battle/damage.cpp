/*
 * Carries out hits by defences on units, finds the units near a point, and strips the copy suffix
 * from object names. The kill record uses the stripped name, so copies of one template are
 * reported alike.
 */
#include "battle/damage.h"

#include <cstddef>

#include "core/sys.h"
#include "engine/base/json.h"
#include "engine/base/trace.h"
#include "engine/scene/transform.h"

namespace bulwark {

namespace {

constexpr std::string_view kCloneSuffix = "(Clone)";

}  // namespace

void defence_hit(unit_target& unit, int damage, bool explosion, std::string_view by) {
    // Read before the hit, so that a unit already at 0 is not recorded as killed a second time.
    const bool alive = unit.m_cur_hp > 0;
    unit.cost_hp(damage, explosion, false);
    if (alive && unit.m_cur_hp <= 0 && engine::Trace::active()) {
        engine::Trace::record("kill", engine::JsonObject().field("by", by).field(
                                          "unit", without_clone(unit.object().name())));
    }
}

// By index: a unit hurt here leaves the list only in its own later step, but a visit may
// still change it.
void for_each_unit_near(engine::Vec3 centre, float range, std::string_view tag,
                        const std::function<void(unit_target&)>& visit) {
    sys* game = sys::instance();
    if (!game) {
        return;
    }
    // The size is read again on each pass because a visit may change the list.
    for (std::size_t i = 0; i < game->m_units.size(); ++i) {
        engine::SceneObject* target = game->m_units[i].get();
        // A unit at exactly range is left out.
        if (!target || !target->compare_tag(tag) ||
            engine::Vec3::distance(target->transform().position(), centre) >= range) {
            continue;
        }
        if (auto* unit = target->get_component<unit_target>()) {
            visit(*unit);
        }
    }
}

std::string without_clone(std::string name) {
    // Removes every occurrence: "A(Clone)(Clone)" becomes "A".
    for (std::size_t at = name.find(kCloneSuffix); at != std::string::npos;
         at = name.find(kCloneSuffix)) {
        name.erase(at, kCloneSuffix.size());
    }
    return name;
}

}  // namespace bulwark
