/*
 * Drives a crab by its state: move steers toward a random ground point, rest waits for a delayed
 * ChooseTarget, and catched stops both. ChooseTarget is invoked by name through the method table
 * and sets the state back to move, which is how a rest ends. A crab of type shell skips walking
 * and resting but still ages out. isLock is static, so one catch silences Catch and Track for
 * every crab.
 */
#include "samples/crab/crab_controller.h"

#include "core/message.h"
#include "core/message_center.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {
constexpr const char* kChooseTarget = "ChooseTarget";
}

const engine::MethodTable& CrabController::method_table() {
    static const engine::MethodTable table = [] {
        engine::MethodTable t(&Component::method_table());
        t.add(kChooseTarget, &CrabController::ChooseTarget);
        t.add("Catch", &CrabController::Catch);
        t.add("Track", &CrabController::Track);
        return t;
    }();
    return table;
}

void CrabController::on_start() {
    if (crabtype != CrabType::shell) {
        ChooseTarget();
    }
}

void CrabController::ChooseTarget() {
    // A caught crab keeps its state even if a call still arrives.
    if (state != CrabState::move && state != CrabState::rest) {
        return;
    }
    engine::Random& random = world().random();
    const float x = random.range(range_min, range_max);
    const float z = random.range(range_min, range_max);
    current_Target = {x, 0.0f, z};
    state = CrabState::move;
}

void CrabController::update() {
    exist_time += world().clock().delta_time();
    if (crabtype != CrabType::shell) {
        if (state == CrabState::move) {
            Walk();
        }
        if (state == CrabState::rest) {
            Rest();
        }
    }
    // exist_time stays past dead_time during the last second, so the flag keeps the delayed
    // destroy from being requested again each frame.
    if (exist_time >= dead_time && !m_leaving) {
        m_leaving = true;
        world().destroy(object(), 1.0f);
    }
}

void CrabController::Walk() {
    const float dt = world().clock().delta_time();
    const engine::Vec3 here = transform().position();
    const float distance = (engine::Vec2(here.x, here.z) - player_pos).magnitude();
    // A crab that came too close walks backwards until 3 seconds have passed since it was last
    // inside distance_min.
    if (move_time >= 3.0f) {
        factor = 1;
    }
    if (distance <= distance_min) {
        move_time = 0.0f;
        factor = -1;
    }
    if (distance >= distance_max) {
        world().destroy(object());
    }
    move_time += dt;
    if (move_time >= rest_interval) {
        move_time = 0.0f;
        Rest();
        state = CrabState::rest;
        // Drops the pending walk call as well as one Rest() may just have scheduled. update() then
        // sees the rest state in the same frame and schedules a new call rest_time ahead.
        cancel_invoke(kChooseTarget);
        return;
    }
    // Taking the crab's own height keeps the turn level. The length check below avoids a look
    // rotation from a zero vector on arrival.
    const engine::Vec3 toward = engine::Vec3(current_Target.x, here.y, current_Target.z) - here;
    if (toward.sqr_magnitude() > 1e-12f) {
        const engine::Quat look = engine::Quat::look_rotation(toward);
        transform().set_rotation(
            engine::Quat::slerp(transform().rotation(), look, dt * rotate_speed));
    }
    transform().set_position(here + transform().forward() *
                                        (dt * move_speed * static_cast<float>(factor)));
    if (!is_invoking(kChooseTarget)) {
        invoke(kChooseTarget, move_interval);
    }
}

void CrabController::Rest() {
    if (!is_invoking(kChooseTarget)) {
        invoke(kChooseTarget, rest_time);
    }
}

void CrabController::post_track() {
    message_ptr message = make_message("TrackCrab");
    const engine::Vec3 p = transform().position();
    message->m_floats = {p.x, p.y, p.z};
    message->m_object.emplace_back(engine::Ref<engine::SceneObject>(&object()));
    cmessage_center::post(std::move(message));
}

void CrabController::Catch() {
    if (isLock) {
        return;
    }
    cancel_invoke(kChooseTarget);
    state = CrabState::catched;
    post_track();
    isLock = true;
}

void CrabController::Track() {
    if (!isLock) {
        post_track();
    }
}

}  // namespace bulwark
