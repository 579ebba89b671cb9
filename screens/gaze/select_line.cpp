/*
 * Runs one gaze step per frame with a marker and progress object of its own, leaving the cast, the
 * hover and the dwell to gaze_dwell.
 */
#include "screens/gaze/select_line.h"

namespace bulwark {

namespace {

constexpr gaze_dwell::Reach kLineReach{false, engine::layer_bit(select_line::kClickLayer)};

}  // namespace

const engine::MethodTable& select_line::method_table() {
    static const engine::MethodTable table =
        engine::MethodTable(&engine::Component::method_table()).add("ui", &select_line::ui);
    return table;
}

void select_line::visit_refs(engine::RefVisitor& v) {
    gaze_dwell::visit_refs(v);
    v(m_look_at);
    v(m_wait_show);
    v(m_tag);
}

void select_line::ui() {
    if (!m_look_at || !cast_toward(m_look_at->transform().position())) {
        lose_selection(m_wait_show.get(), kLineReach);
        return;
    }
    // Read before dwell_on_hits(), which empties m_rayhit. front() is valid here because
    // cast_toward() returned true.
    const engine::Vec3 point = m_rayhit.front().point;
    transform().look_at(point);
    if (m_tag) {
        m_tag->transform().set_position(point);
    }
    dwell_on_hits(m_wait_show.get(), kLineReach);
}

}  // namespace bulwark
