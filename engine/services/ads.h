#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/world.h"

namespace engine {

class Device;

// How a shown rewarded ad ended.
enum class AdResult { finished, skipped, failed };

// "finished", "skipped" or "failed".
const char* ad_result_name(AdResult result);

// Whether the network serves test ads (no revenue) rather than real ones.
enum class AdTestMode : bool { off, on };

// The rewarded-video ad network as the game sees it. Results arrive on the main thread, never
// inside show, and each show's callback is called exactly once.
class AdService {
public:
    using Callback = std::function<void(AdResult)>;

    virtual ~AdService() = default;

    virtual bool is_initialized() const = 0;
    // Test mode is honoured only in a development build.
    virtual void initialize(std::string_view game_id, AdTestMode mode) = 0;
    virtual bool test_mode() const = 0;
    // An empty placement is the network's default one.
    virtual bool is_ready(std::string_view placement) const = 0;
    virtual void show(std::string_view placement, Callback callback) = 0;

    // A video is on screen, and how many seconds of it are left.
    virtual bool showing() const = 0;
    virtual float remaining_seconds() const = 0;
};

// What the stand-in network makes of every show, set by the app's --ads option.
enum class AdOutcome { finish, skip, fail, unready };

// "finish", "skip", "fail" or "unready"; none for anything else.
std::optional<AdOutcome> parse_ad_outcome(std::string_view text);

// An ad network that plays a pretend video of kVideoSeconds of real time and ends it the way
// its outcome says. finish and skip run the video and end finished or skipped; fail shows no
// video and fails at the next advance; unready makes every placement not ready, and a show
// fails at the next advance. A show before initialisation fails the same way. Advancing
// happens in the animation phase of each frame, so a failure asked for in a frame's update
// arrives later in that frame.
//
// A show while a video is on screen fails at the next advance and leaves that video running
// to its own result: the viewer is already watching it.
//
// Every result delivered is traced as an "ad" line {"placement":..,"result":..}, just before
// the callback runs. The game id is kept to itself: never logged or traced.
//
// The video runs on unscaled time, so it ends while the game stands at time scale 0. The
// network must outlive the world it is attached to.
class StandInAdNetwork : public AdService, public WorldSystem {
public:
    static constexpr float kVideoSeconds = 2.0f;

    StandInAdNetwork(const Device& device, AdOutcome outcome);

    // Provides this network as the world's AdService and lets it run in the world's frames.
    void attach(World& world);

    AdOutcome outcome() const { return m_outcome; }
    void set_outcome(AdOutcome outcome) { m_outcome = outcome; }

    bool is_initialized() const override { return m_initialized; }
    // An empty game id leaves the network uninitialised (and says so in the debug log).
    void initialize(std::string_view game_id, AdTestMode mode) override;
    bool test_mode() const override { return m_test_mode; }
    bool is_ready(std::string_view placement) const override;
    void show(std::string_view placement, Callback callback) override;
    bool showing() const override { return m_video.has_value(); }
    float remaining_seconds() const override;

    // Runs the video on and delivers what is due; attach calls it once a frame with the
    // frame's real time.
    void advance(float real_seconds);

    void animate(float) override;

private:
    struct Request {
        std::string placement;
        Callback callback;
        AdResult result = AdResult::failed;
        float remaining = 0.0f;
    };

    static void deliver(Request& request);

    const Device& m_device;
    World* m_world = nullptr;
    AdOutcome m_outcome;
    bool m_initialized = false;
    bool m_test_mode = false;
    std::optional<Request> m_video;
    std::vector<Request> m_refusals;
};

}  // namespace engine
