/*
 * Counts reversals of the head's movement and turns three about one axis into an answer.
 * on_enable() takes a first reading, update() runs the timers and calls sample() about every tenth
 * of a second, and sample() compares the newest change of angle with the one before. Head counts
 * and button presses alike end in answer(). Once a script has been posted, the hide timer runs and
 * update() does no more sampling.
 */
#include "screens/gaze/select_y_n.h"

#include <cmath>

#include "core/sys.h"
#include "engine/anim/animator.h"
#include "engine/scene/world.h"
#include "screens/gaze/ui_angle_select.h"
#include "screens/story/script_reference.h"

namespace bulwark {

namespace {

// Whether the sample turned against the one before: strictly opposite signs.
bool reverses(float change, float before) {
    // Changes of 3 and -2 give -6 and count as a reversal. A change of 0 on either side does not.
    return change * before < 0.0f;
}

void turn_local(engine::SceneObject* object, int axis, float degrees) {
    if (!object) {
        return;
    }
    engine::Vec3 angles = object->transform().local_euler_angles();
    angles[axis] = degrees;
    object->transform().set_local_euler_angles(angles);
}

}  // namespace

const engine::MethodTable& select_y_n::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&engine::Component::method_table())
                                                 .add("click", &select_y_n::click)
                                                 .add("yes", &select_y_n::yes)
                                                 .add("no", &select_y_n::no);
    return table;
}

void select_y_n::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_head);
    v(m_yes_face);
    v(m_no_face);
}

engine::Vec3 select_y_n::get_head_agnle() const {
    if (!m_head) {
        return engine::Vec3::zero();
    }
    const engine::Vec3 angles = m_head->transform().local_euler_angles();
    // 350 degrees becomes -10, so a head moving from 350 to 2 reads as 12 degrees of travel and
    // not as a jump of 348.
    return {signed_angle(angles.x), signed_angle(angles.y), angles.z};
}

void select_y_n::on_enable() {
    const sys* game = sys::instance();
    m_head = game ? game->m_head.get() : nullptr;
    m_hide_time = 0.0f;
    m_wait = kSampleSeconds;
    m_yes = 0;
    m_no = 0;
    const engine::Vec3 now = get_head_agnle();
    m_angle = m_head_angle - now;
    m_head_angle = now;
}

void select_y_n::update() {
    const float dt = world().clock().delta_time();
    if (m_hide_time > 0.0f) {
        m_hide_time -= dt;
        if (m_hide_time < 0.0f) {
            object().set_active(false);
        }
        return;
    }
    wiggle_faces(dt);
    // Each counted reversal refills this timer, so a pause longer than the window drops both
    // counts to 0.
    if (m_max_wait > 0.0f) {
        m_max_wait -= dt;
        if (m_max_wait < 0.0f) {
            m_yes = 0;
            m_no = 0;
        }
    }
    if (m_wait > 0.0f) {
        m_wait -= dt;
        return;
    }
    sample();
}

void select_y_n::wiggle_faces(float dt) {
    m_face_angle += kFaceSpeed * dt;
    const float swing = kFaceDegrees * std::sin(m_face_angle);
    turn_local(m_no_face.get(), 1, swing);
    turn_local(m_yes_face.get(), 2, swing);
}

void select_y_n::sample() {
    const engine::Vec3 now = get_head_agnle();
    // Previous minus current, so the sign runs against the real movement; that does no harm, as it
    // is only compared with other changes taken the same way. Say the last change was x = 4, the
    // last counted x was 3, and the head goes from x = 10 to 17 with y still. Then d.x is -7, the
    // sign has flipped, the gap to 3 is 10 and above kMinSwing, and m_yes goes up. Equal changes
    // in x and y count for neither answer.
    const engine::Vec3 d = m_head_angle - now;
    if (std::fabs(d.x) > std::fabs(d.y) && reverses(d.x, m_angle.x) &&
        std::fabs(m_start_head_angle.x - d.x) > kMinSwing) {
        // Despite its name this holds a change between two samples, the last one counted, and not
        // a head angle.
        m_start_head_angle = d;
        m_max_wait = kCountWindow;
        ++m_yes;
    } else if (std::fabs(d.x) < std::fabs(d.y) && reverses(d.y, m_angle.y) &&
               std::fabs(m_start_head_angle.y - d.y) > kMinSwing) {
        m_start_head_angle = d;
        m_max_wait = kCountWindow;
        ++m_no;
    }
    m_angle = d;
    m_head_angle = now;
    m_wait = kSampleSeconds;
    if (m_yes >= kCountsToAnswer) {
        yes();
    }
    if (m_no >= kCountsToAnswer) {
        no();
    }
}

void select_y_n::click(engine::SceneObject* pressed) {
    if (!pressed) {
        return;
    }
    if (pressed->name() == "no") {
        no();
    } else if (pressed->name() == "yes") {
        yes();
    }
}

void select_y_n::yes() {
    answer(m_yes_director, "yes");
}

void select_y_n::no() {
    answer(m_no_director, "no");
}

void select_y_n::answer(const std::string& director, const char* state) {
    if (!post_script_reference(director, "select_y_n")) {
        // Nothing to start: the panel stays up and the counting starts over.
        m_yes = 0;
        m_no = 0;
        return;
    }
    if (auto* animator = get_component<engine::Animator>()) {
        animator->play(state);
    }
    m_hide_time = kHideSeconds;
}

}  // namespace bulwark
