#pragma once

namespace engine {
class SceneObject;
}

namespace bulwark {

// The UI toolkit's own notifications, sent to every pointer handler of the object as the
// event system sends them for a finger or the mouse, so that ordinary toolkit buttons react to
// the gaze: "OnHover" with a bool and "OnClick" without argument. An object that is gone or
// being destroyed gets nothing.
void send_hover(engine::SceneObject* object, bool over);
void send_click(engine::SceneObject* object);

}  // namespace bulwark
