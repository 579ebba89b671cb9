#pragma once

#include <vector>

#include "core/message_center.h"

// The baseline of the bus benchmark: each message handed to each handler by a plain call
// through IMessage, compiled apart from every handler so that the compiler cannot turn it into
// a direct call or drop it.
namespace bench {

void deliver_each(const std::vector<bulwark::message_ptr>& messages,
                  const std::vector<bulwark::IMessage*>& handlers);

}  // namespace bench
