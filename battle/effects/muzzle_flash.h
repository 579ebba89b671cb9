#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace bulwark {

// A gun's muzzle flash: its light blinks on and off every 0.05 s while the flash is shown,
// and one of its flash variants shows at random every 0.1 s.
class MuzzleFlashAnimateEx : public engine::Component {
    BULWARK_COMPONENT(MuzzleFlashAnimateEx)
    BULWARK_METHODS()

public:
    static constexpr float flash_period = 0.05f;
    static constexpr float bullet_period = 0.1f;
    static constexpr float light_range = 10.0f;

    std::vector<engine::Ref<engine::SceneObject>> m_bullet;
    engine::Ref<engine::SceneObject> m_light;

    void visit_refs(engine::RefVisitor& v) override;

    void flash();
    void bullet();

protected:
    void on_start() override;
};

}  // namespace bulwark
