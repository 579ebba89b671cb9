/*
 * Compares the whole loops in the state's normalized time with the last count seen; m_time starts
 * at -1, so loop 0 posts too.
 */
#include "battle/weapons/handgun_shoot.h"

#include <cmath>

#include "core/message_center.h"

namespace bulwark {

void handgun_shoot::on_state_update(engine::Animator&, const engine::AnimatorStateInfo& info) {
    const float loop = std::trunc(info.normalized_time);
    if (loop != m_time) {
        m_time = loop;
        cmessage_center::post(m_shoot);
    }
}

}  // namespace bulwark
