#pragma once

#include <vector>

#include "engine/physics/collision.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_pointer.h"

namespace bulwark {

// On every cell of the arsenal's build list: dragging the cell upwards out of the list buys
// the item and drops a new defence (isFort) or survivor on the ground under the finger, where
// the finger that is still down goes on dragging it. A diagonal drag takes the card too; only
// a mostly sideways one (more than twice as far sideways as up or down) is left to the list's
// scrolling. The cell's name is the item id. A cell that does not lie over the field
// buys once the finger, still dragging, comes over it; the list stays still meanwhile.
class Draggable : public engine::Component, public engine::UiPointerHandler {
    BULWARK_COMPONENT(Draggable)

public:
    static constexpr int kPromptNotEnoughGold = 2006;
    static constexpr float kSidewaysPerUpright = 2.0f;

    bool isFort = false;

    void on_pointer_drag_start() override;
    void on_pointer_drag(engine::Vec2 movement) override;
    void on_pointer_drag_end() override;

private:
    // Buys and drops when the ray under the finger meets the field; false while it does not.
    bool drop_under_finger();
    void buy_and_drop(int id, engine::Vec3 ground);
    void pause_scrolling(bool paused);

    // An upward drag has begun off the field and waits for the finger to reach it.
    bool m_waiting = false;
    std::vector<engine::RaycastHit> m_hits;
};

}  // namespace bulwark
