#pragma once

#include <string>

#include "battle/survivors/surviving_base.h"

namespace bulwark {

// The rocket launcher: each shot is a new rocket (m_bullet is the rocket template), the
// launcher's own rocket model hidden until the reload ends.
class SurvuvingRPG : public SurvivingBase {
    BULWARK_COMPONENT(SurvuvingRPG)

public:
    static constexpr const char* kShootState = "Character_RPG_Shoot";
    static constexpr const char* kShootFlag = "Shoot_b";
    static constexpr const char* kWeaponType = "WeaponType_int";
    static constexpr int kLauncherWeapon = 8;
    static constexpr float kShootFlagSeconds = 0.5f;

    // The rocket model shown on the launcher.
    engine::Ref<engine::SceneObject> Rocket;

    void visit_refs(engine::RefVisitor& v) override;

    void add_bullet() override;
    void end_reload() override;
    void end_fire() {}

protected:
    void on_enable() override;
    void update() override;

private:
    void set_shoot_flag(bool on);
    void show_rocket(bool shown);
};

// The rocket: flies level along its heading and blows up at the first unit of its tag it
// touches, hurting every unit of that tag within its radius. It is destroyed past 30 units
// from the middle of the field on either side. Radius and damage come from its section
// m_config, read once.
class Rocket : public engine::Component {
    BULWARK_COMPONENT(Rocket)

public:
    static constexpr float kFieldBound = 30.0f;

    engine::Ref<engine::SceneObject> m_explosion;
    float m_range = 0.0f;
    int m_damage = 0;
    int m_speed = 0;
    std::string m_tag = "enemy";
    std::string m_config;
    engine::ClipPtr m_shoot_audio;

    void visit_refs(engine::RefVisitor& v) override;

    void explosion();

    void on_trigger_enter(engine::Collider& other) override;

protected:
    void on_start() override;
    void update() override;

private:
    bool m_exploded = false;
    std::vector<engine::Collider*> m_found;
};

}  // namespace bulwark
