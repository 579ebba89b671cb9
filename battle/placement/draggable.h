#pragma once

#include "engine/scene/component.h"
#include "engine/ui/ui_pointer.h"

namespace bulwark {

// On every cell of the arsenal's build list: dragging the cell upwards out of the list buys
// the item and drops a new defence (isFort) or survivor on the ground under the finger, where
// the finger that is still down goes on dragging it. A mostly sideways drag is left to the
// list's scrolling. The cell's name is the item id.
class Draggable : public engine::Component, public engine::UiPointerHandler {
    BULWARK_COMPONENT(Draggable)

public:
    static constexpr int kPromptNotEnoughGold = 2006;

    bool isFort = false;

    void on_pointer_drag_start() override;

private:
    void buy_and_drop(int id, engine::Vec3 ground);
};

}  // namespace bulwark
