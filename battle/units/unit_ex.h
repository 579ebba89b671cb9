#pragma once

#include <string>
#include <vector>

#include "battle/units/unit_base.h"
#include "core/message.h"
#include "core/message_records.h"
#include "core/message_types.h"
#include "engine/audio/audio_clip.h"
#include "engine/math/vec.h"
#include "engine/scene/routine.h"

namespace engine {
class Animator;
class CharacterController;
class Collider;
class Light;
}  // namespace engine

namespace bulwark {

class gun_base;
class joystick;

// The player's character (object "player", tag "player"): walks on the touch stick inside its
// rectangle, aims by itself at the nearest live zombie and fires while the stick is released,
// lures nearby zombies, switches guns, lights its flash light in the dark, dies and revives.
class unit_ex : public unit_base, public IMessage {
    BULWARK_COMPONENT(unit_ex)
    BULWARK_METHODS()

public:
    static constexpr float kLurePeriod = 0.5f;

    engine::Ref<joystick> m_move_joystick;
    engine::Vec3 m_move;
    bool m_is_die = false;
    std::vector<engine::Ref<engine::SceneObject>> m_units;
    std::vector<engine::Ref<engine::SceneObject>> m_guns;
    // Entry i shows the big gun with id i on the back while another gun is in hand.
    std::vector<engine::Ref<engine::SceneObject>> m_bak_guns;
    // Parent of the gun objects, each named after its section without "gun_".
    engine::Ref<engine::SceneObject> m_gun_base;
    engine::Ref<gun_base> m_player_gun;
    // The last gun above 1 taken in hand.
    int m_gun_id = 0;
    bool m_laser = false;
    bool m_light = false;
    engine::Ref<engine::SceneObject> m_uplevel_effect;
    engine::Ref<engine::SceneObject> m_spot_light;
    engine::Ref<engine::Light> m_sun;
    std::vector<engine::ClipPtr> m_step_audios;
    float m_step_time = 0.0f;
    float m_fire_range = 0.0f;
    bool m_AT = false;
    // Between a return to the main menu and the next level: the bar stays hidden.
    bool m_at_menu = false;
    // x: half width in x; z: farthest forward in z; w: farthest back in z.
    engine::Vec4 m_rect;
    float _speed = 0.0f;
    engine::Ref<engine::CharacterController> _cont;
    engine::Ref<engine::Animator> m_animator;

    void visit_refs(engine::RefVisitor& v) override;

    // Resets the character for a level.
    void init();
    void message(const s_message& message) override;
    void net_message(const s_net_message&) override {}
    void set_gun(int id);
    void fill_bullet();
    gun_base* get_select_gun();
    bool laser_on() const override { return m_laser; }
    void SetPlayerRect(float x, float y, float z, float w);
    void UpdateHp() {}
    void set_state(int) {}

    // The upgrades, bought for the running level (init empties them). Buying checks the price
    // and the limit (prompts 2006 and 2010), applies the step, pays and raises the level.
    bool AddPlayerProperty(player_property type);
    // The level held, 0 when none.
    int GetPlayerProperty(player_property type) const;
    // "property_max" of the upgrade's entry; 0 without a (well-formed) entry.
    int PropertyMaxLevel(player_property type) const;
    // The price of the next level; 0 without a (well-formed) entry.
    int PropertyConsumptionGold(player_property type) const;
    // Recomputes the derived values after a purchase: speed, range and the bought hit points.
    void UpdatePlayerProperty();

    // The aim: faces the nearest live zombie in range and fires; false when there is none.
    bool AT();
    void press();
    void release();
    void SetPlayerRect(const std::string& section);

protected:
    void on_create() override;
    void on_start() override;
    void on_destroy() override;
    void update() override;

private:
    void revive();
    void show_bak_gun(int id);
    void fire(bool start);
    void uplevel_effect();
    void death_step();
    void update_light();
    void walk(float dt);
    void keep_in_rect();
    void lure_step();
    engine::Routine lure_loop();
    void read_exps();
    void show_hud();
    void log_purchase(player_property type, int price) const;

    // The colliders near the character, kept so that aiming every frame allocates nothing.
    static constexpr std::size_t kNearbyRoom = 256;
    std::vector<engine::Collider*> m_nearby;
    // What the character's death posts, made with it.
    kept_messages m_end_fire{msg::end_fire, {.objects = 1}, 1};
    kept_messages m_hide_battle_ui{msg::hide_battle_ui, {}, 1};
    kept_messages m_game_over{msg::game_over, {}, 1};
};

}  // namespace bulwark
