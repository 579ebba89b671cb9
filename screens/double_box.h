#pragma once

#include "core/message.h"
#include "screens/single_box.h"

namespace bulwark {

// The confirm box: the message box with an OK that posts the message the game state handed
// it; close posts nothing.
class double_box : public single_box {
    BULWARK_COMPONENT(double_box)
    BULWARK_METHODS()

public:
    // Posted by OK, the same record each press; none until the game state shows the box.
    message_ptr m_msg;

    void ok();
};

}  // namespace bulwark
