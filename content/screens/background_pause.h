#pragma once

#include "engine/scene/component.h"

namespace bulwark::content {

// On the battle HUD: when the game goes to the background (the window loses the focus or is
// minimised) during a level, the level pauses as a phone app's does: the HUD's back-key
// button (its pause button) is pressed, unless a panel shown over the HUD has the back key.
class background_pause : public engine::Component {
    BULWARK_COMPONENT(background_pause)

protected:
    void on_enable() override;
    void update() override;

private:
    bool in_background() const;

    bool m_was_in_background = false;
};

}  // namespace bulwark::content
