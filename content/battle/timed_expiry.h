#pragma once

#include "engine/scene/component.h"

namespace engine {
class SceneObject;
}

namespace bulwark::content {

// Removes a short-lived effect copy a while after it appears. A copy kept in a pool (its
// parent's ObjectPool, as shot_copies keeps them) goes back to it instead, each time it has
// been shown for that long.
class timed_expiry : public engine::Component {
    BULWARK_COMPONENT(timed_expiry)
    BULWARK_METHODS()

public:
    explicit timed_expiry(float seconds = 1.0f) : m_seconds(seconds) {}

    float m_seconds;

    void hand_back();

protected:
    void on_enable() override;
    void on_disable() override;
    void on_start() override;

private:
    bool pooled() const;
};

// The pooled explosion of the defence line's fall and of the air strike: a burst of fire
// that goes back to its pool once it has burnt out.
void build_explosion(engine::SceneObject& item);

}  // namespace bulwark::content
