#pragma once

#include <string>

#include "core/message.h"
#include "core/statistics_events.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/services/statistics.h"

namespace engine {
class AnalyticsService;
}

namespace bulwark {

// Reports the game's statistics messages as custom events to the engine's analytics.
//
// The first instance is the live one and survives scene loads; a later one stays passive.
class PlexaAnalytics : public engine::Component, public IMessage {
    BULWARK_COMPONENT(PlexaAnalytics)

public:
    static engine::Ref<PlexaAnalytics> _instance;
    static PlexaAnalytics* instance() { return _instance.get(); }

    // Kept for its readers' form; not used.
    std::string chnnel = "Brightmoor";

    void message(const s_message& message) override;
    // Custom event "Add_dia" with "die"; nothing in the game calls it.
    void AddDie(int die);

protected:
    void on_create() override;
    void on_start() override;
    void on_destroy() override;

private:
    bool live() const { return instance() == this; }
    // The parameters of the events reported, made once.
    engine::EventParams m_params = statistics_params_room();
    engine::AnalyticsService* analytics() const;
};

}  // namespace bulwark
