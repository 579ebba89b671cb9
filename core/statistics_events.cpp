#include "core/statistics_events.h"

#include <cstdint>
#include <string>

#include "core/message_types.h"

namespace bulwark {
namespace {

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

std::optional<engine::EventParams> statistics_params(const statistics_event& event,
                                                     const s_message& message) {
    if (!event.has_level) {
        return engine::EventParams{};
    }
    if (message.m_ints.empty()) {
        return std::nullopt;
    }
    return engine::EventParams{{"level", std::int64_t{message.m_ints[0]}}};
}

}  // namespace bulwark
