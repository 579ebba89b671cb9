#pragma once

#include <string>

#include "battle/weapons/gun_base.h"
#include "core/message.h"

namespace bulwark {

// The sniper rifle: one bullet per shot; the last round of a magazine leaves the
// reload almost at once.
class sniper_gun : public gun_base, public IMessage {
    BULWARK_COMPONENT(sniper_gun)
    BULWARK_METHODS()

public:
    static constexpr float kEmptyDelay = 0.2f;
    std::string m_shoot_anim;
    std::string m_reload_anim;
    std::string m_idle_anim;
    bool m_switch = false;
    engine::ClipPtr m_shoot_audio;

    void message(const s_message& message) override;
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
