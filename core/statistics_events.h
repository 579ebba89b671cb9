#pragma once

#include <string_view>

#include "core/message.h"
#include "engine/services/statistics.h"

namespace bulwark {

// What the statistics bridges report for one bus message type.
struct statistics_event {
    std::string_view type;
    // The name for the statistics SDK and for the engine's analytics.
    std::string_view statistics_name;
    std::string_view analytics_name;
    // Reports "level" from the message's first integer; otherwise no parameters.
    bool has_level;
};

// The event of a message type (exact comparison, in table order); null for any other type.
const statistics_event* find_statistics_event(std::string_view type);

// The event's parameters for the message; null when the message lacks the level it is to
// carry (the character selection posts its start without one), and then nothing is reported.
// The level goes into `kept`, the caller's, whose one entry is made once, so that an event
// reported in play allocates nothing; an event without a level answers a shared empty table.
// A table for `kept` with its entry made: a bridge holding one from its start allocates nothing
// even for its first report.
engine::EventParams statistics_params_room();

const engine::EventParams* statistics_params(const statistics_event& event,
                                             const s_message& message, engine::EventParams& kept);

}  // namespace bulwark
