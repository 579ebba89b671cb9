#pragma once

#include <cstddef>
#include <vector>

#include "core/message.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace bulwark {

class EnemyInit;
class unit_base;

// The zombie spawner: takes a zombie of the requested type from its pool, puts it on a spawn
// point facing down the field, gives it the level bonuses of the script command and sets it
// up; every 5 s, while any zombie is about, plays the horde's shuffling.
class create_zombie : public engine::Component, public IMessage {
    BULWARK_COMPONENT(create_zombie)
    BULWARK_METHODS()

public:
    static constexpr float kHordeSoundPeriod = 5.0f;
    // Room made for the spawns when the level starts: more than the heaviest script spawns
    // (a hundred at most), so that a spawn in the battle allocates nothing.
    static constexpr std::size_t kSpawnsAhead = 128;

    // Indexed from 0 by the script's spawn-point argument.
    std::vector<engine::Ref<engine::SceneObject>> m_zombie_res;
    // Every zombie spawned since the last "login", in spawn order.
    std::vector<engine::Ref<engine::SceneObject>> m_zombies;
    engine::Ref<EnemyInit> m_enemy_init;
    std::vector<engine::ClipPtr> m_walk_musics;

    void visit_refs(engine::RefVisitor& v) override;

    // Zombie type index at spawn point pos with the bonuses (each applied when non-zero). A
    // type without a pool, or a spawn point that does not exist, is logged and spawns nothing.
    void InstantiateZombie(int index, int pos, int hp, int attack, int speed, int dia);
    void init();
    void message(const s_message& message) override;
    void net_message(const s_net_message&) override {}
    void PlayZombieWelk();

protected:
    void on_start() override;
    void on_destroy() override;

private:
    unit_base* add_unit(engine::SceneObject& zombie, int pos, int hp, int attack, int speed,
                        int dia);
};

}  // namespace bulwark
