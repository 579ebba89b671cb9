/*
 * Sends notifications to their target objects, singly or as a list in order, and shows a visitor
 * their references.
 */
#include "engine/ui/ui_callback.h"

#include "engine/scene/scene_object.h"

namespace engine {

void UiCallback::invoke(const CallArg& arg) const {
    SceneObject* object = target.get();
    if (object && !method.empty() && !object->is_destroying()) {
        object->send_message(method, arg);
    }
}

void invoke_all(const std::vector<UiCallback>& callbacks, const CallArg& arg) {
    // Callbacks removed meanwhile are still called; added ones wait for the next call.
    const std::vector<UiCallback> copy = callbacks;
    for (const UiCallback& callback : copy) {
        callback.invoke(arg);
    }
}

void visit_callback_refs(RefVisitor& visitor, std::vector<UiCallback>& callbacks) {
    for (UiCallback& callback : callbacks) {
        visitor(callback.target);
    }
}

}  // namespace engine
