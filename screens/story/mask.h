#pragma once

#include <string>

#include "core/message.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace bulwark {

// The screen mask: "cam_mask" fades a full-screen black or white mask in or out over the
// given seconds, through the "_TintColor" of its material. Fading out hides both masks at the
// end; fading in goes on past full strength.
class mask : public engine::Component, public IMessage {
    BULWARK_COMPONENT(mask)

public:
    static constexpr const char* kTint = "_TintColor";

    engine::Ref<engine::SceneObject> m_mask_black;
    engine::Ref<engine::SceneObject> m_mask_white;
    std::string m_type;
    // Seconds for a whole fade.
    float m_speed = 1.0f;
    // x the value now, y the value aimed at.
    engine::Vec2 m_alpha;

    void visit_refs(engine::RefVisitor& v) override;
    void message(const s_message& message) override;

protected:
    void on_start() override;
    void on_destroy() override;
    void update() override;

private:
    void start(const s_message& message);
};

}  // namespace bulwark
