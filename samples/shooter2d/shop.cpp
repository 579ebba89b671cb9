/*
 * Sells upgrades by changing Player's static values. ToggleShop opens and closes the panel, and
 * update refreshes the price texts while it is open. Buy turns an item name into a price, takes
 * the money and applies the effect. Speed and health can be bought repeatedly at a doubling price,
 * while the other three go through own, which retires their button.
 */
#include "samples/shooter2d/shop.h"

#include "engine/base/log.h"
#include "engine/canvas/canvas.h"
#include "engine/scene/scene_object.h"
#include "samples/shooter2d/player.h"

namespace bulwark::shooter2d {

namespace {
void show(engine::Ref<engine::CanvasText>& text, const char* label, int price) {
    if (engine::CanvasText* t = text.get()) {
        t->text = std::string(label) + " - $" + std::to_string(price);
    }
}
}  // namespace

const engine::MethodTable& Shop::method_table() {
    static const engine::MethodTable table = [] {
        engine::MethodTable t(&Component::method_table());
        t.add("ToggleShop", &Shop::ToggleShop);
        t.add("Buy", &Shop::Buy);
        return t;
    }();
    return table;
}

void Shop::visit_refs(engine::RefVisitor& v) {
    Component::visit_refs(v);
    v(sight);
    v(extendedMag);
    v(laser);
    v(panel);
    v(speedPriceText);
    v(healthPriceText);
    v(sightPriceText);
    v(extendedMagPriceText);
    v(laserPriceText);
}

void Shop::on_start() {
    // The flag is static and would otherwise carry an open shop over into the next map.
    isOpen = false;
}

void Shop::ToggleShop() {
    // Guards closing as well as opening.
    if (!canOpen) {
        return;
    }
    isOpen = !isOpen;
    if (engine::SceneObject* p = panel.get()) {
        p->set_active(isOpen);
    }
    engine::DebugLog::info(isOpen ? "Shop: open" : "Shop: closed");
}

void Shop::update() {
    if (!isOpen) {
        return;
    }
    show(speedPriceText, "Speed", speedPrice);
    show(healthPriceText, "Health", healthPrice);
    show(sightPriceText, "Sight", sightPrice);
    show(extendedMagPriceText, "Ext. Mag", extendedMagPrice);
    show(laserPriceText, "Laser", laserPrice);
}

// Switches on the upgrade's object and disables its buy button. The button is found as the parent
// of the price text, so moving that text elsewhere in the hierarchy would leave the button
// enabled.
void Shop::own(engine::Ref<engine::SceneObject>& upgrade, engine::Ref<engine::CanvasText>& text) {
    if (engine::SceneObject* u = upgrade.get()) {
        u->set_active(true);
    }
    if (engine::CanvasText* t = text.get()) {
        if (engine::SceneObject* holder = t->object().parent()) {
            if (auto* button = holder->get_component<engine::CanvasButton>()) {
                button->set_enabled(false);
            }
        }
    }
}

void Shop::Buy(const std::string& item) {
    // A pointer rather than a copy, so one affordability check and one payment serve all five
    // items. Null marks an unknown name.
    int* price = item == "speed"    ? &speedPrice
                 : item == "health" ? &healthPrice
                 : item == "sight"  ? &sightPrice
                 : item == "mag"    ? &extendedMagPrice
                 : item == "laser"  ? &laserPrice
                                    : nullptr;
    if (!price || Player::money < *price) {
        return;
    }
    // Must come before the branches, which change the price: speed first takes 10 and then costs
    // 20, and after the next purchase 40.
    Player::money -= *price;
    engine::DebugLog::info("Shop: bought " + item + " for $" + std::to_string(*price));
    if (item == "speed") {
        Player::moveSpeed += speedToIncrease;
        speedPrice *= 2;
    } else if (item == "health") {
        // Raises only the maximum; curHp stays as it was until a pickup fills it.
        Player::maxHp += healthToIncrease;
        healthPrice *= 2;
    } else if (item == "sight") {
        own(sight, sightPriceText);
        Player::hasSight = true;
        // Shoot uses this as the ray length, so the sight extends the reach from 100 to 500.
        Player::shootDist = 500;
    } else if (item == "mag") {
        own(extendedMag, extendedMagPriceText);
        Player::hasExtendedMag = true;
    } else {
        own(laser, laserPriceText);
        Player::hasLaser = true;
    }
}

}  // namespace bulwark::shooter2d
