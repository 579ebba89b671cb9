/*
 * Gives the defences their shared tools for blasts, targeting, effect copies and tracing. A blast
 * visits the tagged units in range, and each one is damaged, pushed away and may leave blood on
 * the ground; the game state adds that blood and the camera shake, and without it damage and push
 * still happen.
 */
#include "battle/defences/fort_damage.h"

#include <cstddef>

#include "battle/units/zombie.h"
#include "core/sys.h"
#include "engine/base/json.h"
#include "engine/base/trace.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

constexpr float kBlastShake = 1.0f;

// What a blast does to each unit it reaches. The visit captures only this record, so that
// it fits in the callable's own room and a blast takes nothing from the heap.
struct Blast {
    engine::Vec3 centre;
    int damage;
    float push;
    std::string_view by;
    sys* game;

    void hit(unit_target& unit) const {
        defence_hit(unit, damage, true, by);
        unit.to_force(centre, push);
        if (!unit.m_impact && game) {
            game->terrain_blood(unit.transform().position());
        }
    }
};

}  // namespace

void defence_blast(engine::Vec3 centre, float range, int damage, float push, std::string_view tag,
                   std::string_view by) {
    sys* game = sys::instance();
    const Blast blast{centre, damage, push, by, game};
    for_each_unit_near(centre, range, tag, [&blast](unit_target& unit) { blast.hit(unit); });
    if (game) {
        // Once per blast, however many units were reached, even none.
        game->cam_shake(kBlastShake);
    }
}

// Gives null for a null object, one without a zombie component, or one below min_hp; a min_hp of 1
// turns away a zombie at 0.
zombie* live_zombie(engine::SceneObject* object, int min_hp) {
    auto* unit = object ? object->get_component<zombie>() : nullptr;
    return unit && unit->get_hp() >= min_hp ? unit : nullptr;
}

void face_level(engine::Transform& own, engine::Vec3 target) {
    // Aiming at its own height keeps the object from tilting up or down.
    own.look_at(engine::Vec3(target.x, own.position().y, target.z));
}

engine::SceneObject* show_copy(engine::World& world, engine::SceneObject* original,
                               engine::Vec3 position) {
    if (!original) {
        return nullptr;
    }
    engine::SceneObject& copy = world.instantiate(*original);
    // Placed before it is switched on, so a copy of an inactive template does not first appear
    // elsewhere.
    copy.transform().set_position(position);
    copy.set_active(true);
    return &copy;
}

void trace_fort(std::string_view event, std::string_view kind, int type) {
    // Checked first so that no JSON is built while tracing is off.
    if (engine::Trace::active()) {
        engine::Trace::record(
            "fort",
            engine::JsonObject().field("event", event).field("defence", kind).field("type", type));
    }
}

}  // namespace bulwark
