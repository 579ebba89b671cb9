/*
 * Keeps a clip's events sorted by time and works out which of them a playhead passes in one move.
 * add_event places each event in order, and events_crossed relies on that: it walks the list once,
 * or once per loop, so its results need no sorting.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/math/scalar.h"

namespace engine {

void AnimationClip::add_event(float time, std::string operation, std::string text) {
    AnimationEvent event{math::clamp(time, 0.0f, std::max(m_length, 0.0f)), std::move(operation),
                         std::move(text)};
    auto after =
        std::upper_bound(m_events.begin(), m_events.end(), event.time,
                         [](float t, const AnimationEvent& existing) { return t < existing.time; });
    m_events.insert(after, std::move(event));
}

std::vector<AnimationEvent> AnimationClip::events_crossed(float from, float to, bool include_from,
                                                          bool looping) const {
    std::vector<AnimationEvent> out;
    if (m_events.empty() || to < from) {
        return out;
    }
    auto crossed = [&](float at) {
        return (at > from || (include_from && at == from)) && at <= to;
    };
    if (!looping || m_length <= 0.0f) {
        const float end = std::max(m_length, 0.0f);
        // Both ends are held to the clip's length: with length 1, a move from 1.2 to 1.4 becomes 1
        // to 1, so the event at 1 does not fire again.
        const float start = std::min(from, end);
        const float stop = std::min(to, end);
        for (const AnimationEvent& event : m_events) {
            if ((event.time > start || (include_from && event.time == start)) &&
                event.time <= stop && (start < stop || include_from)) {
                out.push_back(event);
            }
        }
        return out;
    }
    // One loop earlier is included because an event at the clip's length falls on the next loop's
    // start: with length 2 and from 4, loop 1 still has one at 4.
    const int first_loop = static_cast<int>(std::floor(from / m_length)) - 1;
    const int last_loop = static_cast<int>(std::floor(to / m_length));
    for (int loop = std::max(first_loop, 0); loop <= last_loop; ++loop) {
        const float loop_start = static_cast<float>(loop) * m_length;
        for (const AnimationEvent& event : m_events) {
            if (crossed(loop_start + event.time)) {
                out.push_back(event);
            }
        }
    }
    return out;
}

}  // namespace engine
