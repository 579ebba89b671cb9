// The wallet of the game state: gold of the running level, diamonds and permanent unlocks,
// gun, fort and survivor purchases, the consumable-prop slots, the wallet side of the player
// upgrades and a zombie's loot.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "core/config.h"
#include "core/message_center.h"
#include "core/message_types.h"
#include "core/parse.h"
#include "core/property_table.h"
#include "core/sys.h"
#include "engine/base/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();
// Applied once per level by upgrade_price, which rounds up after each step.
constexpr float kUpgradePriceStep = 1.15f;
// The most one dropped item is worth; scatter splits larger amounts by it.
constexpr int kDropValue = 5;
constexpr float kPropDelay = 0.01f;
// 2^31, the first float above every int.
constexpr float kFloatAboveInt = 2147483648.0f;

int saturated(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, kIntMin, kIntMax));
}

// The sum is formed in 64 bits, where two ints cannot overflow, and then clamped: kIntMax plus 1
// stays kIntMax.
int saturating_add(int a, int b) {
    return saturated(static_cast<std::int64_t>(a) + b);
}

int saturating_sub(int a, int b) {
    return saturated(static_cast<std::int64_t>(a) - b);
}

// A whole float as an int, saturated; NaN gives 0.
int saturated(float whole) {
    // NaN has to be caught first: it fails both range comparisons below and would reach the cast,
    // which is undefined for it.
    if (std::isnan(whole)) {
        return 0;
    }
    // The bounds differ on purpose: 2^31 itself does not fit an int, while -2^31 does.
    if (whole >= kFloatAboveInt) {
        return kIntMax;
    }
    if (whole < -kFloatAboveInt) {
        return kIntMin;
    }
    return static_cast<int>(whole);
}

// Null without a preference store; store_int then drops the write and IsUnlockItem answers false.
engine::PrefStore* store_of(const sys& game) {
    return game.world().find_service<engine::PrefStore>();
}

void store_int(const sys& game, std::string_view key, int value) {
    if (engine::PrefStore* store = store_of(game)) {
        store->set_int(key, value);
    }
}

void post(std::string_view type) {
    cmessage_center::post(make_message(type));
}

using ItemLookup = ConfigText (config::*)(int, std::string_view) const;

// What differs between guns, forts and survivors when unlocking: the configuration lookup that
// gives the cost and the prefix of the saved key. The rest is shared in unlock.
struct UnlockKind {
    ItemLookup lookup;
    const char* key_prefix;
};

// The prefixes are part of saved keys, such as GUN3 for gun 3. Changing one, even its spelling,
// would make items already unlocked read as locked.
constexpr UnlockKind kGuns{&config::get_weapin_list_value, "GUN"};
constexpr UnlockKind kForts{&config::get_fort_list_value, "FORT"};
constexpr UnlockKind kSurvivors{&config::get_surviving_list_value, "SURVIING"};

std::string unlock_key(const UnlockKind& kind, int id) {
    return kind.key_prefix + std::to_string(id);
}

// The key is stored before the diamonds are taken: were the run to end between the two
// writes, the player keeps the item rather than losing the diamonds.
bool unlock(sys& game, const config& items, const UnlockKind& kind, int id) {
    const int cost = to_int((items.*kind.lookup)(id, "unlock"));
    const std::string key = unlock_key(kind, id);
    // An item already owned succeeds without a charge, so asking twice costs diamonds once.
    if (game.IsUnlockItem(key)) {
        return true;
    }
    if (game.get_dia() < cost) {
        return false;
    }
    game.UnlockItem(key);
    // The balance was checked above, so the result of cost_dia is not needed.
    game.cost_dia(cost);
    return true;
}

// The first component of the character that has the operation; null when none has it or the
// name is the lookup's "null".
engine::Component* find_operation(const engine::SceneObject* character, const std::string& name) {
    if (!character || name.empty() || name == config::kMissing) {
        return nullptr;
    }
    for (const auto& component : character->components()) {
        if (component->methods().find(name)) {
            return component.get();
        }
    }
    return nullptr;
}

// Splits the amount into items of kDropValue and one for the rest: 12 becomes 5, 5 and 2, while 10
// becomes two of 5. Zero or less drops nothing.
void scatter(sys& game, const std::string& pool, int amount, bool is_guide, engine::Vec3 position) {
    if (amount <= 0) {
        return;
    }
    const auto drop = [&](int value) {
        engine::SceneObject* item = game.GetOhterItem(pool);
        // When the pool gives no item only this one is skipped; the loop goes on with the others.
        if (!item) {
            return;
        }
        item->transform().set_position(position);
        sys::InitPickup(*item, value, is_guide);
        // Activated last, so that the item does not become active before it has its place and
        // value.
        item->set_active(true);
    };
    for (int i = 0; i < amount / kDropValue; ++i) {
        drop(kDropValue);
    }
    if (amount % kDropValue != 0) {
        drop(amount % kDropValue);
    }
}

}  // namespace

// ---- gold, diamonds, levels ----------------------------------------------------------------

int sys::get_gold() const {
    return m_gold;
}

// Sets the balance alone: unlike add_gold it posts no message, stores nothing and leaves the
// level's total as it is.
void sys::set_gold(int value) {
    m_gold = value;
}

// Gold that counts as earned in the level; m_level_gold grows along with the balance.
void sys::add_gold(int value) {
    m_level_gold = saturating_add(m_level_gold, value);
    raise_gold(value);
}

// Returned gold is not earned gold, so m_level_gold stays unchanged.
void sys::refund_gold(int value) {
    raise_gold(value);
}

void sys::raise_gold(int value) {
    m_gold = saturating_add(m_gold, value);
    // Posted after the balance changes, so a handler reading get_gold finds the new amount.
    // cost_gold posts the same message, so a handler cannot take it for a gain.
    cmessage_center::post(m_level_posts.add_gold.take());
    store_int(*this, "gold", m_gold);
}

// Takes all or nothing: 50 from a balance of 50 succeeds and leaves 0, while 51 fails with no
// change, message or write.
bool sys::cost_gold(int value) {
    if (m_gold < value) {
        return false;
    }
    m_gold = saturating_sub(m_gold, value);
    cmessage_center::post(m_level_posts.add_gold.take());
    store_int(*this, "gold", m_gold);
    return true;
}

int sys::get_dia() const {
    return m_dia;
}

void sys::add_dia(int value) {
    m_dia = saturating_add(m_dia, value);
    m_level_dia = saturating_add(m_level_dia, value);
    cmessage_center::post(m_level_posts.add_dia.take());
    store_int(*this, "dia", m_dia);
}

// Spending does not lower m_level_dia, which sums only what add_dia brought in.
bool sys::cost_dia(int value) {
    if (m_dia < value) {
        return false;
    }
    m_dia = saturating_sub(m_dia, value);
    cmessage_center::post(m_level_posts.add_dia.take());
    store_int(*this, "dia", m_dia);
    return true;
}

int sys::get_level() const {
    return m_level_num;
}

// The stored level only rises: with 7 reached, a call with 5 or 7 returns before any message or
// write.
void sys::add_level(int level) {
    if (level <= m_level_num) {
        return;
    }
    m_level_num = level;
    post(msg::add_level_num);
    store_int(*this, "m_level_num", m_level_num);
}

// The level being played is kept apart from the highest one reached, and it is not stored here.
void sys::set_now_level(int level) {
    m_now_level_num = level;
}

int sys::get_now_level() const {
    return m_now_level_num;
}

// ---- permanent unlocks -----------------------------------------------------------------------

bool sys::UnlockGun(int id) {
    return unlock(*this, required(m_config, "configuration"), kGuns, id);
}

bool sys::UnlockFort(int id) {
    return unlock(*this, required(m_config, "configuration"), kForts, id);
}

bool sys::UnlockSurviving(int id) {
    return unlock(*this, required(m_config, "configuration"), kSurvivors, id);
}

bool sys::IsUnlockGun(int id) const {
    return IsUnlockItem(unlock_key(kGuns, id));
}

bool sys::IsUnlockFort(int id) const {
    return IsUnlockItem(unlock_key(kForts, id));
}

bool sys::IsUnlockSurviving(int id) const {
    return IsUnlockItem(unlock_key(kSurvivors, id));
}

// The value 1 carries no meaning of its own, as IsUnlockItem tests only whether the key exists.
void sys::UnlockItem(const std::string& key) {
    store_int(*this, key, 1);
}

bool sys::IsUnlockItem(const std::string& key) const {
    const engine::PrefStore* store = store_of(*this);
    return store && store->has_key(key);
}

// ---- purchases for the running level ---------------------------------------------------------

bool sys::PuyGun(int id) {
    const int price = to_int(required(m_config, "configuration").get_weapin_list_value(id, "gold"));
    if (!cost_gold(price)) {
        return false;
    }
    // Recorded only once paid for; SetmAlreadyGun later consults this list through GetmPaidGun.
    m_Paid_gun.push_back(id);
    return true;
}

// Only takes the price. No list of bought forts is kept here, so the result is all the caller has
// to go on.
bool sys::PuyFort(int id) {
    return cost_gold(to_int(required(m_config, "configuration").get_fort_list_value(id, "gold")));
}

bool sys::PuySurviving(int id) {
    return cost_gold(
        to_int(required(m_config, "configuration").get_surviving_list_value(id, "gold")));
}

bool sys::GetmPaidGun(int id) const {
    return std::find(m_Paid_gun.begin(), m_Paid_gun.end(), id) != m_Paid_gun.end();
}

bool sys::SetmAlreadyGun(int id) {
    // Gun 1 can be chosen without a purchase; another id must be in m_Paid_gun.
    if (id != 1 && !GetmPaidGun(id)) {
        return false;
    }
    SetPlayerGun(id);
    m_already_gun = id;
    return true;
}

bool sys::GetmAlreadyGun(int id) const {
    return id == m_already_gun;
}

// ---- consumable props ------------------------------------------------------------------------

int sys::ActivePropsNum(int id) const {
    // Counts slots, not kinds of prop: with prop 4 in slots 1 and 3, asking for 4 gives 2.
    return static_cast<int>(std::count_if(m_activeProps.begin(), m_activeProps.end(),
                                          [id](const auto& slot) { return slot.second == id; }));
}

bool sys::PuyActiveProps(int id) {
    const int price = to_int(required(m_config, "configuration").get_weapin_list_value(id, "gold"));
    // Tested before cost_gold, so that a purchase refused for want of a slot takes no gold.
    if (m_activeProps.size() >= static_cast<std::size_t>(kPropSlots)) {
        ShowPromptGUI(kPromptNoFreePropSlot);
        return false;
    }
    if (!cost_gold(price)) {
        ShowPromptGUI(kPromptNotEnoughGold);
        return false;
    }
    // Fewer than kPropSlots entries leave one of the slot numbers free.
    int slot = 1;
    // Finds the lowest free number: with slots 1 and 3 held it stops at 2.
    while (m_activeProps.count(slot) != 0) {
        ++slot;
    }
    m_activeProps[slot] = id;
    return true;
}

// A prop is used up only when its operation is found on the character; on either failure it stays
// in its slot.
bool sys::UserActiveProps(int slot) {
    auto held = m_activeProps.find(slot);
    if (held == m_activeProps.end()) {
        engine::DebugLog::write("sys: prop slot " + std::to_string(slot) + " holds nothing");
        return false;
    }
    const std::string name =
        required(m_config, "configuration").get_active_props_value(held->second, "founction");
    engine::Component* unit = find_operation(m_player.get(), name);
    if (!unit) {
        engine::DebugLog::write("sys: prop " + std::to_string(held->second) +
                                " has no operation \"" + name + "\" on the character");
        return false;
    }
    unit->invoke(name, kPropDelay);
    // Erased last because held is still read for the lookup and the log text above.
    m_activeProps.erase(held);
    return true;
}

// ---- player upgrades -------------------------------------------------------------------------

bool sys::AddPlayerProperty(player_property type) {
    return AddPlayerProperty(static_cast<int>(type));
}

bool sys::AddPlayerProperty(int type) {
    return UpgradePlayer(type);
}

int sys::GetPlayerProperty(player_property type) {
    return GetPlayerProperty(static_cast<int>(type));
}

int sys::GetPlayerProperty(int type) {
    return PlayerPropertyLevel(type);
}

int sys::PropertyMaxLevel(int type) const {
    const std::optional<property_row> row =
        property_price_row(required(m_config, "configuration"), type);
    // A type without a price row has a maximum level of 0.
    return row ? row->max : 0;
}

// Rounds up at each level rather than once at the end: a base of 10 gives 12, 14 and 17 for levels
// 1 to 3, where a single final rounding would give 16. A level of 0 or less returns the base
// price.
int sys::upgrade_price(int base_price, int level) {
    int price = base_price;
    for (int i = 0; i < level; ++i) {
        const int next = saturated(std::ceil(static_cast<float>(price) * kUpgradePriceStep));
        // 0, a saturated price and small negative ones stay where they are.
        if (next == price) {
            break;
        }
        price = next;
    }
    return price;
}

// ---- loot ------------------------------------------------------------------------------------

int sys::loot_gold(int gold_num, float addition_gold) {
    // The bonus is a percentage: 20 turns 12 gold into 14.4, rounded up to 15. Zero or a negative
    // bonus counts as none, so it cannot shrink the loot.
    const float factor = addition_gold <= 0.0f ? 1.0f : addition_gold / 100.0f + 1.0f;
    return saturated(std::ceil(factor * static_cast<float>(gold_num)));
}

void sys::InitGoldNum(engine::Transform& pos, int gold_num, int dia_num) {
    const engine::Vec3 position = pos.position();
    // The gold bonus and the guide flag apply to coins only; diamonds drop in the number given.
    scatter(*this, "coin", loot_gold(gold_num, PlayerGoldBonus()), isGuide, position);
    scatter(*this, "dia", dia_num, false, position);
}

}  // namespace bulwark
