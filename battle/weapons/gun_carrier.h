#pragma once

namespace bulwark {

// What a gun reads of the unit that carries it (every unit is one): whether it wants to fire,
// the share of a reload its bonus saves, its reload bar and whether its laser sight is on.
class gun_carrier {
public:
    // Read every frame by the gun the unit carries.
    bool m_fire = false;

    virtual float get_time_out() const = 0;
    virtual void UpdateShowReload(int language, float time) = 0;
    virtual bool laser_on() const { return false; }

protected:
    gun_carrier() = default;
    gun_carrier(const gun_carrier&) = default;
    gun_carrier& operator=(const gun_carrier&) = default;
    ~gun_carrier() = default;
};

}  // namespace bulwark
