#pragma once

#include <string>

#include "battle/weapons/gun_base.h"
#include "core/message.h"

namespace bulwark {

// The pistol: one bullet per shot, alternating between its two shooting states.
class hand_gun : public gun_base, public IMessage {
    BULWARK_COMPONENT(hand_gun)
    BULWARK_METHODS()

public:
    std::string m_shoot_anim;
    std::string m_reload_anim;
    std::string m_idle_anim;
    bool m_switch = false;
    engine::ClipPtr m_shoot_audio;

    void message(const s_message& message) override;
    void msg_start_fire();
    void msg_end_fire();
    void end_fire() override;
    void add_effect();
    void add_bullet();
    void play_reload_anim();
    void play_idle_anim();

protected:
    void update() override;
    IMessage* bus_handler() override { return this; }
    const std::string& idle_anim() const override { return m_idle_anim; }
};

}  // namespace bulwark
