/*
 * Puts zombies from the enemy pools onto the spawn points and keeps a list of those spawned. A
 * request enters through InstantiateZombie, which checks it and takes the object; add_unit then
 * places, activates and sets up that object and hands it to sys. Login and restart messages empty
 * the list, while a repeating call plays the horde sound for as long as sys lists a unit other
 * than the player.
 */
#include "battle/create_zombie.h"

#include <string>

#include "battle/enemy_init.h"
#include "battle/units/zombie.h"
#include "core/message_center.h"
#include "core/message_types.h"
#include "core/sys.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

const engine::Vec3 kFacingDownField{0.0f, 180.0f, 0.0f};

void log_refused(const std::string& why) {
    engine::DebugLog::write("create_zombie: " + why + "; nothing spawned");
}

}  // namespace

// invoke_repeating finds its target through this table, so the string in on_start must match the
// name added here.
const engine::MethodTable& create_zombie::method_table() {
    static const engine::MethodTable table =
        engine::MethodTable(&engine::Component::method_table())
            .add("PlayZombieWelk", &create_zombie::PlayZombieWelk)
            .add("init", &create_zombie::init);
    return table;
}

void create_zombie::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_zombie_res);
    v(m_zombies);
    v(m_enemy_init);
}

void create_zombie::on_start() {
    m_zombies.reserve(kSpawnsAhead);
    cmessage_center::register_handler(this);
    // A pool source that is already set wins over the scene lookup.
    if (!m_enemy_init) {
        if (engine::SceneObject* res = world().find("zombie_res")) {
            m_enemy_init = res->get_component<EnemyInit>();
        }
    }
    invoke_repeating("PlayZombieWelk", kHordeSoundPeriod, kHordeSoundPeriod);
}

void create_zombie::on_destroy() {
    cmessage_center::unregister_handler(this);
}

void create_zombie::message(const s_message& message) {
    if (message.m_type == msg::login || message.m_type == msg::restart) {
        init();
    }
}

void create_zombie::init() {
    // Drops only the references; the zombies themselves are not touched. The vector keeps the
    // capacity reserved in on_start.
    m_zombies.clear();
}

// Checked before anything is taken from the pool, so that a refused spawn leaves the pool as
// it was.
void create_zombie::InstantiateZombie(int index, int pos, int hp, int attack, int speed, int dia) {
    // The range test must come first, because a negative pos cast to size_t would become a huge
    // index.
    if (pos < 0 || pos >= static_cast<int>(m_zombie_res.size()) ||
        !m_zombie_res[static_cast<std::size_t>(pos)]) {
        log_refused("no spawn point " + std::to_string(pos));
        return;
    }
    if (!m_enemy_init || !m_enemy_init->has_pool(index)) {
        log_refused("no pool for enemy type " + std::to_string(index));
        return;
    }
    engine::SceneObject* zombie_object = m_enemy_init->GetEnemy(index);
    // add_unit dereferences the zombie component without a test, so its presence is settled here.
    if (!zombie_object || !zombie_object->get_component<zombie>()) {
        log_refused("enemy type " + std::to_string(index) + " gave no zombie");
        return;
    }
    add_unit(*zombie_object, pos, hp, attack, speed, dia);
}

unit_base* create_zombie::add_unit(engine::SceneObject& zombie_object, int pos, int hp, int attack,
                                   int speed, int dia) {
    const engine::SceneObject& point = *m_zombie_res[static_cast<std::size_t>(pos)];
    // Placed and turned while still inactive, so that it does not become active where its last use
    // left it.
    zombie_object.transform().set_position(point.transform().position());
    zombie_object.transform().set_local_euler_angles(kFacingDownField);
    zombie_object.set_active(true);
    auto& unit = *zombie_object.get_component<zombie>();
    unit.InitDate();
    // Bonuses go in between InitDate and SetData. With hp 50 and the rest 0, only lv_hp(50) is
    // called.
    if (hp != 0) {
        unit.lv_hp(hp);
    }
    if (attack != 0) {
        unit.lv_damage(attack);
    }
    if (speed != 0) {
        unit.lv_speed(speed);
    }
    if (dia != 0) {
        unit.set_dia(dia);
    }
    m_zombies.emplace_back(&zombie_object);
    unit.SetData();
    if (sys* game = sys::instance()) {
        game->add_unit(&zombie_object);
    }
    return &unit;
}

void create_zombie::PlayZombieWelk() {
    sys* game = sys::instance();
    if (!game || m_walk_musics.empty()) {
        return;
    }
    for (const auto& unit : game->m_units) {
        // The player is in the same list and makes no horde sound. The first other unit is enough:
        // one clip plays per call, however many zombies there are. With three clips, pick is 0, 1
        // or 2.
        if (unit && unit->name() != "player") {
            const int pick =
                world().effects_random().range(0, static_cast<int>(m_walk_musics.size()));
            game->play_sound(m_walk_musics[static_cast<std::size_t>(pick)]);
            return;
        }
    }
}

}  // namespace bulwark
