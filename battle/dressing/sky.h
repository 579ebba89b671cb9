#pragma once

#include <vector>

#include "core/message.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class Light;
}

namespace bulwark {

// The sun and the ambient sky colour walking through colour stages: towards night while a
// wave runs, back to day in the intermission, one stage per 1 / m_times seconds.
class sky : public engine::Component, public IMessage {
    BULWARK_COMPONENT(sky)

public:
    engine::Ref<engine::Light> m_light;
    std::vector<engine::Color> m_light_colors;
    std::vector<engine::Color> m_amb_colors;
    float m_times = 0.1f;
    int m_start_pos = 0;
    int m_end_pos = 0;
    float m_time_cur = 0.0f;
    bool isNight = false;
    bool isPause = true;

    void visit_refs(engine::RefVisitor& v) override;
    void message(const s_message& message) override;
    void net_message(const s_net_message&) override {}

protected:
    void on_start() override;
    void update() override;
    void on_destroy() override;

private:
    void night_step(float step);
    void day_step(float step);
    void show(int from, int to, float t);

    bool m_registered = false;
};

}  // namespace bulwark
