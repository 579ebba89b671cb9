/*
 * Burns down a fuse and then applies one blast to the units around a point. grenade::update runs
 * the fuse and calls explosion, which hands the grenade's values to blast_units and gives its
 * object back; terrain_crater then marks the ground. blast_units keeps no state of its own, so its
 * callers bring range, damage and tag with them.
 */
#include "battle/weapons/grenade.h"

#include "battle/damage.h"
#include "battle/weapons/throw_pools.h"
#include "core/config.h"
#include "core/parse.h"
#include "core/sys.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

// What a blast does to each unit it reaches.
struct blast {
    sys& game;
    engine::Vec3 centre;
    int damage;

    // m_impact is read after the damage and the push, so their outcome can still decide whether
    // the ground is stained.
    void hit(unit_target& unit) const {
        unit.cost_hp(damage, true, false);
        unit.to_force(centre, static_cast<float>(damage));
        if (!unit.m_impact) {
            game.terrain_blood(unit.transform().position());
        }
    }
};

}  // namespace

void blast_units(engine::World& world, engine::Vec3 centre, float range, int damage,
                 const std::string& tag, engine::SceneObject* explosion) {
    if (sys* game = sys::instance()) {
        // The visit holds one reference, which the function keeps in place of the heap.
        const blast hits{*game, centre, damage};
        for_each_unit_near(centre, range, tag, [&hits](unit_target& unit) { hits.hit(unit); });
        game->cam_shake(1.0f);
    }
    if (explosion) {
        engine::SceneObject& copy = take_copy(world, *explosion);
        copy.transform().set_position(centre);
        copy.set_active(true);
    }
}

void grenade::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_explosion);
}

void grenade::on_start() {
    sys* game = sys::instance();
    if (!game || !game->m_config) {
        return;
    }
    // A value that does not parse leaves the field as it was before the start.
    if (auto range = parse_float(game->m_config->get_config_value("grenade", "range"))) {
        m_range = *range;
    }
    if (auto attack = parse_int(game->m_config->get_config_value("grenade", "attack"))) {
        m_damage = *attack;
    }
}

void grenade::update() {
    // A fuse at or below zero is idle, so the blast comes once per fuse: with 0.05 s left and
    // frames of 0.02 s it goes 0.03, 0.01, -0.01 and explodes on the third.
    if (m_time <= 0.0f) {
        return;
    }
    m_time -= world().clock().delta_time();
    if (m_time <= 0.0f) {
        explosion();
        terrain_crater(transform().position());
    }
}

void grenade::explosion() {
    blast_units(world(), transform().position(), m_range, m_damage, m_tag, m_explosion.get());
    give_back(object());
}

void grenade::terrain_crater(engine::Vec3 pos) {
    // The list is only a switch here: the mark itself comes from crater_blood.
    if (m_crater_textures.empty()) {
        return;
    }
    object().set_active(false);
    if (sys* game = sys::instance()) {
        game->crater_blood(pos);
    }
}

}  // namespace bulwark
