#pragma once

#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace bulwark {

// Whenever its panel is shown it slides down 100 units into its resting place (recorded on
// the first show) and fades in, over 0.6 s.
class ui_show_hide_effect : public engine::Component {
    BULWARK_COMPONENT(ui_show_hide_effect)

public:
    static constexpr float slide_height = 100.0f;
    static constexpr float slide_time = 0.6f;

    engine::Vec3 m_end_position;
    bool m_init = false;

protected:
    void on_enable() override;
    void on_disable() override;
};

}  // namespace bulwark
