/*
 * Calls every handler for one message before going on to the next, through the virtual message
 * method.
 */
#include "bench/direct_calls.h"

namespace bench {

void deliver_each(const std::vector<bulwark::message_ptr>& messages,
                  const std::vector<bulwark::IMessage*>& handlers) {
    for (const bulwark::message_ptr& m : messages) {
        for (bulwark::IMessage* h : handlers) {
            h->message(*m);
        }
    }
}

}  // namespace bench
