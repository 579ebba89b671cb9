/*
 * Steps the animators and legacy animations of one world. The constructor provides the object as a
 * service and registers it as a system, then adopts what is already running. After that,
 * components add and remove themselves through the service, and the destructor undoes both
 * registrations.
 */
#include "engine/anim/animation_system.h"

#include "engine/anim/animator.h"
#include "engine/anim/legacy_animation.h"

namespace engine {

AnimationSystem::AnimationSystem(World& world) : m_world(world) {
    world.provide<AnimationSystem>(this);
    world.add_system(*this);
    m_animators.adopt_running(world);
    m_legacy.adopt_running(world);
}

AnimationSystem::~AnimationSystem() {
    m_world.remove_system(*this);
    m_world.provide<AnimationSystem>(nullptr);
}

void AnimationSystem::add(Animator& animator) {
    m_animators.add(animator);
}
void AnimationSystem::remove(Animator& animator) {
    m_animators.remove(animator);
}
void AnimationSystem::add(LegacyAnimation& animation) {
    m_legacy.add(animation);
}
void AnimationSystem::remove(LegacyAnimation& animation) {
    m_legacy.remove(animation);
}

void AnimationSystem::animate(float dt) {
    // Read once before the lists are stepped, so all unscaled animators get the same step within a
    // frame.
    const float real_dt = m_world.clock().unscaled_delta_time();
    m_animators.step_all("animator", [&](Animator& animator) {
        animator.advance(animator.update_mode == Animator::UpdateMode::unscaled_time ? real_dt
                                                                                     : dt);
    });
    m_legacy.step_all("legacy animation", [&](LegacyAnimation& a) { a.advance(dt); });
}

}  // namespace engine
