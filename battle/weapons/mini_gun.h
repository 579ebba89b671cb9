#pragma once

#include <string>

#include "battle/weapons/gun_base.h"
#include "core/message.h"

namespace bulwark {

// The minigun: a one-second spin-up after each press of the trigger, then a stream of
// bullets whose yaw spread grows to m_rand.y.
class mini_gun : public gun_base, public IMessage {
    BULWARK_COMPONENT(mini_gun)

public:
    static constexpr float kSpinUp = 1.0f;

    std::string m_shoot_anim;
    std::string m_idle_anim;
    engine::ClipPtr m_start_audio;
    engine::ClipPtr m_end_audio;
    float m_wait = kSpinUp;

    void message(const s_message& message) override;
    void end_fire() override;
    void add_effect();
    void add_bullet();

protected:
    void update() override;
    IMessage* bus_handler() override { return this; }
    const std::string& idle_anim() const override { return m_idle_anim; }
    bool has_reload_anims() const override { return false; }

private:
    // Reuses a finished bullet through bullet::init, else a new copy without a parent.
    engine::SceneObject* take_bullet();
};

}  // namespace bulwark
