/*
 * Passes statistics messages from the message center on to the analytics service as custom events.
 * The first instance claims _instance in on_create and registers in on_start; from then on
 * message() looks up the event for each message type, builds its parameters and records it. Later
 * instances fail the live() test and never register.
 */
#include "core/plexa_analytics.h"

#include <cstdint>

#include "core/message_center.h"
#include "core/statistics_events.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "engine/services/statistics.h"

namespace bulwark {

engine::Ref<PlexaAnalytics> PlexaAnalytics::_instance;

engine::AnalyticsService* PlexaAnalytics::analytics() const {
    return world().find_service<engine::AnalyticsService>();
}

void PlexaAnalytics::on_create() {
    if (instance()) {
        return;
    }
    _instance = this;
    world().keep_across_loads(object());
    if (engine::AnalyticsService* service = analytics()) {
        service->set_device_stats(true);
    } else {
        engine::DebugLog::write("analytics: no analytics service; nothing is reported");
    }
}

void PlexaAnalytics::on_start() {
    if (!live()) {
        return;
    }
    cmessage_center::register_handler(this);
}

// Only the live instance registered, so only it unregisters; emptying _instance lets one created
// later become live.
void PlexaAnalytics::on_destroy() {
    if (!live()) {
        return;
    }
    _instance = nullptr;
    cmessage_center::unregister_handler(this);
}

void PlexaAnalytics::message(const s_message& message) {
    const statistics_event* event = find_statistics_event(message.m_type);
    // The service is looked up only for a type that has an event, so other messages end here at
    // little cost.
    engine::AnalyticsService* service = event ? analytics() : nullptr;
    if (!service) {
        return;
    }
    // Null parameters mean that nothing is recorded for this message.
    if (const engine::EventParams* params = statistics_params(*event, message, m_params)) {
        service->record_custom_event(event->analytics_name, *params);
    }
}

void PlexaAnalytics::AddDie(int die) {
    if (engine::AnalyticsService* service = analytics()) {
        service->record_custom_event("Add_dia", {{"die", std::int64_t{die}}});
    }
}

}  // namespace bulwark
