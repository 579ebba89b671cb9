#include "screens/gaze/gaze_notify.h"

#include <vector>

#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_pointer.h"

namespace bulwark {

namespace {

// A handler may destroy what it is told about, so the handlers are listed first and each is
// called only while its component is still there.
template <class Call>
void deliver(engine::SceneObject* object, Call call) {
    if (!object || object->is_destroying()) {
        return;
    }
    std::vector<engine::Ref<engine::Component>> handlers;
    for (const auto& component : object->components()) {
        if (dynamic_cast<engine::UiPointerHandler*>(component.get())) {
            handlers.emplace_back(component.get());
        }
    }
    for (const auto& handler : handlers) {
        if (auto* receiver = dynamic_cast<engine::UiPointerHandler*>(handler.get())) {
            call(*receiver);
        }
    }
}

}  // namespace

void send_hover(engine::SceneObject* object, bool over) {
    deliver(object, [over](engine::UiPointerHandler& h) { h.on_pointer_hover(over); });
}

void send_click(engine::SceneObject* object) {
    deliver(object, [](engine::UiPointerHandler& h) { h.on_pointer_click(); });
}

}  // namespace bulwark
