#include "battle/weapons/handgun_shoot.h"

#include <cmath>

#include "core/message.h"
#include "core/message_center.h"
#include "core/message_types.h"

namespace bulwark {

namespace {

// One record for every shot: it carries nothing, and a new one at each shot took the heap.
const message_ptr& shoot_message() {
    static const message_ptr message = make_message(msg::handgun_shoot);
    return message;
}

}  // namespace

void handgun_shoot::on_state_update(engine::Animator&, const engine::AnimatorStateInfo& info) {
    const float loop = std::trunc(info.normalized_time);
    if (loop != m_time) {
        m_time = loop;
        cmessage_center::post(shoot_message());
    }
}

}  // namespace bulwark
