#pragma once

#include <string>

#include "engine/scene/component.h"

namespace bulwark {

// Sets the playback speed of the particle system on its object before the first frame.
class effect_particle_set : public engine::Component {
    BULWARK_COMPONENT(effect_particle_set)

public:
    float m_speed = 1.0f;

protected:
    void on_start() override;
};

// Plays a sound m_delay seconds after each enable (at once without a delay): once per enable.
class effect_sound : public engine::Component {
    BULWARK_COMPONENT(effect_sound)

public:
    std::string m_sound_name;
    float m_delay = 0.0f;
    float m_time = 0.0f;

protected:
    void on_enable() override;
    void update() override;

private:
    void play() const;
};

// Deactivates its object m_time seconds after each enable; 0 keeps it shown.
class hide_time : public engine::Component {
    BULWARK_COMPONENT(hide_time)

public:
    float m_time = 1.0f;
    float m_cur_time = 0.0f;

protected:
    void on_enable() override;
    void update() override;
};

}  // namespace bulwark
