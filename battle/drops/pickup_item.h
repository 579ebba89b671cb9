#pragma once

#include <string>

#include "core/message.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace bulwark {

class unit_ex;

// A ground pickup that the character collects by walking into it: a gun ("gun" and "state",
// m_value the gun id) or a resource ("res": 0 refills the gun in hand, 1 heals to full, 2 adds a
// grenade, 3 a landmine). It spins, bobs and disappears after m_life seconds (never at 0).
class pickup_item : public engine::Component, public IMessage {
    BULWARK_COMPONENT(pickup_item)

public:
    enum resource { res_refill = 0, res_heal = 1, res_grenade = 2, res_landmine = 3 };

    std::string m_type;
    int m_value = 0;
    engine::Ref<engine::SceneObject> m_show_obj;
    // Copied onto the character after a resource pickup.
    engine::Ref<engine::SceneObject> m_end_effect;
    engine::ClipPtr m_audio;
    float m_add_y = 0.0f;
    float m_life = 60.0f;

    void visit_refs(engine::RefVisitor& v) override;

    // Only the game state registers it; "restart_game" clears it from the field.
    void message(const s_message& message) override;
    void net_message(const s_net_message&) override {}

    void on_trigger_enter(engine::Collider& other) override;

protected:
    void update() override;

private:
    void take_resource(unit_ex& unit);
};

}  // namespace bulwark
