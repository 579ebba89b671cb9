#pragma once

#include "engine/scene/running_list.h"
#include "engine/scene/world.h"

namespace engine {

class Animator;
class LegacyAnimation;

// Advances the animation of one world. Made once per world by the app (or a test), it provides
// itself as a service and in the animation phase steps every running Animator and
// LegacyAnimation, in the order they were enabled: by the scaled frame time, so they hold at
// time scale 0, except animators in unscaled_time mode, which take the real frame time. It
// withdraws itself from the world when destroyed.
class AnimationSystem : public WorldSystem {
public:
    explicit AnimationSystem(World& world);
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // Called by the components as they start and stop running.
    void add(Animator& animator);
    void remove(Animator& animator);
    void add(LegacyAnimation& animation);
    void remove(LegacyAnimation& animation);

    void animate(float dt) override;

private:
    World& m_world;
    RunningList<Animator> m_animators;
    RunningList<LegacyAnimation> m_legacy;
};

}  // namespace engine
