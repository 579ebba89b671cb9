#pragma once

#include <string>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace bulwark {

// A yes/no panel answered with the head: three reversals of a nod answer yes, of a shake no.
// The head is sampled every kSampleSeconds; a sample counts when the head moved mostly about
// one axis, against the direction of the sample before, and more than kMinSwing degrees away
// from the change counted last; a count lapses kCountWindow after the last one. The answer
// starts its level script, plays "yes" or "no" on the panel's animator and hides the panel
// kHideSeconds later. Its buttons "yes" and "no" answer as well.
class select_y_n : public engine::Component {
    BULWARK_COMPONENT(select_y_n)
    BULWARK_METHODS()

public:
    static constexpr float kSampleSeconds = 0.1f;
    static constexpr float kCountWindow = 0.5f;
    static constexpr float kMinSwing = 5.0f;
    static constexpr int kCountsToAnswer = 3;
    static constexpr float kHideSeconds = 2.0f;
    static constexpr float kFaceSpeed = 6.0f;
    static constexpr float kFaceDegrees = 30.0f;

    // The head whose angles are read: sys::m_head, taken on each enable.
    engine::Ref<engine::SceneObject> m_head;
    engine::Vec3 m_head_angle;
    engine::Vec3 m_angle;
    engine::Vec3 m_start_head_angle;
    float m_wait = 0.0f;
    float m_max_wait = 0.0f;
    int m_yes = 0;
    int m_no = 0;
    // "<file>,<script>" started by yes and by no.
    std::string m_yes_director;
    std::string m_no_director;
    float m_hide_time = 0.0f;
    float m_face_angle = 0.0f;
    engine::Ref<engine::SceneObject> m_yes_face;
    engine::Ref<engine::SceneObject> m_no_face;

    void visit_refs(engine::RefVisitor& v) override;

    // "yes" or "no".
    void click(engine::SceneObject* pressed);
    void yes();
    void no();
    // The head's local angles, x and y above 180 taken minus 360; zero without a head.
    engine::Vec3 get_head_agnle() const;

protected:
    void on_enable() override;
    void update() override;

private:
    void answer(const std::string& director, const char* state);
    void wiggle_faces(float dt);
    void sample();
};

}  // namespace bulwark
