#pragma once

#include <string>
#include <vector>

#include "core/message.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_label.h"

namespace bulwark {

// The shop panel, opened by "shop": the player's gold and the watch-an-ad gold item. A press
// on the ad item locks it for an hour, shows a rewarded ad and pays its gold ("shop_ad"
// "gold") at once, whatever becomes of the ad.
//
// It hears the bus only while its object stands in the game state's handler list, and leaves
// the bus when destroyed.
class shop : public engine::Component, public IMessage {
    BULWARK_COMPONENT(shop)
    BULWARK_METHODS()

public:
    static constexpr const char* kAdSection = "shop_ad";
    static constexpr const char* kAdGoldKey = "gold";
    static constexpr const char* kAdItemName = "ad";
    static constexpr const char* kCloseName = "close";
    // The caption of the ad item, under its cell.
    static constexpr const char* kAdGoldLabelPath = "gold/label";

    // Hidden while the shop is shown, shown again when it closes; may stay empty.
    engine::Ref<engine::SceneObject> m_root;
    engine::Ref<engine::UiLabel> m_ui_gold;
    // The ad item, carrying its ad_time.
    engine::Ref<engine::SceneObject> m_ad;
    // Item cells; entry 0 is the ad item.
    std::vector<engine::Ref<engine::SceneObject>> m_items;
    // Name of the chosen item (the pressed button's parent).
    std::string m_type;

    void visit_refs(engine::RefVisitor& v) override;

    void message(const s_message& message) override;
    void net_message(const s_net_message&) override {}

    // "close" closes the shop; any other button chooses the item it sits on.
    void click(engine::SceneObject* pressed);
    // Locks the ad item, shows a rewarded ad without result callbacks and adds the configured
    // gold. A missing gold value is logged after the lock and the ad, and pays nothing.
    void ad();
    void add_gold(int value);
    void show_gold();

protected:
    void on_start() override;
    void on_enable() override;
    void on_destroy() override;

private:
    std::string ad_gold_text() const;
};

}  // namespace bulwark
