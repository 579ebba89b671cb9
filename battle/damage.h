#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

// How damage crosses between the battle's parts: the guns, bullets and grenades, the units and
// the defences meet one another only through the two targets below and the operations on
// them, so that none of those folders includes another to hurt what it hits.

namespace bulwark {

// What a hit reads of a unit (the character or a zombie; unit_base is the one kind): its hit
// points, whether a hit paints blood and the body it paints, and the ways damage and
// knock-back reach it.
class unit_target : public engine::Component {
public:
    int m_cur_hp = 0;
    engine::Ref<engine::SceneObject> m_mesh;
    // Non-zero: hits on this unit paint no blood.
    int m_impact = 0;

    // A negative value is stored back as 0 first.
    int get_hp() {
        if (m_cur_hp < 0) {
            m_cur_hp = 0;
        }
        return m_cur_hp;
    }
    // The damage entry of every unit; a unit at 0 or fewer hit points ignores it.
    virtual void cost_hp(int value, bool explosion, bool double_damage) = 0;
    // Knock-back away from a point, in the horizontal plane.
    virtual void to_force(engine::Vec3 pos, float force) = 0;
    // Knock-back along a direction.
    virtual void add_force(engine::Vec3 dir, float force) = 0;
};

// What a bullet or a zombie reads of a defence it meets (FortBase, the base of every defence,
// survivor and the defence line, is the one kind): its hit points, the flags that say whether
// it stops, takes or lets pass what meets it, and the way damage reaches it.
class defence_target : public engine::Component {
public:
    // A hit may leave it below 0 until get_hp or the kind's per-frame step writes 0 back.
    int fort_hp = 0;
    // Bullets that it neither lets pass nor takes go through it when set, else they stop.
    bool fort_IsPenetrate = false;
    // A zombie attacking it stands still while it attacks.
    bool fort_IsObstruct = false;
    // Zombies touching it attack it.
    bool fort_IsSuffer = false;
    // Every bullet that meets it damages it and stops.
    bool fort_bullet = false;
    // Bullets of the zombies' side damage it and stop.
    bool fort_enemy_bullet = false;
    // The character's bullets pass it while closer than this to their muzzle.
    bool fort_bullet_auger = false;
    float fort_bullet_auger_distance = 0.0f;

    // fort_hp, after writing 0 into it when it is below 0.
    int get_hp() {
        if (fort_hp < 0) {
            fort_hp = 0;
        }
        return fort_hp;
    }
    // The damage entry of a defence.
    virtual void cost_hp(int value, bool explosion, bool double_damage) = 0;
};

// The damage the defences and survivors deal. Every hit goes through the unit's cost_hp; a hit
// that kills is also written to the run's trace ("kill", with the dealer's kind), so that a
// headless run shows which defence earned which kill.
void defence_hit(unit_target& unit, int damage, bool explosion, std::string_view by);

// Each unit of sys's unit list tagged tag and nearer than range, in list order.
void for_each_unit_near(engine::Vec3 centre, float range, std::string_view tag,
                        const std::function<void(unit_target&)>& visit);

// A template's name is its object's name without the "(Clone)" of its copies.
std::string without_clone(std::string name);

}  // namespace bulwark
