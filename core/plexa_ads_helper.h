#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/services/ads.h"

namespace bulwark {

// The wrapper around the rewarded-video ad network: initialises it with the game id, asks
// whether a placement is ready and shows one, turning the network's result into one of the
// callbacks of the ad being shown.
//
// The first instance becomes the singleton and survives scene loads; a later one stays
// passive.
class PlexaAdsHelper : public engine::Component {
    BULWARK_COMPONENT(PlexaAdsHelper)

public:
    using callback = std::function<void()>;

    static engine::Ref<PlexaAdsHelper> _instance;
    static PlexaAdsHelper* instance() { return _instance.get(); }

    // Set by the scene, or else taken from the services settings when created.
    std::string androidGameID;
    std::string iosGameID;
    // Honoured only in a development build.
    bool enableTestMode = true;

    // The callbacks of the ad being shown; each result calls its own and then the continue
    // callback, and clears them all, so that every one fires at most once.
    static callback _handleFinished;
    static callback _handleSkipped;
    static callback _handleFailed;
    static callback _onContinue;

    void Init();
    bool isVideoReady(std::string_view placement) const;
    // An empty zone is the network's default placement. A zone that is not ready calls the
    // failed callback at once.
    void ShowAd(std::string_view zone, callback finished = {}, callback skipped = {},
                callback failed = {}, callback on_continue = {});
    // Show without callbacks, when ready.
    void showVideoAD(std::string_view placement = "rewardedVideo");
    void showFullAD();
    static void HandleShowResult(engine::AdResult result);

protected:
    void on_create() override;
    void on_destroy() override;

private:
    engine::Routine LogWhenPlexaAdsIsInitialized();
    engine::AdService* ad_service() const;
    static void clear_callbacks();

    // Counts the shows: a result belongs to the callbacks only while no later show replaced
    // them.
    static std::uint64_t s_show;
};

}  // namespace bulwark
