#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace bulwark {

class PlexaAdsHelper;

// The rewarded-ad control: keeps the one pending request (an on-finished and an on-failed
// callback), asks the ad wrapper to show "rewardedVideo" and turns the result into one of the
// two callbacks, exactly once. A finished ad is also posted as "vistel_showAds" for the
// statistics bridges.
//
// A new request while one is pending replaces its callbacks and shows nothing more: the
// video already running answers the new caller, and the earlier caller hears nothing.
class PlexaAdsCtrl : public engine::Component {
    BULWARK_COMPONENT(PlexaAdsCtrl)
    BULWARK_METHODS()

public:
    using callback = std::function<void()>;

    static constexpr const char* kPlacement = "rewardedVideo";
    // Seconds before the shows without a caller ask again for an unready placement.
    static constexpr float kRetrySeconds = 3.0f;

    static engine::Ref<PlexaAdsCtrl> _instance;
    static PlexaAdsCtrl* instance() { return _instance.get(); }

    callback AdsFinished;
    callback AdsFailed;
    // The ad that just ended ran to its end.
    bool Is_Succeed = false;
    bool Is_DidPlay = false;
    bool Is_DidLoad = false;
    engine::Ref<PlexaAdsHelper> m_PlexaAdsHelper;

    void visit_refs(engine::RefVisitor& v) override {
        engine::Component::visit_refs(v);
        v(m_PlexaAdsHelper);
    }

    // Either callback may be empty.
    void Play(callback on_finished, callback on_failed);
    void PlayRewardedVideoAd();

    void OnRewardedVideoAdComplete();
    void OnRewardedVideoAdDidFail();
    void OnRewardedVideoAdDidFailWithError();
    void OnRewardedVideoAdDidLoad();
    void OnRewardedVideoAdClose();
    void OnRewardedVideoAdDidSucceed();
    void OnOfflineRewardAdComplete();

    // Shows without a new request, asking again every kRetrySeconds while not ready.
    void ShowRewardedVideo();
    void ShowOfflineReward();

    // The local date as year, month and day run together without leading zeros.
    std::string GetDataTime() const;

    // A request is with the ad network and its result is still to come.
    bool pending() const { return m_pending; }

protected:
    void on_create() override;
    void on_start() override;

private:
    void show(void (PlexaAdsCtrl::*on_finished)());
    // Calls the method while the control lives.
    callback handler(void (PlexaAdsCtrl::*method)());
    void fail_request();

    bool m_pending = false;
};

}  // namespace bulwark
