/*
 * Offsets a camera at random while a shake lasts, and sets the world's time scale every frame from
 * m_speed and the game's speed. It joins the message bus at start and leaves it on destruction
 * only if it had joined. m_shake, set by a message, is both the size of the offsets and the
 * countdown that ends them.
 */
#include "samples/crab/effect_test.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/message_center.h"
#include "core/sys.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace bulwark {

void effect_test::visit_refs(engine::RefVisitor& v) {
    Component::visit_refs(v);
    v(m_cam);
}

void effect_test::on_start() {
    if (cmessage_center* bus = cmessage_center::instance()) {
        bus->add_handle(this);
        m_registered = true;
    }
    if (engine::Camera* cam = m_cam.get()) {
        m_cur_cam_pos = cam->transform().position();
    }
}

void effect_test::on_destroy() {
    if (m_registered) {
        cmessage_center::unregister_handler(this);
    }
}

void effect_test::message(const s_message& message) {
    if (message.m_type != "shake_cam") {
        return;
    }
    if (!message.m_floats.empty()) {
        m_shake = message.m_floats[0];
    }
    try {
        message.share()->m_remove = true;
    } catch (const std::bad_weak_ptr&) {
        // A message no queue owns has nothing to mark.
    }
}

void effect_test::update() {
    const float dt = world().clock().delta_time();
    engine::Camera* cam = m_cam.get();
    if (m_shake > 0.0f) {
        if (cam) {
            engine::Random& random = world().random();
            const engine::Vec3 offset{random.range(-m_shake, m_shake),
                                      random.range(-m_shake, m_shake),
                                      random.range(-m_shake, m_shake)};
            // Offsets start from the position stored in on_start(), so they don't add up from
            // frame to frame.
            cam->transform().set_position(m_cur_cam_pos + offset);
        }
        // The strength drops by 3 per second, so a shake of 1.5 lasts half a second.
        m_shake -= 3.0f * dt;
    }
    sys* game = sys::instance();
    if (game && game->m_game_speed < 1.0f) {
        // From a standstill the ratio is undefined (and 0/0 at time scale 0): full speed at once.
        if (!(game->m_game_speed > 0.0f)) {
            game->m_game_speed = 1.0f;
        } else {
            // Dividing by the speed makes the step larger the slower the game runs: at 0.5 a dt of
            // 0.02 adds 0.04, giving 0.54.
            game->m_game_speed = std::min(game->m_game_speed + dt / game->m_game_speed, 1.0f);
        }
        world().clock().set_time_scale(m_speed * game->m_game_speed);
    } else {
        world().clock().set_time_scale(m_speed);
    }
}

}  // namespace bulwark
