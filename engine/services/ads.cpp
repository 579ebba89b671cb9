/*
 * Plays a make-believe ad network whose answers come later than the request. show either keeps a
 * request as the one running video or queues it as refused; advance, which animate calls with the
 * world's unscaled frame time, empties that queue, counts the video down and hands what has ended
 * to deliver. A request's result is fixed when it is shown, so a later set_outcome does not alter
 * a video already running.
 */
#include "engine/services/ads.h"

#include <utility>

#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/services/device.h"

namespace engine {

const char* ad_result_name(AdResult result) {
    switch (result) {
        case AdResult::finished:
            return "finished";
        case AdResult::skipped:
            return "skipped";
        case AdResult::failed:
            break;
    }
    return "failed";
}

std::optional<AdOutcome> parse_ad_outcome(std::string_view text) {
    if (text == "finish") {
        return AdOutcome::finish;
    }
    if (text == "skip") {
        return AdOutcome::skip;
    }
    if (text == "fail") {
        return AdOutcome::fail;
    }
    if (text == "unready") {
        return AdOutcome::unready;
    }
    return std::nullopt;
}

StandInAdNetwork::StandInAdNetwork(const Device& device, AdOutcome outcome)
    : m_device(device), m_outcome(outcome) {}

void StandInAdNetwork::attach(World& world) {
    m_world = &world;
    world.provide<AdService>(this);
    world.add_system(*this);
}

void StandInAdNetwork::initialize(std::string_view game_id, AdTestMode mode) {
    if (game_id.empty()) {
        DebugLog::write("ads: no game id; the ad network stays uninitialised");
        return;
    }
    m_initialized = true;
    // The build kind is read here once; a later change to the device's flag counts only after
    // another initialize.
    m_test_mode = mode == AdTestMode::on && m_device.development_build();
}

bool StandInAdNetwork::is_ready(std::string_view) const {
    return m_initialized && m_outcome != AdOutcome::unready;
}

void StandInAdNetwork::show(std::string_view placement, Callback callback) {
    Request request{std::string(placement), std::move(callback), AdResult::failed, 0.0f};
    // is_ready is true under the fail outcome, so the outcome is tested again here.
    bool plays = is_ready(placement) && !m_video &&
                 (m_outcome == AdOutcome::finish || m_outcome == AdOutcome::skip);
    if (!plays) {
        m_refusals.push_back(std::move(request));
        return;
    }
    request.result = m_outcome == AdOutcome::finish ? AdResult::finished : AdResult::skipped;
    request.remaining = kVideoSeconds;
    m_video = std::move(request);
}

float StandInAdNetwork::remaining_seconds() const {
    return m_video ? m_video->remaining : 0.0f;
}

void StandInAdNetwork::advance(float real_seconds) {
    // Taken out first: a callback may show the next ad.
    std::vector<Request> refusals = std::exchange(m_refusals, {});
    // A show refused inside one of these callbacks waits for the next advance; one that plays is
    // already counted down by this call's real_seconds.
    for (Request& request : refusals) {
        deliver(request);
    }
    if (!m_video) {
        return;
    }
    m_video->remaining -= real_seconds;
    if (m_video->remaining > 0.0f) {
        return;
    }
    // Moved out and cleared before the callback runs, so that showing is false there and the
    // callback can start another video.
    Request ended = std::move(*m_video);
    m_video.reset();
    deliver(ended);
}

void StandInAdNetwork::animate(float) {
    if (m_world) {
        advance(m_world->clock().unscaled_delta_time());
    }
}

void StandInAdNetwork::deliver(Request& request) {
    Trace::record("ad", JsonObject()
                            .field("placement", request.placement)
                            .field("result", ad_result_name(request.result)));
    if (request.callback) {
        request.callback(request.result);
    }
}

}  // namespace engine
