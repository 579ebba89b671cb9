#pragma once

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class SceneObject;
}

namespace bulwark::content {

// The edit HUD of a defence or survivor, on the screen rather than in the field: a panel
// under the game state's HUD root that follows its defence, with the children "edit" (the
// buttons "edit/define" and "edit/cancel") and "destroy" (the button "destroy/button"), each
// calling the defence's own handler. The buttons are sized in layout units, so that they keep
// their size on screen however near the camera comes, and drawn over the units' bars and the
// damage numbers. The defence's base takes the panel as its HUD and shows and hides it.
class fort_edit_hud : public engine::Component {
    BULWARK_COMPONENT(fort_edit_hud)

public:
    // Layout units (pixels at 1280 across): a finger's width even on a small window.
    static constexpr float kButtonSize = 64.0f;
    // Above the bars (1, 2) and the damage numbers (10), under the pages (from 45 up).
    static constexpr int kButtonDepth = 30;

    engine::SceneObject* panel() const { return m_panel.get(); }

    void visit_refs(engine::RefVisitor& v) override;

protected:
    void on_create() override;
    void on_disable() override;
    void on_destroy() override;

private:
    engine::Ref<engine::SceneObject> m_panel;
};

}  // namespace bulwark::content
