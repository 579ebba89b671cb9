/*
 * Switches the named children of a defence's HUD on and off, so that at most one of the edit and
 * demolish buttons is opened at a time.
 */
#include "battle/hud/hud_fort.h"

#include "engine/scene/scene_object.h"

namespace bulwark {

void HUDFort::on_enable() {
    HideUI();
}

void HUDFort::OpenEditUI() {
    show_child("edit", true);
    show_child("destroy", false);
}

void HUDFort::OpenDestroyUI() {
    show_child("edit", false);
    show_child("destroy", true);
}

void HUDFort::HideUI() {
    show_child("edit", false);
    show_child("destroy", false);
}

// Enabling the HUD again touches just the two buttons, so it does not undo this.
void HUDFort::HideSliderUI() {
    show_child("Sprite", false);
    show_child("info", false);
}

void HUDFort::UpdateHPSlider(float num) {
    HudBase::UpdateHPSlider(num);
    HideUI();
}

void HUDFort::show_child(std::string_view name, bool shown) {
    // A HUD lacking the named child is left as it is.
    if (engine::SceneObject* child = object().find_child(name)) {
        child->set_active(shown);
    }
}

}  // namespace bulwark
