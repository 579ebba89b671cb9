/*
 * Passes slider changes and button clicks on to their listeners. Both classes hand their
 * references to visit_refs after the base class has visited its own.
 */
#include "engine/canvas/canvas.h"

#include "engine/math/scalar.h"
#include "engine/scene/scene_object.h"

namespace engine {

void CanvasSlider::set_value(float value) {
    const float clamped = math::clamp01(value);
    if (clamped == m_value) {
        return;
    }
    // Stored before any listener runs, so a listener reads the new value from value(), and one
    // that sets the same value again returns at the check above instead of recursing.
    m_value = clamped;
    // Copies, so that a listener may add or remove listeners while they are being called.
    const std::vector<Listener> listeners = m_listeners;
    const std::vector<std::function<void(float)>> functions = m_functions;
    for (const Listener& listener : listeners) {
        // A listener whose target is gone is skipped but stays in the list.
        if (Component* target = listener.target.get()) {
            target->call(listener.method);
        }
    }
    for (const auto& function : functions) {
        function(clamped);
    }
}

void CanvasSlider::add_listener(Component& target, std::string method) {
    m_listeners.push_back({&target, std::move(method)});
}

void CanvasSlider::add_listener(std::function<void(float)> listener) {
    m_functions.push_back(std::move(listener));
}

void CanvasSlider::visit_refs(RefVisitor& v) {
    Component::visit_refs(v);
    for (Listener& listener : m_listeners) {
        v(listener.target);
    }
}

void CanvasButton::click() {
    if (!enabled()) {
        return;
    }
    if (SceneObject* o = target.get()) {
        o->send_message(method, argument);
    }
}

void CanvasButton::visit_refs(RefVisitor& v) {
    Component::visit_refs(v);
    v(target);
}

}  // namespace engine
