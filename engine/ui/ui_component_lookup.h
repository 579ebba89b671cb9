#pragma once

#include <cstdint>

#include "engine/scene/scene_object.h"

namespace engine {

// What object.get_component<T>() answers, kept for the next call, for a widget that asks it of
// the same object every frame. The search runs again when it is asked of another object, when
// the object gained or lost a component (its component version moved), or when the component
// found is being destroyed (another of the kind may answer then). Nothing else changes the
// answer: the order of an object's components moves only with the version, and a component
// once being destroyed stays so. While the object lives and its version stays, the component
// found is still one of its own, so it is kept by address.
template <class T>
class UiComponentLookup {
public:
    UiComponentLookup() = default;
    // A copy (the widget's, on another object) searches afresh.
    UiComponentLookup(const UiComponentLookup&) {}
    UiComponentLookup& operator=(const UiComponentLookup&) {
        m_object = nullptr;
        return *this;
    }

    T* of(const SceneObject& object) {
        if (!still_holds(object)) {
            m_object = &object;
            m_components = object.component_version();
            m_found = object.template get_component<T>();
        }
        return m_found;
    }

private:
    bool still_holds(const SceneObject& object) const {
        return m_object.get() == &object && object.component_version() == m_components &&
               !(m_found && m_found->is_destroying());
    }

    Ref<const SceneObject> m_object;
    std::uint64_t m_components = 0;
    T* m_found = nullptr;
};

}  // namespace engine
