#pragma once

#include <string_view>

#include "engine/ui/ui_label.h"
#include "screens/catalogue_list.h"

namespace bulwark {

// The arsenal page that the battle HUD opens during a level: the gun, fort or survivor
// catalogue, each cell with one badge saying what a press does ("select_already" the gun in
// hand, "select" take it, "buy" with its gold price, "unlock" locked). Purchases pay with the
// level's gold: a gun is taken in hand at once, a consumable prop goes into a free prop slot,
// a fort or survivor enters placement mode. Fort and survivor cells can also be dragged onto
// the battlefield. Closing the page shows the HUD again.
class weapon_list : public CatalogueList {
    BULWARK_COMPONENT(weapon_list)
    BULWARK_METHODS()

public:
    static constexpr int kTextGunTitle = 1001;
    static constexpr int kTextFortTitle = 1003;
    static constexpr int kTextTips = 28;
    static constexpr int kTextPropCount = 49;
    static constexpr int kPromptLocked = 21;
    static constexpr int kPromptNotEnoughGold = 2006;
    static constexpr int kPromptBought = 2008;
    static constexpr const char* kBuySound = "puy_weapon";

    engine::Ref<engine::UiLabel> m_gold;
    engine::Ref<engine::UiLabel> title;
    engine::Ref<engine::UiLabel> tips;
    int m_page_scale = 6;
    int m_page_num = 0;

    void visit_refs(engine::RefVisitor& v) override;
    void message(const s_message& message) override;

    // "close" or a badge ("select", "unlock", "buy"); a badge's id is its parent's name.
    void click(engine::SceneObject* pressed);
    void UpWeapon(engine::SceneObject* pressed);
    void DownWeapon(engine::SceneObject* pressed);
    // The list's scroll view started a drag: the scroll hint goes.
    void onDragStarted(engine::SceneObject* view);
    // m_gold = the level's gold.
    void UpdateResources();

protected:
    void on_create() override;
    void on_start() override;
    void reset_cell(engine::SceneObject& cell, OpenType kind) override;
    void fill_open_cell(engine::SceneObject& cell, OpenType kind, int id,
                        const config::entry& entry) override;
    void fill_locked_cell(engine::SceneObject& cell, OpenType kind, int id,
                          const config::entry& entry) override;
    void list_filled() override;
    std::string_view page_name() const override { return "weapon_list"; }

private:
    void open(OpenType kind);
    void hide();
    void buy(int id);
    void buy_gun(int id, const config::entry& entry);
    void refill();
};

}  // namespace bulwark
