#include "battle/effects/muzzle_flash.h"

#include "engine/render/light.h"
#include "engine/scene/method_table.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace bulwark {

const engine::MethodTable& MuzzleFlashAnimateEx::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&engine::Component::method_table())
                                                 .add("flash", &MuzzleFlashAnimateEx::flash)
                                                 .add("bullet", &MuzzleFlashAnimateEx::bullet);
    return table;
}

void MuzzleFlashAnimateEx::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_bullet);
    v(m_light);
}

void MuzzleFlashAnimateEx::on_start() {
    invoke_repeating("flash", 0.0f, flash_period);
    invoke_repeating("bullet", 0.0f, bullet_period);
}

void MuzzleFlashAnimateEx::bullet() {
    if (m_bullet.empty()) {
        return;
    }
    for (auto& variant : m_bullet) {
        if (variant) {
            variant->set_active(false);
        }
    }
    const int last = static_cast<int>(m_bullet.size()) - 1;
    if (auto& chosen = m_bullet[static_cast<std::size_t>(world().random().range(0, last + 1))]) {
        chosen->set_active(true);
    }
}

void MuzzleFlashAnimateEx::flash() {
    if (!m_light) {
        return;
    }
    if (!object().active_in_hierarchy()) {
        m_light->set_active(false);
        return;
    }
    const bool shown = m_light->active_self();
    if (auto* light = get_component<engine::Light>()) {
        light->range = shown ? 0.0f : light_range;
    }
    m_light->set_active(!shown);
}

}  // namespace bulwark
