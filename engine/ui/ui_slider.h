#pragma once

#include "engine/ui/ui_pointer.h"
#include "engine/ui/ui_progress_bar.h"

namespace engine {

// A progress bar the player sets: pressing or dragging on it (with a UiCollider on its
// object) sets the value from where the pointer lies across its width, left edge 0, right 1.
class UiSlider : public UiProgressBar, public UiPointerHandler {
    BULWARK_COMPONENT(UiSlider)
public:
    void on_pointer_press(bool pressed) override;
    void on_pointer_drag(Vec2 delta) override;

private:
    void follow_pointer();
};

}  // namespace engine
