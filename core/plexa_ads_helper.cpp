/*
 * Stands between the game and the engine's ad service. Init starts the network once, and ShowAd
 * parks the caller's four callbacks in static fields before handing the zone to the service. The
 * result returns through a lambda to HandleShowResult, which empties the fields and runs the
 * matching callback, then the continue one. As the fields hold a single set, each ShowAd replaces
 * the set before it, and s_show tells a current result from a replaced one.
 */
#include "core/plexa_ads_helper.h"

#include <cstdio>
#include <utility>

#include "core/service_settings.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "engine/services/device.h"

namespace bulwark {

engine::Ref<PlexaAdsHelper> PlexaAdsHelper::_instance;
PlexaAdsHelper::callback PlexaAdsHelper::_handleFinished;
PlexaAdsHelper::callback PlexaAdsHelper::_handleSkipped;
PlexaAdsHelper::callback PlexaAdsHelper::_handleFailed;
PlexaAdsHelper::callback PlexaAdsHelper::_onContinue;
std::uint64_t PlexaAdsHelper::s_show = 0;

namespace {
// ShowAd's callbacks default to empty, and calling an empty std::function throws.
void run_if_set(const PlexaAdsHelper::callback& f) {
    if (f) {
        f();
    }
}
}  // namespace

void PlexaAdsHelper::on_create() {
    if (instance()) {
        return;
    }
    _instance = this;
    world().keep_across_loads(object());
    // The setting only fills a gap: an id given by the scene is kept.
    if (androidGameID.empty()) {
        androidGameID = read_service_setting(world(), "ads", "game_id");
    }
    if (iosGameID.empty()) {
        iosGameID = read_service_setting(world(), "ads", "ios_game_id");
    }
}

void PlexaAdsHelper::on_destroy() {
    // A passive instance must leave the live one's callbacks alone. A result that arrives after
    // the clearing finds empty callbacks and calls nothing.
    if (instance() == this) {
        _instance = nullptr;
        clear_callbacks();
    }
}

// Looked up at each use and null when the world has no such service, so callers test it first.
engine::AdService* PlexaAdsHelper::ad_service() const {
    return world().find_service<engine::AdService>();
}

void PlexaAdsHelper::Init() {
    engine::DebugLog::info("Running precheck for Plexa Ads initialization...");
    engine::AdService* ads = ad_service();
    if (!ads) {
        engine::DebugLog::write("ads: no ad service; every ad request fails");
        return;
    }
    if (ads->is_initialized()) {
        // The start scene built again in the run (back from a sample) brings a new bridge to
        // the network its first build started: start-up chatter, not a fault.
        engine::DebugLog::info("Plexa Ads is already initialized.");
        return;
    }
    if (androidGameID.empty()) {
        engine::DebugLog::write(
            "The game ID value is not set. A valid game ID is required to initialize Plexa "
            "Ads.");
        return;
    }
    // Without a Device service the build counts as a release one, which keeps test mode off.
    const auto* device = world().find_service<engine::Device>();
    const bool development = device && device->development_build();
    // True of every release build, so it is start-up chatter rather than a warning to show.
    if (enableTestMode && !development) {
        engine::DebugLog::info(
            "Development Build must be enabled in Build Settings to enable test mode for Plexa "
            "Ads.");
    }
    // Both must hold: enableTestMode is true by default, yet a release build still starts with
    // test mode off.
    const bool test_mode = development && enableTestMode;
    engine::DebugLog::info("Precheck done. Initializing Plexa Ads for game ID " + androidGameID +
                           " with test mode " + (test_mode ? "enabled" : "disabled") + "...");
    ads->initialize(androidGameID, test_mode ? engine::AdTestMode::on : engine::AdTestMode::off);
    start_routine(LogWhenPlexaAdsIsInitialized());
}

// Only logs. It polls every 0.1 seconds, so the time reported can be late by about one poll, and
// it ends once the service says it is initialized.
engine::Routine PlexaAdsHelper::LogWhenPlexaAdsIsInitialized() {
    const float started = world().clock().time();
    for (;;) {
        engine::AdService* ads = ad_service();
        if (ads && ads->is_initialized()) {
            char text[80];
            std::snprintf(text, sizeof text, "Plexa Ads was initialized in %.1f seconds.",
                          static_cast<double>(world().clock().time() - started));
            engine::DebugLog::info(text);
            co_return;
        }
        co_await engine::wait_seconds(0.1f);
    }
}

// A missing service reads as not ready, so callers need no separate test for it.
bool PlexaAdsHelper::isVideoReady(std::string_view placement) const {
    const engine::AdService* ads = ad_service();
    return ads && ads->is_ready(placement);
}

void PlexaAdsHelper::ShowAd(std::string_view zone, callback finished, callback skipped,
                            callback failed, callback on_continue) {
    // Counted even if the zone proves unready, because the callbacks are replaced either way. If
    // show 1 is running and ShowAd is called again, s_show becomes 2, and the result of show 1 no
    // longer matches and is dropped; its callbacks are never run.
    const std::uint64_t show = ++s_show;
    _handleFinished = std::move(finished);
    _handleSkipped = std::move(skipped);
    _handleFailed = std::move(failed);
    _onContinue = std::move(on_continue);
    if (!isVideoReady(zone)) {
        engine::DebugLog::write("Unable to show ad. The ad placement zone " +
                                std::string(zone.empty() ? "default" : zone) + " is not ready.");
        // The caller waits for an answer: a placement gone unready is a failed ad.
        callback fail = std::move(_handleFailed);
        // Cleared before fail runs, since fail may call ShowAd again and the callbacks stored by
        // that call must stay. The continue callback is dropped here without being run.
        clear_callbacks();
        run_if_set(fail);
        return;
    }
    engine::DebugLog::info("Showing ad now...");
    // isVideoReady was true just above, so the service exists. The lambda captures only the show's
    // number, not this object, and so does not depend on the helper's lifetime.
    ad_service()->show(zone, [show](engine::AdResult result) {
        if (show == s_show) {
            HandleShowResult(result);
        } else {
            engine::DebugLog::write("ads: the result of a replaced ad is dropped");
        }
    });
}

void PlexaAdsHelper::showVideoAD(std::string_view placement) {
    // Tested before ShowAd, which would otherwise replace the callbacks of a running ad even
    // though nothing new could be shown.
    if (isVideoReady(placement)) {
        ShowAd(placement);
    }
}

void PlexaAdsHelper::showFullAD() {
    showVideoAD("");
}

void PlexaAdsHelper::HandleShowResult(engine::AdResult result) {
    // All four are moved to locals and the fields cleared before any of them runs, so a callback
    // can start the next ad and its callbacks survive. The old continue callback still runs
    // afterwards, from its local. Clearing is needed as well as moving, because a moved-from
    // std::function is not guaranteed to be empty.
    callback finished = std::move(_handleFinished);
    callback skipped = std::move(_handleSkipped);
    callback failed = std::move(_handleFailed);
    callback on_continue = std::move(_onContinue);
    clear_callbacks();
    switch (result) {
        case engine::AdResult::failed:
            engine::DebugLog::write("The ad failed to be shown.");
            run_if_set(failed);
            break;
        case engine::AdResult::skipped:
            engine::DebugLog::write("The ad was skipped before reaching the end.");
            run_if_set(skipped);
            break;
        case engine::AdResult::finished:
            engine::DebugLog::info("The ad was successfully shown.");
            run_if_set(finished);
            break;
    }
    // Runs after every kind of result, including failed and skipped.
    run_if_set(on_continue);
}

void PlexaAdsHelper::clear_callbacks() {
    _handleFinished = nullptr;
    _handleSkipped = nullptr;
    _handleFailed = nullptr;
    _onContinue = nullptr;
}

}  // namespace bulwark
