#include "engine/anim/animation_system.h"

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/legacy_animation.h"
#include "engine/base/guard.h"

namespace engine {

namespace {

template <class T>
void add_once(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) {
        list.push_back(&item);
    }
}

template <class T>
void remove_from(std::vector<T*>& list, T& item) {
    std::replace(list.begin(), list.end(), &item, static_cast<T*>(nullptr));
}

// Steps the entries present when the walk starts; entries removed meanwhile are skipped.
template <class T, class Step>
void step_all(std::vector<T*>& list, const char* what, Step step) {
    std::erase(list, nullptr);
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (T* item = list[i]) {
            guarded([&] { return std::string(what) + " on '" + item->object().name() + "'"; },
                    [&] { step(*item); });
        }
    }
}

}  // namespace

AnimationSystem::AnimationSystem(World& world) : m_world(world) {
    world.provide<AnimationSystem>(this);
    world.add_system(*this);
    // Components already running when the system arrives.
    for (Animator* animator : world.find_components<Animator>()) {
        if (animator->is_active_and_enabled()) {
            add(*animator);
        }
    }
    for (LegacyAnimation* animation : world.find_components<LegacyAnimation>()) {
        if (animation->is_active_and_enabled()) {
            add(*animation);
        }
    }
}

AnimationSystem::~AnimationSystem() {
    m_world.remove_system(*this);
    m_world.provide<AnimationSystem>(nullptr);
}

void AnimationSystem::add(Animator& animator) {
    add_once(m_animators, animator);
}
void AnimationSystem::remove(Animator& animator) {
    remove_from(m_animators, animator);
}
void AnimationSystem::add(LegacyAnimation& animation) {
    add_once(m_legacy, animation);
}
void AnimationSystem::remove(LegacyAnimation& animation) {
    remove_from(m_legacy, animation);
}

void AnimationSystem::animate(float dt) {
    const float real_dt = m_world.clock().unscaled_delta_time();
    step_all(m_animators, "animator", [&](Animator& animator) {
        animator.advance(animator.update_mode == Animator::UpdateMode::unscaled_time ? real_dt
                                                                                     : dt);
    });
    step_all(m_legacy, "legacy animation", [&](LegacyAnimation& a) { a.advance(dt); });
}

}  // namespace engine
