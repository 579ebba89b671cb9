#pragma once

#include <string>

#include "battle/weapons/gun_base.h"
#include "core/message.h"

namespace bulwark {

// The guns that shoot as soon as the trigger is held (pistol, shotgun, sniper rifle,
// submachine gun): their unit's shooting, reload and idle states, their shot sound, the bus
// handler and the per-frame fire cycle. Each kind says what one shot does.
class plain_gun : public gun_base, public IMessage {
    BULWARK_METHODS()

public:
    std::string m_shoot_anim;
    std::string m_reload_anim;
    std::string m_idle_anim;
    engine::ClipPtr m_shoot_audio;

    void message(const s_message& message) override;
    void play_reload_anim();
    void play_idle_anim();
    virtual void add_bullet() = 0;

protected:
    void update() override;
    IMessage* bus_handler() override { return this; }
    const std::string& idle_anim() const override { return m_idle_anim; }
    // Whether the kind refills on "full_gun".
    virtual bool takes_full_gun() const { return true; }
    // Follow the trigger (a falling edge ends the fire), aim the laser, count the shot
    // interval down; true when a shot is due.
    bool fire_cycle();
};

}  // namespace bulwark
