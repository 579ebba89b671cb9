#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/scenario.h"

namespace bulwark::app {

class GameHost;

// Feeds a scenario's actions into the game as their times come; the headless runner and the
// windowed player's screenshot run share it.
class ScenarioPlayer {
public:
    ScenarioPlayer(std::vector<ScenarioAction> actions, GameHost& host)
        : m_actions(std::move(actions)), m_host(host) {
        // Room for the gestures and keys held at once, so that starting one allocates nothing.
        m_touches.reserve(10);
        m_keys.reserve(10);
    }

    // Before the frame that ends at real time frame_end.
    void before_frame(double frame_end);

    double last_time() const { return m_actions.empty() ? 0.0 : m_actions.back().at; }

private:
    struct Gesture {
        int id;
        ScenarioAction action;
        double started;
        bool pressed_this_frame;
    };

    // The head turn under way: from the angles it started at to the action's, linear in time.
    struct HeadTurn {
        engine::Vec3 from;
        ScenarioAction action;
    };

    void start(const ScenarioAction& a, double now);
    void advance_head(double now);
    // A tap lifts on the next frame, a held key once its time is over.
    void release_keys(double now);
    // A tap lifts on the next frame; a drag moves each frame and lifts at its end point.
    void advance_touches(double now);

    std::vector<ScenarioAction> m_actions;
    GameHost& m_host;
    std::size_t m_next = 0;
    struct HeldKey {
        std::string name;
        double until;
    };
    std::vector<HeldKey> m_keys;
    std::vector<Gesture> m_touches;
    std::optional<HeadTurn> m_head;
    int m_next_touch = 0;
};

}  // namespace bulwark::app
