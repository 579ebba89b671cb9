/*
 * Prepares a run: reads the scenario, opens the trace and fills the host's configuration. The
 * constructor returns at the first failure with m_error set and the configuration unfilled, so
 * error() has to be checked before config() is used.
 */
#include "app/run_setup.h"

namespace bulwark::app {

RunSetup::RunSetup(const Options& options, const std::string& default_local_time) {
    if (options.scenario) {
        ScenarioParse parsed = load_scenario(*options.scenario);
        if (parsed.error) {
            m_error = parsed.error->str();
            return;
        }
        m_actions = std::move(parsed.actions);
    }
    if (options.trace) {
        m_trace = std::make_unique<engine::Trace>(*options.trace);
        m_trace_path = *options.trace;
        if (!m_trace->ok()) {
            m_error = "cannot write the trace " + *options.trace;
            return;
        }
        engine::Trace::set_active(m_trace.get());
    }
    m_config.assets_root =
        options.assets ? std::filesystem::path(*options.assets) : GameHost::default_assets_root();
    m_config.save_dir = engine::resolve_save_dir(
        options.save_dir ? std::optional<std::filesystem::path>(*options.save_dir) : std::nullopt);
    m_config.seed = options.seed;
    m_config.ads = options.ads;
    const std::string local = options.local_time.value_or(default_local_time);
    // With "now" the field stays empty, and GameHost then leaves the world's clock alone.
    if (local != "now") {
        m_config.local_time_ms = parse_local_time(local);
    }
}

std::optional<std::string> RunSetup::trace_failure() const {
    if (!m_trace || m_trace->failure().empty()) {
        return std::nullopt;
    }
    return "cannot write the trace " + m_trace_path + " (" + m_trace->failure() +
           "); the run stops";
}

RunSetup::~RunSetup() {
    // Only this object's own trace is withdrawn, as another may have become active since. It
    // happens before m_trace is destroyed, or the active pointer would dangle.
    if (m_trace && engine::Trace::active() == m_trace.get()) {
        engine::Trace::set_active(nullptr);
    }
}

}  // namespace bulwark::app
