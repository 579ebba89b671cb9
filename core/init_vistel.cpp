/*
 * Forwards selected bus messages to the usage-statistics service. Creation claims the static
 * instance slot and settles the application key, start opens the service and joins the bus, and
 * each message is then looked up as an event and recorded. Destruction frees the slot, so a
 * component created afterwards can take over.
 */
#include "core/init_vistel.h"

#include "core/message_center.h"
#include "core/service_settings.h"
#include "core/statistics_events.h"
#include "core/timer.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "engine/services/statistics.h"

namespace bulwark {

engine::Ref<InitVistel> InitVistel::_instance;
std::string InitVistel::orderId;
std::string InitVistel::DeviceId;
std::string InitVistel::account;

engine::StatisticsService* InitVistel::statistics() const {
    return world().find_service<engine::StatisticsService>();
}

void InitVistel::on_create() {
    // Returning before the slot is claimed keeps a later component passive, because start,
    // destruction and AddDie test live().
    if (instance()) {
        return;
    }
    _instance = this;
    world().keep_across_loads(object());
    if (m_app_key.empty()) {
        m_app_key = read_service_setting(world(), "statistics", "app_key");
    }
}

void InitVistel::on_start() {
    if (!live()) {
        return;
    }
    chnnel = kChannel;
    if (engine::StatisticsService* stats = statistics()) {
        stats->start(m_app_key, chnnel);
        orderId = stats->device_id();
        DeviceId = stats->device_id();
        stats->set_account(orderId);
        account = orderId;
    } else {
        engine::DebugLog::write("statistics: no statistics service; nothing is reported");
    }
    // Only the live instance gets here, so message() needs no live() test of its own for bus
    // deliveries.
    cmessage_center::register_handler(this);
}

void InitVistel::on_destroy() {
    if (!live()) {
        return;
    }
    _instance = nullptr;
    if (engine::StatisticsService* stats = statistics()) {
        stats->end();
    }
    cmessage_center::unregister_handler(this);
}

void InitVistel::message(const s_message& message) {
    const statistics_event* event = find_statistics_event(message.m_type);
    // The service is looked up only for types that map to an event.
    engine::StatisticsService* stats = event ? statistics() : nullptr;
    if (!stats) {
        return;
    }
    // Null parameters leave the message unrecorded.
    if (const engine::EventParams* params = statistics_params(*event, message, m_params)) {
        stats->record_event(event->statistics_name, *params);
    }
}

void InitVistel::AddDie(int die) {
    engine::StatisticsService* stats = live() ? statistics() : nullptr;
    if (stats) {
        stats->record_currency_reward(die, std::to_string(timer::last_time_today()));
    }
}

}  // namespace bulwark
