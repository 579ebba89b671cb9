/*
 * Plays one named clip by keeping an unwrapped time that advance() moves forward, sending the clip
 * events crossed on the way. While enabled, the component is registered with the AnimationSystem
 * of its world, if there is one. m_fresh marks a time that was set rather than reached by
 * advancing, and advance() passes it to the event search and then clears it.
 */
#include "engine/anim/legacy_animation.h"

#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace engine {

// Nulls are kept out, so clip() can dereference every entry. The first clip becomes the default
// unless one was already named; its name is read before the pointer is moved away.
void LegacyAnimation::add_clip(AnimationClipPtr clip) {
    if (!clip) {
        return;
    }
    if (default_clip.empty()) {
        default_clip = clip->name();
    }
    m_clips.push_back(std::move(clip));
}

AnimationClip* LegacyAnimation::clip(std::string_view name) const {
    for (const AnimationClipPtr& c : m_clips) {
        if (c->name() == name) {
            return c.get();
        }
    }
    return nullptr;
}

bool LegacyAnimation::loops(const AnimationClip& c) const {
    return wrap_mode == WrapMode::clip_default ? c.loop() : wrap_mode == WrapMode::loop;
}

bool LegacyAnimation::play() {
    return play(default_clip);
}

// A clip that has run to its end is no longer playing, so asking for it again restarts it.
bool LegacyAnimation::play(std::string_view name) {
    if (!clip(name)) {
        DebugLog::write("legacy animation: no clip '" + std::string(name) + "'");
        return false;
    }
    if (m_playing && m_current == name) {
        return true;
    }
    m_current = std::string(name);
    m_time = 0.0f;
    m_fresh = true;
    m_playing = true;
    return true;
}

void LegacyAnimation::stop() {
    m_playing = false;
    m_time = 0.0f;
    m_fresh = true;
}

bool LegacyAnimation::is_playing(std::string_view name) const {
    return m_playing && m_current == name;
}

// With a length of 1 and m_time at 2.5, this gives 2.5 - 2 * 1 = 0.5.
float LegacyAnimation::time() const {
    const AnimationClip* c = clip(m_current);
    if (c && loops(*c) && c->length() > 0.0f) {
        return m_time - std::floor(m_time / c->length()) * c->length();
    }
    return m_time;
}

void LegacyAnimation::set_time(float seconds) {
    m_time = seconds;
    m_fresh = true;
}

void LegacyAnimation::advance(float dt) {
    const AnimationClip* c = clip(m_current);
    if (!m_playing || !c || dt <= 0.0f) {
        return;
    }
    const bool looping = loops(*c);
    float next = m_time + dt;
    // With a length of 1, a time of 0.95 and a step of 0.1, 1.05 is cut to 1, so no event past the
    // end is searched for.
    if (!looping && next >= c->length()) {
        next = c->length();
        m_playing = false;
    }
    const auto events = c->events_crossed(m_time, next, m_fresh, looping);
    // Stored before the events go out, so a handler that calls play(), stop() or set_time() is not
    // overwritten afterwards.
    m_time = next;
    m_fresh = false;
    for (const AnimationEvent& event : events) {
        object().send_message(event.operation, CallArg{event.text});
    }
}

void LegacyAnimation::on_enable() {
    if (play_automatically && !default_clip.empty()) {
        // on_disable() leaves m_playing set, and play() would then return early and carry on from
        // the old time; stopping first makes it start at 0.
        stop();
        play();
    }
    if (auto* system = world().find_service<AnimationSystem>()) {
        system->add(*this);
    }
}

void LegacyAnimation::on_disable() {
    if (auto* system = world().find_service<AnimationSystem>()) {
        system->remove(*this);
    }
}

}  // namespace engine
