/*
 * Spawns copies of pickup templates on request and tracks them in m_items, the list behind the
 * limit on live pickups. The update removes dead entries while the game state is 1, which frees
 * room for later add_item calls. Registration with the message bus lasts from on_create to
 * on_destroy.
 */
#include "battle/drops/create_item.h"

#include <algorithm>
#include <string>

#include "core/message_center.h"
#include "core/sys.h"
#include "engine/base/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

// Templates below this index are guns, offered only once the player holds the gun.
constexpr int kGunTemplates = 6;
constexpr int kFallbackTemplate = 1;

}  // namespace

void create_item::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_res);
    v(m_items);
    v(m_player);
    v(m_parachute);
}

void create_item::on_create() {
    cmessage_center::register_handler(this);
}

void create_item::on_destroy() {
    cmessage_center::unregister_handler(this);
}

void create_item::update() {
    const sys* game = sys::instance();
    if (!game || game->m_game_state != 1) {
        return;
    }
    // A destroyed pickup leaves an empty or dying reference behind; dropping it lets add_item
    // count the pickups still around.
    std::erase_if(m_items, [](const engine::Ref<engine::SceneObject>& item) {
        return !item || item->is_destroying();
    });
    if (m_cur_time <= m_max_time) {
        m_cur_time += world().clock().delta_time();
    }
}

void create_item::add_item(engine::Vec3 position, bool parachute) {
    if (static_cast<int>(m_items.size()) >= m_max_num) {
        return;
    }
    const int first = parachute ? create_item::kParachuteFirst : 1;
    const int count = static_cast<int>(m_res.size());
    // Guards the draw against an empty range: a parachute drop starts at 6, so it needs at least 7
    // templates, and with exactly 7 it yields index 6.
    if (count <= first) {
        engine::DebugLog::write("create_item '" + object().name() + "': no template to draw from " +
                                std::to_string(first));
        return;
    }
    int index = world().random().range(first, count);
    const engine::PrefStore* prefs = world().find_service<engine::PrefStore>();
    // An unheld gun is swapped for index 1 rather than drawn again; without a preference store, an
    // index below 6 counts as unheld.
    if (index < kGunTemplates && !(prefs && prefs->has_key("gun" + std::to_string(index)))) {
        index = kFallbackTemplate;
    }
    const engine::SceneObject* original = m_res[static_cast<std::size_t>(index)].get();
    if (!original) {
        engine::DebugLog::write("create_item '" + object().name() + "': template " +
                                std::to_string(index) + " is missing");
        return;
    }
    engine::SceneObject& item = world().instantiate(*original);
    item.transform().set_position(position);
    item.set_active(true);
    m_items.emplace_back(&item);
}

}  // namespace bulwark
