#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/method_table.h"
#include "engine/scene/ref.h"

namespace engine {

// The canvas UI: plain components that hold what a player draws over the scene (texts,
// sliders, buttons) and where. Positions are pixels relative to the rectangle's anchor.
class CanvasRect : public Component {
    BULWARK_COMPONENT(CanvasRect)
public:
    Vec2 anchored_position;
    Vec2 size{160.0f, 30.0f};
};

class CanvasText : public Component {
    BULWARK_COMPONENT(CanvasText)
public:
    std::string text;
};

// A value in 0..1. Every change calls the listeners: operations by name on components (with
// no argument) and functions given the new value.
class CanvasSlider : public Component {
    BULWARK_COMPONENT(CanvasSlider)
public:
    struct Listener {
        Ref<Component> target;
        std::string method;
    };

    // A slider the player moves, drawn with a knob; off, it is a bar that only shows its value
    // (a health bar) and the pointer leaves it alone.
    bool interactable = true;

    float value() const { return m_value; }
    // Clamped to 0..1; listeners run only when the value changes.
    void set_value(float value);
    void add_listener(Component& target, std::string method);
    void add_listener(std::function<void(float)> listener);

    void visit_refs(RefVisitor& v) override;

private:
    float m_value = 0.0f;
    std::vector<Listener> m_listeners;
    std::vector<std::function<void(float)>> m_functions;
};

// A click calls the operation by name on every component of the target object (none is no
// error), with the button's argument.
class CanvasButton : public Component {
    BULWARK_COMPONENT(CanvasButton)
public:
    Ref<SceneObject> target;
    std::string method;
    CallArg argument;

    void click();

    void visit_refs(RefVisitor& v) override;
};

}  // namespace engine
