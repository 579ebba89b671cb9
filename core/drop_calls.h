#pragma once

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace bulwark {

// The battle side of the game state's drop forwarders: the drops are battle classes and the
// game core is built below the battle library, so the battle library provides this as a world
// service at start-up; without one the forwarders do nothing.
class drop_calls {
public:
    virtual ~drop_calls() = default;
    // Gives a pooled drop its value and starts its life; an object without a drop is left alone.
    virtual void InitPickup(engine::SceneObject& item, int value, bool is_guide) = 0;
    // Whether an active gold or diamond drop still lies in the world.
    virtual bool AnyPickupOnField(const engine::World& world) = 0;
    // Every active gold and diamond drop heads for the character, the waiting ones included.
    virtual void SetCoinDirector(engine::World& world) = 0;
    // Every active gold and diamond drop heads for the character once it comes within the
    // drop's pick-up range, the waiting ones included.
    virtual void SetCoinReceive(engine::World& world) = 0;
};

}  // namespace bulwark
