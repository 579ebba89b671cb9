#pragma once

#include "core/message.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace bulwark {

// A supply crate coming down by parachute; its animation calls the two events.
class parachute : public engine::Component, public IMessage {
    BULWARK_COMPONENT(parachute)
    BULWARK_METHODS()

public:
    // Carries the scale tween that folds the canopy.
    engine::Ref<engine::SceneObject> m_parachute;

    void visit_refs(engine::RefVisitor& v) override;

    void message(const s_message&) override {}
    void net_message(const s_net_message&) override {}

    // The crate touched down: the canopy folds.
    void box_end();
    // Posts "parachute_end" with the crate's position and removes the crate.
    void parachute_end();
};

}  // namespace bulwark
