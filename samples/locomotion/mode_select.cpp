/*
 * Polls the input service each frame and, on the key's release, passes the target's position at
 * that moment to the agent, so a target that moves later needs another release.
 */
#include "samples/locomotion/mode_select.h"

#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/nav/nav_agent.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace bulwark {

void mode_select::visit_refs(engine::RefVisitor& v) {
    Component::visit_refs(v);
    v(m_NavMeshAgent);
    v(taget);
}

void mode_select::on_create() {
    // Replaces whatever was set in the field with the agent on this same object.
    m_NavMeshAgent = get_component<engine::NavAgent>();
}

void mode_select::update() {
    const auto* input = world().find_service<engine::Input>();
    if (!input || !input->key_up("s")) {
        return;
    }
    engine::NavAgent* agent = m_NavMeshAgent.get();
    engine::SceneObject* target = taget.get();
    if (!agent || !target) {
        return;
    }
    agent->set_destination(target->transform().position());
    engine::DebugLog::info(engine::nav_path_status_name(agent->path_status()));
}

}  // namespace bulwark
