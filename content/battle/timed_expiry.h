#pragma once

#include "engine/scene/component.h"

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

}  // namespace bulwark::content
