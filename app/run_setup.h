#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "app/options.h"
#include "app/scenario.h"
#include "engine/base/trace.h"

namespace bulwark::app {

// What the headless runner and the windowed player both make from the options before the
// game starts: the scenario's actions, the trace (the active one while this lives) and the
// game host's configuration.
class RunSetup {
public:
    // The local clock starts at default_local_time unless --local-time says otherwise ("now":
    // the system's clock).
    RunSetup(const Options& options, const std::string& default_local_time);
    ~RunSetup();
    RunSetup(const RunSetup&) = delete;
    RunSetup& operator=(const RunSetup&) = delete;

    // Why the run cannot start (a scenario that does not parse, a trace that cannot be
    // written); none when it can.
    const std::optional<std::string>& error() const { return m_error; }
    std::vector<ScenarioAction> take_actions() { return std::move(m_actions); }
    // Why the trace can no longer be written (a full disk, a device that takes nothing), for
    // the run to stop with; none while it can, or without a trace.
    std::optional<std::string> trace_failure() const;
    const GameHost::Config& config() const { return m_config; }

private:
    std::optional<std::string> m_error;
    std::vector<ScenarioAction> m_actions;
    std::unique_ptr<engine::Trace> m_trace;
    std::string m_trace_path;
    GameHost::Config m_config;
};

}  // namespace bulwark::app
