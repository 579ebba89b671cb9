#pragma once

#include <vector>

#include "battle/effects/shot_copies.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace bulwark {

// A gun's muzzle flash: its light blinks on and off every 0.05 s while the flash is shown,
// and one of its flash variants shows at random every 0.1 s.
class MuzzleFlashAnimateEx : public engine::Component {
    BULWARK_COMPONENT(MuzzleFlashAnimateEx)
    BULWARK_METHODS()

public:
    static constexpr float flash_period = 0.05f;
    static constexpr float bullet_period = 0.1f;
    static constexpr float light_range = 10.0f;

    std::vector<engine::Ref<engine::SceneObject>> m_bullet;
    engine::Ref<engine::SceneObject> m_light;
    // How long a copy shown for one shot lasts (flash_copies); 0 for a flash its gun holds.
    float m_copy_seconds = 0.0f;

    void visit_refs(engine::RefVisitor& v) override;

    void flash();
    void bullet();
    // The blinking starts, as when the flash first starts.
    void start_blinking();
    // Put away by its pool: the blinking stops and the light and variants are as on fresh,
    // the flash it was copied from.
    void put_away(const MuzzleFlashAnimateEx& fresh);
    // Shown again after put_away: the blinking starts in the next frame, when a new copy's
    // start would start it. Nothing for a flash never put away.
    void show_again();

protected:
    void on_start() override;

private:
    bool m_put_away = false;
};

// The copies of a gun's muzzle flash, one a shot, taken from a pool of their own among the
// scene's roots and shown under the flash's parent, so that a copy follows the muzzle. A copy
// goes back at the end of the frame in which its m_copy_seconds of game time run out, where a
// copy destroyed after them went: its last blinks, which draw on the game's random numbers,
// fall in the same frames. The pool's own object counts the time, so that a copy whose gun is
// put away meanwhile still goes back. A copy of the owner starts with no pool of its own.
class flash_copies {
public:
    // A copy of original at the original's world pose under parent (a root without one),
    // active; null without an original.
    engine::SceneObject* show(engine::World& world, engine::SceneObject* original,
                              engine::SceneObject* parent);
    // See shot_copies::make_ahead.
    void make_ahead(engine::World& world, engine::SceneObject* original, int count) {
        m_copies.make_ahead(world, original, count);
    }
    // Destroys the pool with its waiting copies: their owner is going.
    void release(engine::World& world) { m_copies.release(world); }

private:
    shot_copies m_copies;
};

}  // namespace bulwark
