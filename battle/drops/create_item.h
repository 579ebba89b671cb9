#pragma once

#include <vector>

#include "core/message.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace bulwark {

// A spawner of ground pickups from a list of templates, at most m_max_num alive at once.
// Templates from index kParachuteFirst on are the crates that come down by parachute; index 0
// is never drawn. Nothing in the game calls it yet.
class create_item : public engine::Component, public IMessage {
    BULWARK_COMPONENT(create_item)

public:
    static constexpr int kParachuteFirst = 6;

    int m_max_num = 0;
    std::vector<engine::Ref<engine::SceneObject>> m_res;
    std::vector<engine::Ref<engine::SceneObject>> m_items;
    float m_cur_time = 0.0f;
    float m_max_time = 20.0f;
    float m_parachute_cur_time = 0.0f;
    float m_parachute_max_time = 9.0f;
    engine::Ref<engine::SceneObject> m_player;
    engine::Ref<engine::SceneObject> m_parachute;

    void visit_refs(engine::RefVisitor& v) override;

    // It listens to the bus but acts on no message.
    void message(const s_message&) override {}
    void net_message(const s_net_message&) override {}

    // A copy of a drawn template at the position, shown; nothing once m_max_num are alive.
    void add_item(engine::Vec3 position, bool parachute);

protected:
    void on_create() override;
    void on_destroy() override;
    void update() override;
};

}  // namespace bulwark
