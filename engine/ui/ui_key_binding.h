#pragma once

#include <string>
#include <string_view>

#include "engine/scene/component.h"

namespace engine {

class Input;
class World;

// Presses the button on its object when its key goes down, as a tap on the button would (the
// phone's back key on a desktop: "escape" on a panel's close button). Of the bindings of one
// key that can act, only the one on top acts: the highest depth of its object's UI collider,
// ties to the later one in hierarchy order, so a panel shown over the HUD takes the key from
// the HUD under it. A binding acts only while it is enabled, its object is active and the UI
// collider on its object (when it has one) is enabled. The world's UiEventSystem runs them.
class UiKeyBinding : public Component {
    BULWARK_COMPONENT(UiKeyBinding)
public:
    // The key that stands in for the phone's back key.
    static constexpr std::string_view back_key = "escape";

    const std::string& key() const { return m_key; }
    void set_key(std::string_view key) { m_key = std::string(key); }

    // The binding of the key that acts now; null when none can.
    static UiKeyBinding* topmost(const World& world, std::string_view key);
    // Whether this binding can act now.
    bool can_act() const;
    // The depth it competes with: its object's UI collider's, 0 without one.
    int depth() const;

private:
    std::string m_key;
};

}  // namespace engine
