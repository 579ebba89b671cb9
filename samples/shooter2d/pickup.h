#pragma once

#include <string>

#include "engine/physics2d/collider2d.h"
#include "engine/scene/component.h"

namespace bulwark::shooter2d {

enum class PickupType { Health = 0, Ammo = 1, Money = 2 };

// Lies on the map until the player walks over it.
class Pickup : public engine::Component, public engine::Contact2DHandler {
    BULWARK_COMPONENT(Pickup)
public:
    PickupType type = PickupType::Health;
    int hpToGive = 25;
    int ammoToGive = 30;
    int moneyToGive = 5;
    std::string pickupSound;

    void on_trigger_enter_2d(engine::Collider2D& other) override;
};

}  // namespace bulwark::shooter2d
