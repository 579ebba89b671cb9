#pragma once

#include <vector>

#include "core/message.h"
#include "core/property_table.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_label.h"

namespace engine {
class UiScrollView;
}

namespace bulwark {

// The page of the character's upgrades, opened by the battle HUD's upgrade button: one row per
// upgrade of the property table with its name, icon, level and the gold price of its next
// level, bought with the level's gold. The level and the purchase are the character's; the
// page shows them and asks for them. Closing it brings the HUD back; the end of an
// intermission closes it too.
//
// It hears the bus while its object stands in the game state's handler list (it registers
// itself again before its first frame) and leaves the bus when destroyed.
class PropertyListPage : public engine::Component, public IMessage {
    BULWARK_COMPONENT(PropertyListPage)
    BULWARK_METHODS()

public:
    static constexpr int kTitleText = 1002;
    static constexpr int kUpgradedPrompt = 2009;
    static constexpr const char* kUpgradeSound = "property_level";
    static constexpr const char* kLevelPrefix = "lv: ";
    static constexpr const char* kLevelMax = "MAX";
    // Children of a row.
    static constexpr const char* kRowTitle = "title";
    static constexpr const char* kRowIcon = "icon/Sprite";
    static constexpr const char* kRowLevel = "icon/level";
    static constexpr const char* kRowPrice = "buy/price";
    // Found under the page where the scene left the references empty.
    static constexpr const char* kGridPath = "background/scroll/Grid";
    static constexpr const char* kTemplatePath = "background/item";
    static constexpr const char* kTitlePath = "background/slogan/slogan";
    static constexpr const char* kGoldPath = "background/res/gold/label";
    static constexpr const char* kScrollPath = "background/scroll";
    static constexpr const char* kScrollHintPath = "background/scroll/Sprite";

    engine::Ref<engine::SceneObject> m_item_grid;
    engine::Ref<engine::SceneObject> m_template;
    engine::Ref<engine::UiLabel> title;
    engine::Ref<engine::UiLabel> m_gold;

    void visit_refs(engine::RefVisitor& v) override;

    void message(const s_message& message) override;
    void net_message(const s_net_message&) override {}

    // Fills the rows (made once, then reused) and the gold label.
    void OpenThisPage();
    void UpdateResources();
    // A row's buy button: buys the next level of the row's upgrade.
    void OnClick(engine::SceneObject* pressed);
    void ClosePage(engine::SceneObject* pressed);
    // The scroll view's drag has started: its hint goes.
    void onDragStarted(engine::SceneObject* view);

protected:
    void on_create() override;
    void on_start() override;
    void on_destroy() override;

private:
    engine::UiScrollView* scroll_view() const;
    void make_rows(const std::vector<property_row>& rows);
};

}  // namespace bulwark
