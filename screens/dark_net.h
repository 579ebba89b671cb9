#pragma once

#include <string_view>

#include "engine/ui/ui_label.h"
#include "engine/ui/ui_progress_bar.h"
#include "screens/catalogue_list.h"

namespace bulwark {

// The diamond unlock page that the main menu's shop button opens: the three catalogues
// under three tabs, an "unlock" badge with its diamond price on every locked item and a
// "select" mark on every other. Unlocking is for good, through sys; an item unlocked here
// can then be bought with gold in the arsenal during a level. After each fill the list glides
// from 0.2 of its scroll range back to its start.
class DarkNet : public CatalogueList {
    BULWARK_COMPONENT(DarkNet)
    BULWARK_METHODS()

public:
    static constexpr int kPromptNotEnoughDiamonds = 2007;
    static constexpr int kPromptUnlocked = 2012;
    static constexpr float kGlideStart = 0.2f;
    static constexpr const char* kGunTabPath = "background/Container/left";

    engine::Ref<engine::UiLabel> m_dia;
    engine::Ref<engine::UiProgressBar> m_scrollbar;
    // The scroll-bar glide is running.
    bool temp = false;

    void visit_refs(engine::RefVisitor& v) override;
    void message(const s_message& message) override;

    // Tab toggles: each fills its list when the toggle that reports the change is on.
    void OpenWeapom(engine::SceneObject* toggle);
    void OpenFort(engine::SceneObject* toggle);
    void OpenSurviving(engine::SceneObject* toggle);
    // "close" or an "unlock" badge.
    void click(engine::SceneObject* pressed);
    void UpdateResources();

protected:
    void on_create() override;
    void on_start() override;
    void update() override;
    void reset_cell(engine::SceneObject&, OpenType) override {}
    void fill_open_cell(engine::SceneObject& cell, OpenType kind, int id,
                        const config::entry& entry) override;
    void fill_locked_cell(engine::SceneObject& cell, OpenType kind, int id,
                          const config::entry& entry) override;
    void cells_made() override;
    void list_filled() override { UpdateResources(); }
    std::string_view page_name() const override { return "DarkNet"; }

private:
    void open_tab(engine::SceneObject* toggle, OpenType kind);
    void fill_list(OpenType kind);
    void set_grid_enabled();
    void apply_scroll();
};

}  // namespace bulwark
