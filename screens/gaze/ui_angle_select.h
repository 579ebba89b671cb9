#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace bulwark {

// A six-way choice by head angle: the head turned left or right picks a column, looking up,
// level or down a row, and the entry there is hovered once the switch delay has run out.
//
//   turned left (y <= 0): 0 up, 1 level, 2 down; turned right (y > 0): 3 up, 4 level, 5 down
class ui_angle_select : public engine::Component {
    BULWARK_COMPONENT(ui_angle_select)

public:
    static constexpr int kEntries = 6;
    static constexpr float kLevelDegrees = 5.0f;
    static constexpr float kSwitchDelay = 0.5f;

    // The object whose angles are read (the head).
    engine::Ref<engine::SceneObject> m_angle_root;
    engine::Ref<engine::SceneObject> m_select_list[kEntries];
    // The hovered entry.
    engine::Ref<engine::SceneObject> m_old_select;
    float m_wait = kSwitchDelay;

    void visit_refs(engine::RefVisitor& v) override;

    // The entry for the angles (each in -180..180): x the pitch, y the yaw.
    static int index_for(float x, float y);

protected:
    void update() override;
};

// An angle in 0..360 as -180..180: above 180 taken minus 360.
float signed_angle(float degrees);

}  // namespace bulwark
