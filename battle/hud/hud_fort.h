#pragma once

#include <string_view>

#include "battle/hud/hud_base.h"

namespace bulwark {

// The unit HUD with the edit and demolition buttons (children "edit" and "destroy") beside
// the bar ("Sprite") and its caption ("info"). The buttons start hidden whenever it is
// enabled, and a change of the bar hides them.
class HUDFort : public HudBase {
    BULWARK_COMPONENT(HUDFort)

public:
    void OpenEditUI();
    void OpenDestroyUI();
    void HideUI();
    void HideSliderUI();
    void UpdateHPSlider(float num) override;

protected:
    void on_enable() override;

private:
    void show_child(std::string_view name, bool shown);
};

}  // namespace bulwark
