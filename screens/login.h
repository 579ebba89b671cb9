#pragma once

#include <cstdint>
#include <string>

#include "core/message.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class PrefStore;
class UiLabel;
class UiSlider;
}  // namespace engine

namespace bulwark {

// The main menu: the player's diamonds, the idle reward and the buttons that open the level
// grid, the character dialog and the diamond page.
//
// The idle reward accrues diamonds over real time from the clock stored with the save data, so
// time with the game closed counts as much as time on the menu, up to eight hours' worth at a
// time and kIdleCap in all. It is counted on each 10 s tick of the open menu and when the
// collect panel opens, and paid once, or twice over after a rewarded ad.
//
// It hears the bus only through the game state's handler list.
class login : public engine::Component, public IMessage {
    BULWARK_COMPONENT(login)
    BULWARK_METHODS()

public:
    static constexpr double kIdleRate = 0.116666666666;
    static constexpr std::uint64_t kMaxCountedSeconds = 28800;
    static constexpr float kIdleCap = 3360.0f;
    static constexpr float kTickSeconds = 10.0f;
    // The time-left label works in single precision, so it differs from kIdleRate.
    static constexpr float kTimeLeftRate = 0.11666667f;
    static constexpr int kDiamondsPerCopy = 400;
    static constexpr float kCopyLifetime = 3.7f;
    static constexpr float kLabelRefreshDelay = 3.5f;

    static constexpr const char* kRewardNumKey = "RewardDiaNum";
    static constexpr const char* kRewardTimeKey = "RewardDiaTime";

    // Seconds to the next tick; 0 makes the first shown frame a tick.
    float m_reward_time = 0.0f;
    // Found at the child paths when the scene leaves them empty.
    engine::Ref<engine::UiLabel> m_reward_time_label;         // "idle/time"
    engine::Ref<engine::UiLabel> m_reward_num;                // "idle/Label"
    engine::Ref<engine::UiSlider> m_reward_time_slider;       // "idle/Slider"
    engine::Ref<engine::SceneObject> m_receive_reward_plane;  // "receive_reward"
    engine::Ref<engine::UiLabel> m_dia_res;                   // "dia/label"

    void message(const s_message& message) override;
    void visit_refs(engine::RefVisitor& v) override;

    // Buttons.
    void click(engine::SceneObject* pressed);
    void ShowReceiveRewardPlane();
    void ReceiveIdleRewardOne();
    void ShowAds();
    void ReceiveIdleRewardDouble();
    void HideReward(engine::SceneObject* pressed);

    // Whole diamonds accrued since the stored clock, which moves to now.
    std::uint64_t LoadIdleReward();
    // The stored total with the accrual added, kept within 0..kIdleCap and stored.
    float AddIdleReward();
    // Pays the stored total times the factor and starts the accrual over.
    void ReceiveIdleReward(int factor);
    // The fly-in copies of the diamond image for a payment of that many diamonds.
    void InstantiateReward(float diamonds);

    // Seconds counted between two clock readings: none when the clock stands still or was
    // set back, at most kMaxCountedSeconds.
    static std::uint64_t elapsed_seconds(std::uint64_t last, std::uint64_t now);
    // Whole diamonds for that many seconds.
    static std::uint64_t accrued_diamonds(std::uint64_t seconds);
    // "hh:mm" until the total reaches the cap.
    static std::string time_left_text(float total);
    // "hh:mm", each part padded to two digits.
    static std::string clock_text(int hours, int minutes);
    // How many fly-in copies a payment makes.
    static int copy_count(float diamonds);

protected:
    void on_create() override;
    void on_enable() override;
    void update() override;
    void on_destroy() override;

private:
    void find_references();
    void show_total(float total);
    void refresh_diamonds();
    void warn_if_not_saving();
    void show_diamonds_later();
    engine::PrefStore* prefs() const;
    std::uint64_t clock_seconds() const;
    float stored_total() const;
};

}  // namespace bulwark
