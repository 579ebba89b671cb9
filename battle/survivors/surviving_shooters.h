#pragma once

#include "battle/survivors/surviving_base.h"

namespace bulwark {

// The plain shooter: the shooting step of the base, one bullet a shot.
class SurvuvingBow : public SurvivingBase {
    BULWARK_COMPONENT(SurvuvingBow)

public:
    void end_fire() {}

protected:
    void on_enable() override;
    void update() override;
};

// The gatling: the bow's cycle on a short interval and a long magazine.
class SurvuvingGatlin : public SurvivingBase {
    BULWARK_COMPONENT(SurvuvingGatlin)

public:
    bool AT() override;
    void end_fire() {}

protected:
    void on_enable() override;
    void update() override;
};

// The shotgun: kPellets bullets a shot, each turned by its own whole number of degrees.
class SurvuvingShotGun : public SurvivingBase {
    BULWARK_COMPONENT(SurvuvingShotGun)

public:
    static constexpr int kPellets = 5;
    static constexpr int kSpreadDegrees = 5;

    void add_bullet() override;
    void end_fire() {}

protected:
    void on_enable() override;
    void update() override;
};

// The striker shotgun: one heavy slug a shot, straight from the muzzle, on a shotgun's
// interval and magazine.
class SurvuvingStrikerShotgun : public SurvivingBase {
    BULWARK_COMPONENT(SurvuvingStrikerShotgun)

public:
    void add_bullet() override;
    void end_fire() {}

protected:
    void on_enable() override;
    void update() override;
};

// What every shooting kind does when it is enabled: pending timed calls cancelled, the shot
// state played.
void ready_shooter(SurvivingBase& survivor);

}  // namespace bulwark
