/*
 * Blends a light's colour and the ambient sky colour between entries of two parallel lists. Bus
 * messages set only the direction and clear the pause; update then advances m_time_cur, and
 * night_step or day_step moves on to the next pair of stages when it leaves the range 0 to 1. Both
 * walks share the same positions and pause themselves when they run out of stages.
 */
#include "battle/dressing/sky.h"

#include "core/message_center.h"
#include "core/sys.h"
#include "engine/render/light.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

engine::Color blend(engine::Color a, engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace

void sky::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_light);
}

void sky::message(const s_message& message) {
    if (message.m_type == "start_game" || message.m_type == "continue_game") {
        isNight = true;
        isPause = false;
    } else if (message.m_type == "game_intermission" || message.m_type == "login") {
        isNight = false;
        isPause = false;
    }
}

void sky::on_start() {
    if (auto* bus = cmessage_center::instance()) {
        bus->add_handle(this);
        m_registered = true;
    }
    isNight = false;
    isPause = true;
    show(0, 0, 0.0f);
    // The level's scene is loaded by its own "start_game", which this sky was not there to
    // hear: a sky that starts inside a running level ramps towards night for its first wave.
    if (const sys* game = sys::instance(); game && !game->m_now_level_director.empty()) {
        isNight = true;
        isPause = false;
    }
}

void sky::on_destroy() {
    if (auto* bus = cmessage_center::instance(); bus && m_registered) {
        bus->remove_handle(this);
    }
}

void sky::update() {
    // One index serves both lists, so lists of different lengths leave the colours as they are.
    if (isPause || m_light_colors.empty() || m_amb_colors.size() != m_light_colors.size()) {
        return;
    }
    const float step = world().clock().delta_time() * m_times;
    if (isNight) {
        night_step(step);
    } else {
        day_step(step);
    }
}

void sky::night_step(float step) {
    m_time_cur += step;
    if (m_time_cur > 1.0f) {
        m_time_cur = 0.0f;
        m_start_pos = m_end_pos;
        // The cast comes before the subtraction, so a list of one entry gives -1 and pauses; an
        // unsigned size would wrap round to a huge number.
        if (m_end_pos >= static_cast<int>(m_light_colors.size()) - 2) {
            isPause = true;
            return;
        }
        ++m_end_pos;
    }
    show(m_start_pos, m_end_pos, m_time_cur);
}

void sky::day_step(float step) {
    m_time_cur -= step;
    if (m_time_cur < 0.0f) {
        m_time_cur = 1.0f;
        m_start_pos = m_end_pos;
        if (m_end_pos <= 0) {
            m_end_pos = 0;
            isPause = true;
            return;
        }
        --m_end_pos;
    }
    // Time runs down here, so the newer stage goes first: on the way from stage 2 to stage 1 this
    // begins as show(1, 2, 1.0), which is colour 2, and falls to colour 1 at 0.
    show(m_end_pos, m_start_pos, m_time_cur);
}

void sky::show(int from, int to, float t) {
    const auto count = static_cast<int>(m_light_colors.size());
    // on_start calls this without the checks made in update, so empty or unequal lists have to be
    // caught here too.
    if (count == 0 || from < 0 || to < 0 || from >= count || to >= count ||
        m_amb_colors.size() != m_light_colors.size()) {
        return;
    }
    const auto a = static_cast<std::size_t>(from);
    const auto b = static_cast<std::size_t>(to);
    if (m_light) {
        m_light->color = blend(m_light_colors[a], m_light_colors[b], t);
    }
    if (auto* settings = world().find_service<engine::RenderSettings>()) {
        settings->ambient_sky_color = blend(m_amb_colors[a], m_amb_colors[b], t);
    }
}

}  // namespace bulwark
