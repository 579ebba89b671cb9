#pragma once

#include <optional>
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

// The event's parameters for the message; none when the message lacks the level it is to
// carry (the character selection posts its start without one), and then nothing is reported.
std::optional<engine::EventParams> statistics_params(const statistics_event& event,
                                                     const s_message& message);

}  // namespace bulwark
