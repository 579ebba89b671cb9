/*
 * Maps bus message types to statistics events through one fixed table and builds the parameters
 * each event reports. A caller finds the event by type, then asks for its parameters, passing in a
 * table that it keeps between calls.
 */
#include "core/statistics_events.h"

#include <cstdint>
#include <string>

#include "core/message_types.h"

namespace bulwark {
namespace {

constexpr const char* kLevelParam = "level";
// Made with the program, where a table made at the first event without a level would register
// its ending then (and that may allocate).
const engine::EventParams kNoParams;

constexpr statistics_event kEvents[] = {
    {msg::vistel_start_game, "start_game", "start_game", true},
    {msg::vistel_gameOver, "gameOver", "game_over", true},
    {msg::vistel_gameOver_showAds, "gameOver_showAds", "gameOver_showAds", true},
    {msg::vistel_game_win, "game_win", "game_win", true},
    {msg::vistel_showAds, "showAds", "showAds", false},
};

}  // namespace

const statistics_event* find_statistics_event(std::string_view type) {
    for (const statistics_event& event : kEvents) {
        if (event.type == type) {
            return &event;
        }
    }
    return nullptr;
}

engine::EventParams statistics_params_room() {
    return engine::EventParams{{kLevelParam, std::int64_t{0}}};
}

const engine::EventParams* statistics_params(const statistics_event& event,
                                             const s_message& message, engine::EventParams& kept) {
    if (!event.has_level) {
        return &kNoParams;
    }
    if (message.m_ints.empty()) {
        return nullptr;
    }
    // Anything but exactly one "level" entry is rebuilt; a table from statistics_params_room
    // passes this test and keeps its entry.
    if (kept.size() != 1 || !kept.contains(kLevelParam)) {
        kept.clear();
        kept.emplace(kLevelParam, std::int64_t{0});
    }
    // Overwrites the value in place, so the pointer returned by an earlier call with the same
    // table now shows this level.
    kept.begin()->second = std::int64_t{message.m_ints[0]};
    return &kept;
}

}  // namespace bulwark
