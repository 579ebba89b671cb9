/*
 * Runs rewarded videos for one caller at a time. Play stores the caller's two callbacks and asks
 * the helper for the video; the helper's answer comes back through a handler that sets Is_Succeed
 * and goes on to OnRewardedVideoAdClose, which ends the request and runs one of the callbacks.
 * m_pending spans the time from the show to that close and decides whether Play starts a video or
 * only swaps callbacks. ShowRewardedVideo and ShowOfflineReward start a video without storing
 * callbacks.
 */
#include "core/plexa_ads_ctrl.h"

#include <utility>

#include "core/message_center.h"
#include "core/message_types.h"
#include "core/plexa_ads_helper.h"
#include "core/sys.h"
#include "core/timer.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace bulwark {

engine::Ref<PlexaAdsCtrl> PlexaAdsCtrl::_instance;

namespace {

// Either callback may be empty, and calling an empty std::function throws.
void run_if_set(const PlexaAdsCtrl::callback& f) {
    if (f) {
        f();
    }
}

}  // namespace

// The names added here are the ones the retries below pass to invoke.
const engine::MethodTable& PlexaAdsCtrl::method_table() {
    static const engine::MethodTable table =
        engine::MethodTable(&engine::Component::method_table())
            .add("ShowRewardedVideo", &PlexaAdsCtrl::ShowRewardedVideo)
            .add("ShowOfflineReward", &PlexaAdsCtrl::ShowOfflineReward);
    return table;
}

void PlexaAdsCtrl::on_create() {
    // Unlike the helper's, this instance is replaced without a check, so the control created last
    // is the one instance() gives.
    _instance = this;
}

void PlexaAdsCtrl::on_start() {
    Is_Succeed = false;
    Is_DidLoad = false;
    Is_DidPlay = false;
    // Without a helper, Play runs its failed callback at once, while the shows without a caller
    // keep rescheduling themselves.
    m_PlexaAdsHelper = PlexaAdsHelper::instance();
    if (m_PlexaAdsHelper) {
        m_PlexaAdsHelper->Init();
    } else {
        engine::DebugLog::write("ads: no ad helper; every ad request fails");
    }
    world().keep_across_loads(object());
}

void PlexaAdsCtrl::Play(callback on_finished, callback on_failed) {
    AdsFinished = std::move(on_finished);
    AdsFailed = std::move(on_failed);
    // The video already running answers the new request: a double tap pays once.
    if (m_pending) {
        engine::DebugLog::write("ads: a new ad request takes over the pending one");
        return;
    }
    PlayRewardedVideoAd();
}

// An unready placement fails the request on the spot, so on_failed can run before Play returns.
void PlexaAdsCtrl::PlayRewardedVideoAd() {
    Is_DidPlay = true;
    if (m_PlexaAdsHelper && m_PlexaAdsHelper->isVideoReady(kPlacement)) {
        show(&PlexaAdsCtrl::OnRewardedVideoAdComplete);
        engine::DebugLog::write("-------PLEXAADS_PLAYING-----------");
    } else {
        fail_request();
    }
}

void PlexaAdsCtrl::show(void (PlexaAdsCtrl::*on_finished)()) {
    // Pending before the call: the wrapper may answer inside it.
    m_pending = true;
    // ShowAd takes finished, skipped, failed and continue in this order, so a skipped video
    // arrives at OnRewardedVideoAdDidFail and a network failure at
    // OnRewardedVideoAdDidFailWithError.
    m_PlexaAdsHelper->ShowAd(kPlacement, handler(on_finished),
                             handler(&PlexaAdsCtrl::OnRewardedVideoAdDidFail),
                             handler(&PlexaAdsCtrl::OnRewardedVideoAdDidFailWithError),
                             handler(&PlexaAdsCtrl::OnRewardedVideoAdDidLoad));
}

PlexaAdsCtrl::callback PlexaAdsCtrl::handler(void (PlexaAdsCtrl::*method)()) {
    // The helper holds its callbacks in static fields that can outlast this control, so the
    // handler captures a Ref and does nothing once the control is gone.
    return [target = engine::Ref<PlexaAdsCtrl>(this), method] {
        if (PlexaAdsCtrl* alive = target.get()) {
            (alive->*method)();
        }
    };
}

void PlexaAdsCtrl::fail_request() {
    // Both fields are emptied before the callback runs, so it may call Play again without its new
    // callbacks being wiped.
    AdsFinished = nullptr;
    callback failed = std::exchange(AdsFailed, nullptr);
    run_if_set(failed);
}

void PlexaAdsCtrl::OnRewardedVideoAdComplete() {
    engine::DebugLog::write("奖励广告完整播放");
    Is_Succeed = true;
    OnRewardedVideoAdClose();
}

void PlexaAdsCtrl::OnRewardedVideoAdDidFail() {
    engine::DebugLog::write("奖励广告播放失败 : 跳过了奖励广告");
    Is_Succeed = false;
    OnRewardedVideoAdClose();
}

void PlexaAdsCtrl::OnRewardedVideoAdDidFailWithError() {
    engine::DebugLog::write("失败 错误码 ");
    Is_Succeed = false;
    OnRewardedVideoAdClose();
}

// Passed as the continue callback, this runs after the result of a shown ad, not when one loads.
void PlexaAdsCtrl::OnRewardedVideoAdDidLoad() {
    Is_DidLoad = true;
}

void PlexaAdsCtrl::OnRewardedVideoAdClose() {
    engine::DebugLog::write("用户关闭了奖励广告");
    // Cleared before any callback runs; otherwise a Play made inside one would be taken for a
    // takeover and show no video.
    m_pending = false;
    if (!Is_Succeed) {
        fail_request();
        return;
    }
    // Reset so that a later close counts as finished only if a success was noted since.
    Is_Succeed = false;
    AdsFailed = nullptr;
    callback finished = std::exchange(AdsFinished, nullptr);
    run_if_set(finished);
    message_ptr report = make_message(msg::vistel_showAds);
    // The level is read after the finished callback, so a change made there shows in the report;
    // without a game it is 0.
    const sys* game = sys::instance();
    report->m_ints = {game ? game->m_now_level_num : 0};
    cmessage_center::post(std::move(report));
}

void PlexaAdsCtrl::OnRewardedVideoAdDidSucceed() {
    engine::DebugLog::write("奖励广告播放成功");
    Is_Succeed = true;
}

void PlexaAdsCtrl::OnOfflineRewardAdComplete() {
    engine::DebugLog::write("离线奖励广告完整播放");
}

void PlexaAdsCtrl::ShowRewardedVideo() {
    if (!m_PlexaAdsHelper || !m_PlexaAdsHelper->isVideoReady(kPlacement)) {
        invoke("ShowRewardedVideo", kRetrySeconds);
        return;
    }
    show(&PlexaAdsCtrl::OnRewardedVideoAdComplete);
}

void PlexaAdsCtrl::ShowOfflineReward() {
    if (!m_PlexaAdsHelper || !m_PlexaAdsHelper->isVideoReady(kPlacement)) {
        invoke("ShowOfflineReward", kRetrySeconds);
        return;
    }
    show(&PlexaAdsCtrl::OnOfflineRewardAdComplete);
}

std::string PlexaAdsCtrl::GetDataTime() const {
    // kUnixEpochMs shifts the clock's count to the base from_ms expects. 5 March 2024 gives
    // "202435".
    const auto date =
        timer::date_time::from_ms(world().clock().local_clock().now_ms() + timer::kUnixEpochMs);
    return std::to_string(date.year()) + std::to_string(date.month()) + std::to_string(date.day());
}

}  // namespace bulwark
