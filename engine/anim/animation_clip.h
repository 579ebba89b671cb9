#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A call by name made when a clip's playhead crosses its time: the operation is called with
// the text on every component of the animated object.
struct AnimationEvent {
    float time = 0.0f;  // seconds into the clip, 0..length
    std::string operation;
    std::string text;
};

// Whether a clip plays once and holds its last pose or starts over at its end.
enum class ClipWrap : bool { once, loop };

// The part of an animation the game sees: a name, a length, whether it loops, and events.
// Clips are shared content; an event added at run time stays on the clip for every user. The
// name, length and wrap are fixed when it is made (a controller finds its states' clips once).
class AnimationClip {
public:
    AnimationClip() = default;
    AnimationClip(std::string name, float length, ClipWrap wrap)
        : m_name(std::move(name)), m_length(length), m_loop(wrap == ClipWrap::loop) {}
    AnimationClip(const AnimationClip&) = default;
    AnimationClip& operator=(const AnimationClip&) = delete;

    const std::string& name() const { return m_name; }
    float length() const { return m_length; }
    bool loop() const { return m_loop; }

    // Kept in time order (equal times in the order added); times outside 0..length are
    // clamped into it.
    void add_event(float time, std::string operation, std::string text = {});
    const std::vector<AnimationEvent>& events() const { return m_events; }

    // The events crossed when the playhead moves from `from` to `to` (seconds since the clip
    // started, not wrapped), in the order they are crossed: those at times in (from, to], or
    // [from, to] with include_from. A looping clip repeats its events every length; a
    // clip that does not loop stops at its end, so an event at its length fires once.
    std::vector<AnimationEvent> events_crossed(float from, float to, bool include_from) const {
        return events_crossed(from, to, include_from, m_loop);
    }
    // The same, played looping or not whatever the clip's own flag says.
    std::vector<AnimationEvent> events_crossed(float from, float to, bool include_from,
                                               bool looping) const;

private:
    std::string m_name;
    float m_length = 1.0f;
    bool m_loop = false;
    std::vector<AnimationEvent> m_events;
};

using AnimationClipPtr = std::shared_ptr<AnimationClip>;

}  // namespace engine
