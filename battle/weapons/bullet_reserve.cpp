/*
 * Stocks each gun with bullets before play, so that a shot can draw on a kept copy instead of
 * instantiating one. make_gun_shots_ahead walks the guns of each carrier, gives each gun that has
 * a bullet template a reserve of its own on one holder object, and links it through m_reserve.
 * fill stocks the reserve, take empties it copy by copy, and on_destroy drops what is left.
 */
#include "battle/weapons/bullet_reserve.h"

#include "battle/weapons/bullet.h"
#include "battle/weapons/gun_base.h"
#include "core/sys.h"
#include "engine/scene/world.h"

namespace bulwark {

void bullet_reserve::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    m_kept.visit_refs(v);
}

void bullet_reserve::fill(const engine::SceneObject& original, int count,
                          engine::SceneObject* parent) {
    if (count <= 0) {
        return;
    }
    const auto more = static_cast<std::size_t>(count);
    if (parent) {
        // Adds to the capacity, not to the child count, so that the fills of several guns add up:
        // from no room, two fills of 40 ask for 40, then for at least 80.
        parent->transform().reserve_children(parent->transform().children().capacity() + more);
    }
    m_kept.add(world(), original, more);
}

// Taken from the back: the copies are alike.
engine::SceneObject* bullet_reserve::take(const engine::SceneObject& original,
                                          engine::SceneObject* parent) {
    engine::SceneObject* copy = m_kept.bring_in(world(), parent);
    if (!copy) {
        return nullptr;
    }
    const auto* model = original.get_component<bullet>();
    if (auto* flight = copy->get_component<bullet>(); flight && model) {
        flight->m_damage = model->m_damage;
    }
    return copy;
}

void make_gun_shots_ahead(engine::World& world, std::initializer_list<gun_bullets> carriers) {
    sys* game = sys::instance();
    engine::SceneObject* parent = game ? &game->object() : nullptr;
    engine::SceneObject& holder = world.create_object("bullet reserves");
    for (const gun_bullets& order : carriers) {
        if (!order.carrier) {
            continue;
        }
        for (gun_base* gun :
             order.carrier->get_components_in_children<gun_base>(engine::IncludeInactive::yes)) {
            if (gun->m_bullet) {
                auto& reserve = holder.add_component<bullet_reserve>();
                reserve.fill(*gun->m_bullet, order.count, parent);
                gun->m_reserve = &reserve;
            }
            // Outside the test above: a gun without a bullet template is still asked for its
            // flashes and cases.
            gun->make_shot_copies_ahead();
        }
    }
}

void bullet_reserve::on_destroy() {
    m_kept.drop_all(world());
}

}  // namespace bulwark
