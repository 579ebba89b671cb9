#pragma once

#include <string>

#include "core/message.h"
#include "core/statistics_events.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/services/statistics.h"

namespace engine {
class StatisticsService;
}

namespace bulwark {

// Reports the game's statistics messages to the usage-statistics SDK: started with the
// application key and the channel, with the device id as the account.
//
// The first instance is the live one and survives scene loads; a later one stays passive: it
// starts nothing, reports nothing and ends nothing.
class InitVistel : public engine::Component, public IMessage {
    BULWARK_COMPONENT(InitVistel)

public:
    static constexpr const char* kChannel = "Brightmoor";

    static engine::Ref<InitVistel> _instance;
    static InitVistel* instance() { return _instance.get(); }
    // The device id the SDK reports, used as the account id; and the account set with it.
    static std::string orderId;
    static std::string DeviceId;
    static std::string account;

    std::string chnnel = kChannel;
    // 32 upper-case hexadecimal digits; set by the scene, or else taken from the services
    // settings when created.
    std::string m_app_key;

    void message(const s_message& message) override;
    // Reports a diamond reward, with the milliseconds left of the day as its reason.
    void AddDie(int die);

protected:
    void on_create() override;
    void on_start() override;
    void on_destroy() override;

private:
    bool live() const { return instance() == this; }
    // The parameters of the events reported, made once.
    engine::EventParams m_params = statistics_params_room();
    engine::StatisticsService* statistics() const;
};

}  // namespace bulwark
