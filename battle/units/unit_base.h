#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "battle/damage.h"
#include "battle/units/player_property.h"
#include "battle/weapons/gun_carrier.h"
#include "engine/math/vec.h"
#include "engine/physics/collision.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace engine {
class CharacterController;
}

namespace bulwark {

// The result list of a unit's physics query, made with its room in the template and in every
// copy of it (the pools make theirs ahead of play), so that no query in play grows it.
template <class T, std::size_t Room>
struct QueryList {
    QueryList() { items.reserve(Room); }
    QueryList(const QueryList&) : QueryList() {}
    QueryList& operator=(const QueryList&) { return *this; }
    std::vector<T> items;
};

// What the player's character and every zombie have in common: the stats of the unit's
// configuration section, the hit points and cost_hp (the one way damage reaches a unit), the
// knock-back, the slow status, grenades and landmines, healing and the ground blood. A hit sees
// it as its unit target, its gun as its gun carrier. The per-frame behaviour lives in the
// subclasses; switching this component off stops the unit.
class unit_base : public unit_target, public gun_carrier {
    BULWARK_COMPONENT(unit_base)
    BULWARK_METHODS()

public:
    bool m_isLoadXml = false;
    int m_max_hp = 0;
    std::vector<engine::Ref<engine::SceneObject>> m_meshs;
    // What a walking unit reads every frame lies together, from here to m_retard: a crowd of
    // zombies walks through more of them than the caches hold.
    // Knock-back: a unit direction and the amount still to apply.
    engine::Vec3 m_force_pos;
    float m_force_value = 0.0f;
    float m_speed = 2.0f;
    // The speed bonus, in percent.
    float m_lv_speed = 0.0f;
    // Movement factor of the slow status; 1 is normal speed.
    float m_retard = 0.0f;
    bool m_is_body_explosion = false;
    engine::Ref<engine::SceneObject> m_grenade;
    int m_grenade_num = 0;
    engine::Ref<engine::SceneObject> m_landmine;
    int m_landmine_num = 0;
    int m_index = 0;
    int m_level = 1;
    std::vector<int> m_exps;
    bool m_gun = false;
    std::vector<engine::TexturePtr> m_blood_textures;
    int m_gold = 0;
    float m_bomb_range = 0.0f;
    int m_bomb_attack = 0;
    int m_damage = 0;
    float m_range = 0.0f;
    // Bonuses, in percent where a percentage.
    int m_lv_precision = 0;
    float m_addition_time_out = 0.0f;
    float m_addition_gold = 0.0f;
    float m_addition_fort_HP = 0.0f;
    int m_addition_hp = 0;
    float m_addition_range = 0.0f;
    int m_addition_damage = 0;
    float m_receive_range = 0.0f;
    float m_track_range = 0.0f;
    std::map<player_property, int> unit_property_level;
    engine::Ref<engine::SceneObject> m_hud_player;

    void visit_refs(engine::RefVisitor& v) override;

    // Reads the unit's section (its object name without "(Clone)"); a missing key aborts the
    // read at that key.
    void load_config();
    void set_hp(int value);
    int get_max_hp() const;
    int get_damage() const;
    float get_speed() const;
    float get_range() const;
    void cost_hp(int value, bool explosion, bool double_damage) override;
    // Heals up to the maximum with the bonus; hit points already above it (an upgrade adds
    // beyond the maximum) stay as they are, since a heal never lowers them.
    void add_hp(int value);
    // The heal prop.
    void AddHp();
    // The HP bar shows cur_hp over max_hp; value (the change) is not shown on the bar.
    void UpdateHPSliderAndText(int max_hp, int cur_hp, int value);
    // The HP bar shows full.
    void UpdateHPSliderAndText(int max_hp);
    // The HP bar shows cur_hp over max_hp (note the order).
    void UpdateHPSliderAndText(int cur_hp, int max_hp);
    void UpdateShowReload(int language, float time) override;
    void to_force(engine::Vec3 pos, float force) override;
    void add_force(engine::Vec3 dir, float force) override;
    // Refused without a grenade (or landmine) in hand.
    void grenade();
    void landmine();
    // Slowed by retard percent for one second of game time.
    void RetardStatus(float retard);
    void FrozenStatic(float time);
    // Calls the operation of that name on this unit 0.01 s later.
    void UserActiveProps(const std::string& founction);
    void terrain_blood();

    // Level operations of the upgrades: on the character each adds the step of the
    // configuration section "property_addition"; on any other unit it sets the value.
    void lv_hp(int hp);
    void lv_speed(int speed);
    void lv_damage(int damage);
    // These five add their step on the character and do nothing on any other unit.
    void lv_range();
    void lv_time_out();
    void lv_addition_gold();
    void lv_fort_HP();
    void lv_receive_range();
    // Raises the precision level by 15 % (rounded up) on every unit.
    void lv_precision();
    // The share of a reload the reload bonus saves: a fraction, 0 without a bonus.
    float get_time_out() const override;
    // The factor on gold drops: 1 without a bonus.
    float get_addition_gold() const;
    // The defence hit-point bonus as a fraction; 0 when negative.
    float get_fort_HP() const;
    int get_precision() const;

protected:
    // The floating HUD lives under the UI root, which outlasts the level: it goes with its
    // unit. Kinds that have their own on_destroy call this one.
    void on_destroy() override;
    // The unit's configuration section: its object's name without the "(Clone)" marks its
    // copies carry at the end. A view of the name, so that a spawn reading it allocates nothing.
    std::string_view section() const;
    bool is_player() const;
    // One frame of the knock-back, moved through the controller.
    void apply_force(float dt, engine::CharacterController* controller);

private:
    engine::Routine restore_speed_after(float seconds);
    // The hits of the ground-blood ray, kept so that painting allocates nothing.
    QueryList<engine::RaycastHit, 16> m_ground_hits;
};

// A new floating HUD following the unit, named after its object; null while the game state has
// no HUD template (the unit then goes without one, and every HUD operation does nothing).
engine::SceneObject* make_unit_hud(engine::SceneObject& unit);

// Marks a collider object placed elsewhere in a unit's hierarchy as a part of that unit.
class unit_collider : public engine::Component {
    BULWARK_COMPONENT(unit_collider)

public:
    engine::Ref<unit_base> m_unit;

    void visit_refs(engine::RefVisitor& v) override {
        engine::Component::visit_refs(v);
        v(m_unit);
    }
};

}  // namespace bulwark
