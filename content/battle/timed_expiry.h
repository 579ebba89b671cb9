#pragma once

#include "engine/scene/component.h"

namespace engine {
class SceneObject;
}

namespace bulwark::content {

// Removes a short-lived effect copy a while after it appears.
class timed_expiry : public engine::Component {
    BULWARK_COMPONENT(timed_expiry)

public:
    explicit timed_expiry(float seconds = 1.0f) : m_seconds(seconds) {}

    float m_seconds;

protected:
    void on_start() override;
};

// The pooled explosion of the defence line's fall and of the air strike: a burst of fire
// that goes back to its pool once it has burnt out.
void build_explosion(engine::SceneObject& item);

}  // namespace bulwark::content
