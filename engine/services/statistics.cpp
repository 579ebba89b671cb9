#include "engine/services/statistics.h"

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/services/device.h"

namespace engine {
namespace {

std::string params_json(const EventParams& params) {
    JsonObject object;
    for (const auto& [key, value] : params) {
        const std::string& name = key;
        std::visit([&object, &name](const auto& v) { object.field(name, v); }, value);
    }
    return object.str();
}

}  // namespace

EventJournal::EventJournal(const std::optional<std::filesystem::path>& save_dir) {
    if (save_dir) {
        m_file = *save_dir / kEventsFileName;
    }
}

void EventJournal::write(std::string_view service, std::string_view name,
                         const EventParams& params) {
    JsonObject line;
    line.field("service", service).field("name", name).raw("params", params_json(params));
    Trace::record("event", line);
    if (!m_file || m_failed) {
        return;
    }
    if (!m_out.is_open()) {
        m_out.open(*m_file, std::ios::binary | std::ios::app);
    }
    m_out << line.str() << '\n';
    if (!m_out.flush()) {
        m_failed = true;
        DebugLog::write("statistics: cannot write " + m_file->string() +
                        "; events go to the trace only");
    }
}

StandInStatistics::StandInStatistics(const Device& device,
                                     const std::optional<std::filesystem::path>& save_dir)
    : m_device(device), m_journal(save_dir) {}

void StandInStatistics::start(std::string_view, std::string_view channel) {
    m_started = true;
    m_channel = std::string(channel);
}

void StandInStatistics::end() {
    m_started = false;
}

std::string StandInStatistics::device_id() const {
    return m_device.device_id();
}

void StandInStatistics::set_account(std::string_view account_id) {
    m_account = std::string(account_id);
}

void StandInStatistics::record_event(std::string_view name, const EventParams& params) {
    if (!m_started) {
        DebugLog::write("statistics: event '" + std::string(name) +
                        "' dropped: the service is not started");
        return;
    }
    m_journal.write("statistics", name, params);
}

void StandInStatistics::record_currency_reward(int amount, std::string_view reason) {
    record_event("currency_reward",
                 {{"amount", std::int64_t{amount}}, {"reason", std::string(reason)}});
}

StandInAnalytics::StandInAnalytics(const std::optional<std::filesystem::path>& save_dir)
    : m_journal(save_dir) {}

void StandInAnalytics::record_custom_event(std::string_view name, const EventParams& params) {
    m_journal.write("analytics", name, params);
}

}  // namespace engine
