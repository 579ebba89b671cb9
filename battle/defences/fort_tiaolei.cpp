#include "battle/defences/fort_tiaolei.h"

#include "battle/defences/fort_damage.h"
#include "battle/defences/fort_dici.h"
#include "battle/defences/fort_effects.h"
#include "core/config.h"
#include "core/parse.h"
#include "core/sys.h"
#include "engine/physics/collider.h"
#include "engine/scene/world.h"

namespace bulwark {

void FortTiaolei::visit_refs(engine::RefVisitor& v) {
    FortBase::visit_refs(v);
    v(m_explosion);
}

void FortTiaolei::on_start() {
    sys* game = sys::instance();
    if (!game || !game->m_config) {
        return;
    }
    m_range = to_float(game->m_config->get_fort_props_value(kRow, "range"));
    m_damage = to_int(game->m_config->get_fort_props_value(kRow, "attack"));
}

// A mine still being placed is carried over the zombies: it arms only once fixed in place, so
// it can neither go off in the player's hand nor leave placement pointing at a destroyed mine.
void FortTiaolei::on_trigger_enter(engine::Collider& other) {
    if (m_exploded || !fort_IsStatic || !is_zombie_body(other)) {
        return;
    }
    m_exploded = true;
    explode();
}

void FortTiaolei::explode() {
    const engine::Vec3 centre = transform().position();
    defence_blast(centre, m_range, m_damage, static_cast<float>(m_damage), m_tag, type_name());
    show_effect_copy(world(), m_explosion.get(), centre, std::nullopt);
    world().destroy(object());
    object().set_active(false);
    if (sys* game = sys::instance()) {
        game->crater_blood(centre);
    }
    trace_fort("destroyed", type_name(), fort_type);
}

}  // namespace bulwark
