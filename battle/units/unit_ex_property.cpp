// The character's upgrades: the level bookkeeping, the price and limit from the property
// table, and the derived values recomputed after a purchase.

#include <algorithm>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "battle/units/unit_ex.h"
#include "core/config.h"
#include "core/property_table.h"
#include "core/sys.h"
#include "engine/base/log.h"

namespace bulwark {

namespace {

sys& game() {
    sys* g = sys::instance();
    if (!g || !g->m_config) {
        throw std::runtime_error("unit_ex: no game state or configuration");
    }
    return *g;
}

}  // namespace

bool unit_ex::AddPlayerProperty(player_property type) {
    sys& g = game();
    const int price = PropertyConsumptionGold(type);
    // A price of 0 means there is nothing to sell, and it is refused with the same prompt as a
    // lack of gold.
    if (price == 0 || g.get_gold() < price) {
        g.ShowPromptGUI(sys::kPromptNotEnoughGold);
        return false;
    }
    const int level = GetPlayerProperty(type);
    // The first level is not held against the limit. With a limit of 5, level 4 can still be
    // raised and level 5 cannot.
    if (level > 0 && level >= PropertyMaxLevel(type)) {
        g.ShowPromptGUI(sys::kPromptUpgradeAtMax);
        return false;
    }
    // A step missing from the configuration throws here, before anything is paid.
    switch (type) {
        case player_property::MaxHp:
            // UpdatePlayerProperty later adds the whole of m_addition_hp, so an amount already
            // pending is taken off beforehand: with 80 hit points and 10 pending, 70 is stored
            // here and the 10 come back there.
            m_cur_hp = std::max(m_cur_hp, 0) - m_addition_hp;
            lv_hp(0);
            break;
        case player_property::MaxSpeed:
            lv_speed(0);
            break;
        case player_property::MaxRange:
            lv_range();
            break;
        case player_property::MiniTimeOut:
            lv_time_out();
            break;
        case player_property::MaxGold:
            lv_addition_gold();
            break;
        case player_property::MaxFortHP:
            lv_fort_HP();
            break;
        case player_property::ReceiveRange:
            lv_receive_range();
            break;
    }
    g.cost_gold(price);
    // Raised before log_purchase runs, so that its line shows the new level and the price of the
    // one after it.
    unit_property_level[type] = level + 1;
    UpdatePlayerProperty();
    log_purchase(type, price);
    return true;
}

// One line per purchase, so that a run's log shows what the gold bought.
void unit_ex::log_purchase(player_property type, int price) const {
    std::ostringstream line;
    line << "player: upgrade " << static_cast<int>(type) << " level " << GetPlayerProperty(type)
         << " for " << price << " gold, next " << PropertyConsumptionGold(type) << "; hp "
         << m_cur_hp << "/" << get_max_hp() << ", speed " << _speed << ", range " << m_fire_range
         << ", reload saving " << get_time_out() << ", gold factor " << get_addition_gold()
         << ", pick-up bonus " << m_receive_range << ", defence bonus " << get_fort_HP();
    engine::DebugLog::info(line.str());
}

int unit_ex::GetPlayerProperty(player_property type) const {
    // find, unlike the index operator, adds no entry for an upgrade that was never bought.
    auto it = unit_property_level.find(type);
    return it == unit_property_level.end() ? 0 : it->second;
}

int unit_ex::PropertyMaxLevel(player_property type) const {
    const std::optional<property_row> row =
        property_price_row(*game().m_config, static_cast<int>(type));
    return row ? row->max : 0;
}

int unit_ex::PropertyConsumptionGold(player_property type) const {
    const std::optional<property_row> row =
        property_price_row(*game().m_config, static_cast<int>(type));
    return row ? sys::upgrade_price(row->gold, GetPlayerProperty(type)) : 0;
}

void unit_ex::UpdatePlayerProperty() {
    uplevel_effect();
    _speed = get_speed();
    m_fire_range = get_range();
    const int current = std::max(m_cur_hp, 0);
    // The bought hit points go on top of the current ones, with a negative count taken as 0. With
    // 60 left and 20 bought this gives 80; clearing the bonus below keeps the next purchase, of
    // whatever kind, from adding the 20 again.
    m_cur_hp = current + m_addition_hp;
    UpdateHPSliderAndText(m_cur_hp, get_max_hp());
    m_addition_hp = 0;
}

}  // namespace bulwark
