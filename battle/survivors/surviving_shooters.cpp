/*
 * Drives the survivors that fire bullets. Each kind readies itself through ready_shooter() when
 * enabled and passes its frames to the base's shooting_step(). The two shotguns also replace
 * add_bullet(), which spends one round, fires, and starts the reload once the magazine is empty.
 */
#include "battle/survivors/surviving_shooters.h"

#include "engine/scene/world.h"

namespace bulwark {

void ready_shooter(SurvivingBase& survivor) {
    survivor.cancel_invoke();
    survivor.play_anim(survivor.m_shoot_anim);
}

void SurvuvingBow::on_enable() {
    ready_shooter(*this);
}

void SurvuvingBow::update() {
    shooting_step();
}

bool SurvuvingGatlin::AT() {
    return SurvivingBase::AT();
}

void SurvuvingGatlin::on_enable() {
    ready_shooter(*this);
}

void SurvuvingGatlin::update() {
    shooting_step();
}

void SurvuvingShotGun::on_enable() {
    ready_shooter(*this);
}

void SurvuvingShotGun::update() {
    shooting_step();
}

void SurvuvingShotGun::add_bullet() {
    design_interval = static_design_interval;
    --m_bullet_num;
    play_anim(m_shoot_anim);
    for (int i = 0; i < kPellets; ++i) {
        engine::SceneObject* pellet = create_bullet();
        if (!pellet) {
            // A missing bullet ends the volley early, but the round is already spent and the sound
            // still plays.
            break;
        }
        pellet->set_active(true);
        // The upper end is exclusive, so the + 1 lets a turn of 5 degrees come up: the draws run
        // from -5 to 5.
        const int turn = world().random().range(-kSpreadDegrees, kSpreadDegrees + 1);
        pellet->transform().rotate(engine::Vec3(0.0f, static_cast<float>(turn), 0.0f),
                                   engine::Space::world);
    }
    play_shot_sound();
    if (m_bullet_num <= 0) {
        reload();
    }
}

void SurvuvingStrikerShotgun::on_enable() {
    ready_shooter(*this);
}

void SurvuvingStrikerShotgun::update() {
    shooting_step();
}

// Its slugs come from the shared list like every other survivor's and are reused.
void SurvuvingStrikerShotgun::add_bullet() {
    design_interval = static_design_interval;
    --m_bullet_num;
    play_anim(m_shoot_anim);
    if (engine::SceneObject* slug = create_bullet()) {
        slug->set_active(true);
    }
    play_shot_sound();
    if (m_bullet_num <= 0) {
        reload();
    }
}

}  // namespace bulwark
