#pragma once

#include "engine/math/vec.h"
#include "engine/render/ray.h"

namespace engine {

class SceneObject;

// What the player last used to point.
enum class UiControlScheme { mouse, touch, controller };

// The pointer being handled (inside an event) or last handled.
struct UiTouchInfo {
    // Touch id; -1 for the mouse; -2 when no pointer was ever handled.
    int id = -2;
    // Screen pixels, origin bottom-left.
    Vec2 position;
    Vec2 press_position;
    // Movement since the press, in layout units of the event system's root.
    Vec2 movement;
    // The object the pointer pressed; null when none or gone.
    SceneObject* pressed = nullptr;
};

// Implemented by components that take pointer events; the event system calls every such
// component of the hit object, enabled or not (each decides what disabled means for it).
class UiPointerHandler {
public:
    virtual ~UiPointerHandler() = default;
    // The mouse entered (true) or left (false) the object.
    virtual void on_pointer_hover(bool) {}
    // Pressed (true) on the object, or released (false) after pressing it, wherever it is.
    virtual void on_pointer_press(bool) {}
    virtual void on_pointer_click() {}
    virtual void on_pointer_double_click() {}
    virtual void on_pointer_drag_start() {}
    // Movement in layout units since the last drag call (since the press for the first).
    virtual void on_pointer_drag(Vec2) {}
    virtual void on_pointer_drag_end() {}
};

// Finds the world object under a ray of the main camera (the app wires it to the physics ray
// cast); provided as a world service.
class UiWorldPicker {
public:
    virtual ~UiWorldPicker() = default;
    virtual SceneObject* pick(const Ray& ray) = 0;
};

}  // namespace engine
