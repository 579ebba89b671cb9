/*
 * Plays out the end of a crate's descent through two methods that can be reached by name: the
 * first starts the canopy's scale tween, the second announces the landing and removes the crate.
 */
#include "battle/drops/parachute.h"

#include "core/message_center.h"
#include "core/message_types.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_tween.h"

namespace bulwark {

const engine::MethodTable& parachute::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&engine::Component::method_table())
                                                 .add("box_end", &parachute::box_end)
                                                 .add("parachute_end", &parachute::parachute_end);
    return table;
}

void parachute::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_parachute);
}

void parachute::box_end() {
    if (!m_parachute) {
        return;
    }
    if (engine::UiTween* tween =
            engine::UiTween::find(*m_parachute, engine::UiTweenProperty::scale)) {
        tween->set_enabled(true);
    }
}

void parachute::parachute_end() {
    message_ptr landed = make_message(msg::parachute_end);
    // The position goes into the message before the crate is destroyed, so a listener need not
    // reach the crate for it.
    landed->m_object.emplace_back(transform().position());
    cmessage_center::post(landed);
    world().destroy(object());
}

}  // namespace bulwark
