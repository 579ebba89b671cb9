/*
 * Declares the shop: prices and effects per instance, and two static flags for whether it is open
 * and whether it may be.
 */
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace engine {
class CanvasText;
}

namespace bulwark::shooter2d {

// Upgrades for money, open only between waves.
class Shop : public engine::Component {
    BULWARK_COMPONENT(Shop)
    BULWARK_METHODS()
public:
    static inline bool isOpen = false;
    // ToggleShop does nothing while this is false; Shop itself only reads it.
    static inline bool canOpen = false;

    // This price and healthPrice double with each purchase; the three below them stay fixed.
    int speedPrice = 10;
    int healthPrice = 10;
    int sightPrice = 25;
    int extendedMagPrice = 30;
    int laserPrice = 40;
    // Added to Player::moveSpeed: the first purchase takes it from 5000 to 6000.
    float speedToIncrease = 1000.0f;
    int healthToIncrease = 25;
    // This object and the next two are activated by own when their upgrade is bought.
    engine::Ref<engine::SceneObject> sight;
    engine::Ref<engine::SceneObject> extendedMag;
    engine::Ref<engine::SceneObject> laser;
    engine::Ref<engine::SceneObject> panel;
    // Each inside its buy button.
    engine::Ref<engine::CanvasText> speedPriceText;
    engine::Ref<engine::CanvasText> healthPriceText;
    engine::Ref<engine::CanvasText> sightPriceText;
    engine::Ref<engine::CanvasText> extendedMagPriceText;
    engine::Ref<engine::CanvasText> laserPriceText;

    void ToggleShop();
    // "speed", "health", "sight", "mag" or "laser".
    void Buy(const std::string& item);

    void visit_refs(engine::RefVisitor& v) override;

protected:
    void on_start() override;
    void update() override;

private:
    // For upgrades that are bought once; speed and health do not pass through it.
    void own(engine::Ref<engine::SceneObject>& upgrade, engine::Ref<engine::CanvasText>& text);
};

}  // namespace bulwark::shooter2d
