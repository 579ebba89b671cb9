#pragma once

#include <vector>

#include "battle/units/unit_base.h"
#include "core/message.h"
#include "core/message_records.h"
#include "core/message_types.h"
#include "engine/math/vec.h"
#include "engine/scene/routine.h"

namespace engine {
class Animator;
class CharacterController;
class Collider;
class SphereCollider;
}  // namespace engine

namespace bulwark {

class defence_target;

// The enemy unit (tag "enemy"), a copy from its type's pool: walks straight ahead, turns to a
// lure while tracking it, stops to bite (or shoot, or blow up at) the character or a defence
// it touches, and dies into drops, going back to its pool. Walker, gun zombie and bomber are
// told apart by the template (m_gun, m_bomb).
class zombie : public unit_base, public IMessage {
    BULWARK_COMPONENT(zombie)
    BULWARK_METHODS()

public:
    static constexpr float kTrackSeconds = 2.0f;
    static constexpr float kReturnDelay = 0.3f;
    static constexpr float kBiteCheckDelay = 0.2f;

    // What it turns to while tracking; while null the zombie does nothing. It and the fields
    // after it up to _cont are what a walking zombie reads every frame, kept together.
    engine::Ref<engine::SceneObject> m_target;
    float m_attack_timer = 0.0f;
    float m_attack_rate = 0.0f;
    float m_roar_time = 0.0f;
    bool m_isMove = true;
    engine::Vec3 _angle{0.0f, 180.0f, 0.0f};
    float m_track_time = 0.0f;
    engine::Ref<engine::CharacterController> _cont;
    // Seconds a normally killed zombie lies before it goes back to its pool.
    float m_time = 3.0f;
    bool m_is_die = false;
    bool m_start_eating = false;
    // Spawned where a bomber explodes; a zombie with any is a bomber.
    std::vector<engine::Ref<engine::SceneObject>> m_bomb;
    int m_dia = 0;
    int anim_index = 0;
    engine::Ref<engine::Animator> m_animator;
    // The trigger sphere whose radius is the attack reach.
    engine::Ref<engine::SphereCollider> m_reach;

    void visit_refs(engine::RefVisitor& v) override;

    // First and last steps of a spawn.
    void InitDate();
    void SetData();
    void set_dia(int dia);
    void message(const s_message& message) override;
    void net_message(const s_net_message&) override {}
    // A lure: isWith (a survivor's lure) never takes a zombie that is already tracking.
    void TrackPlayer(float dist, engine::SceneObject* obj, bool isWith);
    void TrackPlayer(float dist);
    void bomb();
    void gun(engine::SceneObject* target);
    void fire(bool start);
    void body_explosion() {}

    bool is_bomber() const { return !m_bomb.empty(); }
    bool return_pending() const { return static_cast<bool>(m_pending_return); }
    bool bite_check_pending() const { return static_cast<bool>(m_pending_bite_check); }

    void on_trigger_enter(engine::Collider& other) override { contact(other); }
    void on_trigger_stay(engine::Collider& other) override { contact(other); }
    void on_trigger_exit(engine::Collider& other) override;

protected:
    void on_create() override;
    void on_start() override;
    void on_disable() override;
    void on_destroy() override;
    void update() override;

private:
    void set_up_once();
    void contact(engine::Collider& other);
    void attack_player(engine::Collider& other);
    void attack_fort(defence_target& fort);
    void death_step();
    void roar(float dt);
    void steer(float dt);
    void bite_player(unit_base& unit);
    void bite_fort(defence_target& fort);
    void back_to_walking();
    void run_animation();
    void schedule_return(bool defence_gone);
    // The return to walking, kReturnDelay game seconds after it was scheduled. A member
    // routine, so that a zombie leaving a defence mid-battle allocates nothing.
    engine::Routine return_after_delay(bool defence_gone);
    void cancel_return();
    void cancel_bite_check();
    // Whether the bitten defence broke, kBiteCheckDelay game seconds after the bite. A member
    // routine, so that a bite allocates nothing.
    engine::Routine check_bite_after_delay(engine::Ref<defence_target> target);
    // The HUD is taken from the game state's kept ones at a spawn and given back when the
    // zombie goes back to its pool or is destroyed.
    void return_to_pool();
    engine::SceneObject* take_hud();
    void give_back_hud();
    // Back to the pool seconds of game time after death. A member routine, so that a death
    // allocates nothing.
    engine::Routine return_after(float seconds);
    void set_sign(bool shown);
    void play_attack_sound();
    void play_state(std::string_view state);

    bool m_set_up = false;
    engine::RoutineHandle m_pending_bite_check;
    engine::RoutineHandle m_pending_return;
    // The record of the drop a death asks for, made with the copy.
    kept_messages m_drop_post{msg::create_item, {.objects = 1}, 1};
};

}  // namespace bulwark
