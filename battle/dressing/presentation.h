#pragma once

#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace bulwark {

// A blob shadow: keeps under its root, at its own height.
class shadow : public engine::Component {
    BULWARK_COMPONENT(shadow)

public:
    engine::Ref<engine::SceneObject> m_root;

    void visit_refs(engine::RefVisitor& v) override;

protected:
    void update() override;
};

// Holds a head's scale after the frame's animation.
class head_scale : public engine::Component {
    BULWARK_COMPONENT(head_scale)

public:
    engine::Vec3 m_scale = engine::Vec3::one();

    // After every other per-frame pass, animation included.
    int execution_order() const override { return 1000; }

protected:
    void late_update() override;
};

// Hair made of cloth: the cloth on its object runs while the object is enabled.
class hair_ex : public engine::Component {
    BULWARK_COMPONENT(hair_ex)

protected:
    void on_enable() override;
    void on_disable() override;
};

// A view turned by the device's gyroscope, re-centred on its heading a second after start and
// on each press of the view's button.
class Androjyro : public engine::Component {
    BULWARK_COMPONENT(Androjyro)
    BULWARK_METHODS()

public:
    engine::Quat gyroDefault;
    engine::Quat gyroInverse;
    float m_time = 1.0f;

    void OnClick();

protected:
    void on_start() override;
    void update() override;
};

}  // namespace bulwark
