#pragma once

#include <functional>

#include "engine/canvas/canvas.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component.h"

namespace bulwark {

// Quits on the escape key or its button, and keeps the button in the bottom-left corner.
class GameQuit : public engine::Component {
    BULWARK_COMPONENT(GameQuit)
    BULWARK_METHODS()
public:
    engine::Ref<engine::SceneObject> btnObj;
    engine::Ref<engine::CanvasRect> rectT;
    // What quitting means where the sample is shown inside a bigger program (going back to
    // it); without it the application quits. Called once.
    std::function<void(engine::World&)> leave;

    void GameQuitSet();

    void visit_refs(engine::RefVisitor& v) override;

protected:
    void on_create() override;
    void update() override;

private:
    bool m_left = false;
};

// Puts an object that fell below ReSetY back at its start pose, at rest.
class Y_PosReset : public engine::Component {
    BULWARK_COMPONENT(Y_PosReset)
public:
    float ReSetY = 0.1f;
    engine::Vec3 basePos;
    engine::Ref<engine::Rigidbody> rbody;
    engine::Quat baseRot;

    void visit_refs(engine::RefVisitor& v) override;

protected:
    void on_create() override;
    void fixed_update() override;
};

}  // namespace bulwark
