#pragma once

#include <string>

#include "battle/weapons/gun_base.h"
#include "core/message.h"

namespace bulwark {

// The submachine gun: its effect burns while it fires, and its spread grows in yaw and
// pitch until it reaches m_rand.y.
class submachine_gun : public gun_base, public IMessage {
    BULWARK_COMPONENT(submachine_gun)
    BULWARK_METHODS()

public:
    std::string m_shoot_anim;
    std::string m_reload_anim;
    std::string m_idle_anim;
    engine::ClipPtr m_shoot_audio;

    void message(const s_message& message) override;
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
