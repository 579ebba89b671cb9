#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_label.h"

namespace bulwark {

// The one-hour lock of the shop's ad item. The lock's end, in milliseconds of timer::now, is
// kept in the preference store under m_ad_time, so the item stays locked across runs of the
// game; it is read again whenever the item is enabled.
class ad_time : public engine::Component {
    BULWARK_COMPONENT(ad_time)
    BULWARK_METHODS()

public:
    static constexpr std::uint64_t kLockMs = 3'600'000;

    // Shown while the item is available.
    engine::Ref<engine::SceneObject> m_buy;
    // Shown while the item is locked.
    engine::Ref<engine::SceneObject> m_lock;
    // The remaining lock time, "mm:ss".
    engine::Ref<engine::UiLabel> m_time_show;
    // End of the lock in milliseconds of timer::now; 0 when never locked.
    std::uint64_t m_time = 0;
    // The preference key of the lock's end.
    std::string m_ad_time;

    void visit_refs(engine::RefVisitor& v) override;

    // Locks the item for kLockMs from now and saves the end at once.
    void show_lock();
    bool locked() const;

    // "mm:ss" of the milliseconds, seconds rounded down. A lock never lasts more than an
    // hour, so the time shown is held to at most 60:00.
    static std::string get_time_show(std::uint64_t ms);

protected:
    void on_enable() override;
    void update() override;

private:
    void show_state(bool locked);
};

}  // namespace bulwark
