/*
 * OK closes the box first and posts second, so a box that the message's handler opens again is not
 * closed by this press.
 */
#include "screens/double_box.h"

#include "core/message_center.h"

namespace bulwark {

const engine::MethodTable& double_box::method_table() {
    static const engine::MethodTable table =
        engine::MethodTable(&single_box::method_table()).add("ok", &double_box::ok);
    return table;
}

void double_box::ok() {
    close();
    if (m_msg) {
        cmessage_center::post(m_msg);
    }
}

}  // namespace bulwark
