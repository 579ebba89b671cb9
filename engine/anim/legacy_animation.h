#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/scene/component.h"

namespace engine {

// Plays one clip at a time by name, without a controller. AnimationSystem advances it in the
// animation phase by the scaled frame time. A clip that plays once stops at its end and holds
// it (time = length); a looping one goes on. Its events call operations on the object's
// components as the Animator's do.
class LegacyAnimation : public Component {
    BULWARK_COMPONENT(LegacyAnimation)
public:
    enum class WrapMode { clip_default, once, loop };

    // The clip played by play() without a name and, with play_automatically, on enable.
    std::string default_clip;
    bool play_automatically = true;
    // Overrides the clips' own looping unless clip_default.
    WrapMode wrap_mode = WrapMode::clip_default;

    void add_clip(AnimationClipPtr clip);
    AnimationClip* clip(std::string_view name) const;

    // Starts the clip from its beginning, unless it is the one playing. False without it.
    bool play();
    bool play(std::string_view name);
    void stop();
    bool is_playing() const { return m_playing; }
    bool is_playing(std::string_view name) const;
    // The current clip's name; empty before any play.
    const std::string& current_clip() const { return m_current; }
    // Seconds into the current clip (wrapped for a looping one).
    float time() const;
    void set_time(float seconds);

    void advance(float dt);

protected:
    void on_enable() override;
    void on_disable() override;

private:
    bool loops(const AnimationClip& clip) const;

    std::vector<AnimationClipPtr> m_clips;
    std::string m_current;
    float m_time = 0.0f;  // not wrapped
    bool m_fresh = true;
    bool m_playing = false;
};

}  // namespace engine
