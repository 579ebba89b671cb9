#pragma once

#include <string>
#include <vector>

#include "engine/scene/method_table.h"
#include "engine/scene/ref.h"

namespace engine {

// A notification set in the scene: call the operation named method on every component of
// target that has it. A callback whose target is gone or whose method is empty does nothing.
struct UiCallback {
    Ref<SceneObject> target;
    std::string method;

    void invoke(const CallArg& arg) const;
};

// Calls each callback of a copy of the list, so a callback may change the list.
void invoke_all(const std::vector<UiCallback>& callbacks, const CallArg& arg);
void visit_callback_refs(RefVisitor& visitor, std::vector<UiCallback>& callbacks);

}  // namespace engine
