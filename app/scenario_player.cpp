/*
 * Plays a time-sorted list of actions into the game host, driven by one before_frame call per
 * frame. Each call first brings held keys, drags and the head turn up to the frame's end time,
 * then starts the actions now due. Whatever outlasts its start waits in m_keys, m_touches or
 * m_head until its time is up.
 */
#include "app/scenario_player.h"

#include <algorithm>

#include "app/game_host.h"

namespace bulwark::app {

void ScenarioPlayer::before_frame(double frame_end) {
    // What is under way goes before what is new; in the other order a tap or a key without a hold
    // time would be released in the call that pressed it.
    release_keys(frame_end);
    advance_touches(frame_end);
    advance_head(frame_end);
    // The slack absorbs rounding in the frame times. A long frame can start several actions, in
    // list order.
    while (m_next < m_actions.size() && m_actions[m_next].at <= frame_end + 1e-9) {
        start(m_actions[m_next++], frame_end);
    }
}

void ScenarioPlayer::start(const ScenarioAction& a, double now) {
    switch (a.kind) {
        case ScenarioAction::Kind::post:
            m_host.post(a.text, a.payload);
            break;
        case ScenarioAction::Kind::click:
            m_host.click(a.text);
            break;
        case ScenarioAction::Kind::key:
            m_host.input().key_press(a.text);
            m_keys.push_back({a.text, now + static_cast<double>(a.over)});
            break;
        case ScenarioAction::Kind::focus:
            m_host.device().set_in_background(!a.focus);
            break;
        case ScenarioAction::Kind::timescale:
            m_host.world().clock().set_time_scale(a.value);
            break;
        case ScenarioAction::Kind::gyro:
            m_host.input().set_gyro_attitude(engine::Quat::euler(a.angles));
            break;
        case ScenarioAction::Kind::head:
            // A new turn starts from where the head is, replacing one under way.
            m_head = HeadTurn{m_host.input().head_angles(), a};
            advance_head(now);
            break;
        case ScenarioAction::Kind::touch: {
            int id = m_next_touch++;
            m_host.input().touch_press(id, a.from);
            m_touches.push_back(Gesture{id, a, now, true});
            break;
        }
    }
}

void ScenarioPlayer::release_keys(double now) {
    std::erase_if(m_keys, [&](const HeldKey& key) {
        const bool due = key.until <= now + 1e-9;
        if (due) {
            m_host.input().key_release(key.name);
        }
        return due;
    });
}

void ScenarioPlayer::advance_head(double now) {
    if (!m_head) {
        return;
    }
    const ScenarioAction& a = m_head->action;
    // Progress counts from the action's own time, so a late start catches up: at 6.0 over 0.5, a
    // frame ending at 6.1 gives 0.2.
    const double t =
        a.over > 0.0f ? std::clamp((now - a.at) / static_cast<double>(a.over), 0.0, 1.0) : 1.0;
    const engine::Vec3 from = m_head->from;
    m_host.input().set_head_angles(from + (a.angles - from) * static_cast<float>(t));
    if (t >= 1.0) {
        m_head.reset();
    }
}

void ScenarioPlayer::advance_touches(double now) {
    for (auto it = m_touches.begin(); it != m_touches.end();) {
        const ScenarioAction& a = it->action;
        // A drag counts from the frame that pressed it, so its first move comes one frame later.
        double t =
            a.over > 0.0f ? std::min(1.0, (now - it->started) / static_cast<double>(a.over)) : 1.0;
        engine::Vec2 at = engine::Vec2::lerp(a.from, a.to, static_cast<float>(t));
        if (t >= 1.0) {
            m_host.input().touch_release(it->id, at);
            it = m_touches.erase(it);
        } else {
            m_host.input().touch_move(it->id, at);
            ++it;
        }
    }
}

}  // namespace bulwark::app
