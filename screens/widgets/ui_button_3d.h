#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/ui_pointer.h"

namespace bulwark {

// A button that calls a handler by name on a target object when its trigger event comes,
// passing its own object, and plays a click sound on every click.
class UIButton3D : public engine::Component, public engine::UiPointerHandler {
    BULWARK_COMPONENT(UIButton3D)

public:
    enum class Trigger { OnClick, OnMouseOver, OnMouseOut, OnPress, OnRelease, OnDoubleClick };
    static constexpr const char* default_sound = "sound/click";

    // Empty: the button's own object, stored on first use.
    engine::Ref<engine::SceneObject> target;
    std::string functionName;
    Trigger trigger = Trigger::OnClick;
    // Empty: default_sound.
    std::string m_sound;

    void visit_refs(engine::RefVisitor& v) override;

    void Send();

    void on_pointer_hover(bool over) override;
    void on_pointer_press(bool pressed) override;
    // A click of the toolkit or a pointer pressed over the object's collider.
    void on_pointer_click() override;
    void on_pointer_double_click() override;
    // Selection by the toolkit's keyboard or controller navigation.
    void on_select(bool selected);
};

}  // namespace bulwark
