#include "content/start_scene.h"

#include <initializer_list>

#include "battle/hud/damage_text.h"
#include "content/battle/drop_content.h"
#include "content/battle/timed_expiry.h"
#include "content/screens/battle_hud_panel.h"
#include "content/screens/catalogue_pages.h"
#include "content/screens/end_panels.h"
#include "content/screens/guide_panel.h"
#include "content/screens/menu_panels.h"
#include "content/screens/panel_parts.h"
#include "content/screens/property_page_panel.h"
#include "content/screens/small_panels.h"
#include "content/service_bridges.h"
#include "core/config.h"
#include "core/director.h"
#include "core/message_center.h"
#include "core/other_item.h"
#include "core/scenes_manager.h"
#include "core/sys.h"
#include "engine/scene/world.h"
#include "engine/services/lives.h"
#include "engine/ui/ui_anchor.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_floating_text.h"
#include "engine/ui/ui_follow_target.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_root.h"

namespace bulwark::content {

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
namespace pp = panel_parts;

// The UI root's fixed layout, whose width scales pointer positions.
constexpr float kUiLayoutWidth = 1280.0f;
constexpr float kUiLayoutHeight = 720.0f;

// A press within this many real seconds of a button's appearing was aimed at what stood there
// before (the defeat panel's end page takes the revive page's place): it is ignored.
constexpr double kPressGuardSeconds = 0.3;

// Damage numbers place themselves in screen pixels times 640 / screen width, from the lower
// left corner; the layout keeps 1280 units across the screen, so one number unit is two
// layout units.
constexpr float kDamageTextUnit = 2.0f;
constexpr int kDamageTextFontSize = 26;
constexpr float kDamageTextWidth = 100.0f;

// A unit's HUD floats over its head: the units stand under 2 m tall.
constexpr float kHudHeight = 2.3f;

// One look of a HUD: the bars' sizes (layout units) and colours. A fort's bar is longer and
// blue so that defences read apart from the units at a glance.
struct HudLook {
    Vec2 bar;
    Color fill;
    Vec2 reload;
    Color reload_fill;
};

constexpr HudLook kUnitHud{
    {64.0f, 8.0f}, {0.2f, 0.85f, 0.25f, 1.0f}, {64.0f, 4.0f}, {1.0f, 0.8f, 0.2f, 1.0f}};
constexpr HudLook kFortHud{
    {96.0f, 10.0f}, {0.25f, 0.6f, 1.0f, 1.0f}, {96.0f, 4.0f}, {1.0f, 0.8f, 0.2f, 1.0f}};
constexpr float kReloadGap = 4.0f;
constexpr int kReloadFontSize = 14;
// The bars' backdrops; their fills lie one over, the fort's buttons over both.
constexpr int kHudDepth = 1;

// Panels whose bus handlers the game state registers (their classes never register
// themselves). They start as empty objects under the UI root.
constexpr std::initializer_list<const char*> kHandlerPanels = {"select_dialog_box", "wait_gui"};

// Templates of the named pools: children of the pool owner, inactive so that they take no
// part in the scene.
constexpr std::initializer_list<const char*> kPoolTemplates = {"damage_text", "coin", "dia",
                                                               "Explosion", "Drone_white"};

engine::SceneObject& kept(engine::World& world, const char* name) {
    engine::SceneObject& object = world.create_object(name);
    world.keep_across_loads(object);
    return object;
}

// The HUD a unit copies: the hit-point bar "Sprite", under it the reload bar "reload"
// (hidden until a reload) with its caption "reload/Label", following its unit.
engine::SceneObject& build_hud_item(engine::SceneObject& parent, const char* name,
                                    const HudLook& look) {
    engine::SceneObject& item = pp::hidden_child(parent, name);
    item.add_component<engine::UiFollowTarget>().set_world_offset({0.0f, kHudHeight, 0.0f});
    item.add_component<engine::UiFloatingText>();
    pp::add_bar(item, "Sprite", {}, look.bar, look.fill, kHudDepth);
    const float below = -(look.bar.y + look.reload.y) * 0.5f - kReloadGap;
    engine::SceneObject& reload =
        pp::add_bar(item, "reload", {0.0f, below}, look.reload, look.reload_fill, kHudDepth)
            .object();
    const float caption_y = -(look.reload.y + static_cast<float>(kReloadFontSize)) * 0.5f;
    pp::label_at(reload, "Label", {0.0f, caption_y}, kReloadFontSize, look.reload.x * 2.0f, 0,
                 pp::LineHeight::tight);
    reload.set_active(false);
    return item;
}

// The fort's HUD adds the edit and demolition buttons and a caption over the bar.
engine::SceneObject& build_fort_hud_item(engine::SceneObject& parent) {
    engine::SceneObject& item = build_hud_item(parent, "HUDFort_item", kFortHud);
    const float above = kFortHud.bar.y + kReloadGap;
    const Vec2 button{24.0f, 24.0f};
    const float buttons_y = above + button.y * 0.5f;
    pp::sprite_at(item, "edit", {-button.x, buttons_y}, button, {0.3f, 0.8f, 0.3f, 1.0f}, 3);
    pp::sprite_at(item, "destroy", {button.x, buttons_y}, button, {0.9f, 0.25f, 0.2f, 1.0f}, 3);
    pp::label_at(item, "info", {0.0f, above + static_cast<float>(kReloadFontSize) * 0.5f},
                 kReloadFontSize, kFortHud.bar.x * 2.0f, 0, pp::LineHeight::tight);
    return item;
}

// The numbers' root sits at the screen's lower left corner on every screen shape.
engine::SceneObject& build_damage_text_root(engine::SceneObject& ui) {
    engine::SceneObject& root = ui.create_child("damage_text_root");
    root.transform().set_local_scale({kDamageTextUnit, kDamageTextUnit, 1.0f});
    auto& area = root.add_component<engine::UiWidget>();
    area.set_size(kUiLayoutWidth / kDamageTextUnit, kUiLayoutHeight / kDamageTextUnit);
    area.set_pivot({0.0f, 0.0f});
    auto& anchor = root.add_component<engine::UiAnchor>();
    anchor.set_anchor(engine::UiEdge::left, &ui, 0.0f, 0.0f);
    anchor.set_anchor(engine::UiEdge::bottom, &ui, 0.0f, 0.0f);
    anchor.apply();
    return root;
}

void build_damage_text(engine::SceneObject& number) {
    number.add_component<damage_text>();
    pp::label_at(number, "Label", {}, kDamageTextFontSize, kDamageTextWidth, 10,
                 pp::LineHeight::tight);
}

void build_ui(sys& state, engine::SceneObject& ui) {
    auto& root = ui.add_component<engine::UiRoot>();
    root.set_layout_size({kUiLayoutWidth, kUiLayoutHeight});
    root.set_fit(engine::UiFit::width);
    auto* events = ui.world().find_service<engine::UiEventSystem>();
    if (!events) {
        events = &ui.add_component<engine::UiEventSystem>();
    }
    events->set_appear_guard(kPressGuardSeconds);
    state.m_Orlo_root = &ui;
    state.m_ui_layout_width = kUiLayoutWidth;
    state.m_wait = &pp::hidden_child(ui, "wait");
    build_prompt_toast(state, ui);
    state.m_single_box = &build_single_box(ui);
    state.m_double_box = &build_double_box(ui);
    state.m_HUD_root = &ui.create_child("hud_root");
    // A panel, so that the defeat can hide every HUD over the field in one flag.
    state.m_HUD_root->add_component<engine::UiPanel>();
    state.m_HUD_item = &build_hud_item(ui, "HUD_item", kUnitHud);
    state.m_HUDFort_item = &build_fort_hud_item(ui);
    state.m_damage_text_root = &build_damage_text_root(ui);
    build_battle_hud_panel(ui);
    build_guide_overlay(state, ui);
    for (const char* name : kHandlerPanels) {
        state.m_messages.emplace_back(&pp::hidden_child(ui, name));
    }
    build_menu_panels(state, ui);
    build_end_panels(state, ui);
    build_weapon_list_panel(ui);
    build_dark_net_panel(ui);
    state.m_messages.emplace_back(&build_shop_panel(ui));
    state.m_messages.emplace_back(&build_property_page_panel(ui));
    state.m_messages.emplace_back(&build_player_life_panel(ui, state.m_LivesManager.get()));
}

// Everything here lives for the whole run: a level-scene load replaces only the level, so
// the bus keeps its handlers, the game state its references and the loader its routine.
void build_start_scene(engine::World& world) {
    kept(world, "message_center").add_component<cmessage_center>();
    add_service_bridges(world, kept(world, "services"));

    engine::SceneObject& game = kept(world, "sys");
    sys& state = game.add_component<sys>();
    add_sound_channels(state);
    state.m_config = &game.create_child("config").add_component<config>();
    state.m_LivesManager = &game.create_child("lives").add_component<engine::LivesManager>();

    kept(world, "director").add_component<director>();
    state.m_scenesManager = &kept(world, "scenes_manager").add_component<ScenesManager>();

    engine::SceneObject& pools = kept(world, "other_item");
    for (const char* name : kPoolTemplates) {
        pp::hidden_child(pools, name);
    }
    build_damage_text(*pools.find_child("damage_text"));
    build_drop_templates(pools);
    build_explosion(*pools.find_child("Explosion"));
    state.m_other_item = &pools.add_component<OtherItem>();

    build_ui(state, kept(world, "UI Root (2D)"));

    engine::SceneObject& rig = kept(world, "cam_control");
    rig.create_child("FortEditCam");
    kept(world, "fort_root");
    state.m_glod_root = &kept(world, "glod_root");
    engine::SceneObject& player = kept(world, "player");
    player.set_tag("player");
    state.m_player = &player;
}

}  // namespace

void remove_main_menu(engine::World& world) {
    if (engine::SceneObject* menu = world.find_path("UI Root (2D)/login")) {
        world.destroy(*menu);
    }
}

void register_scenes(engine::World& world) {
    world.scenes().add(kStartScene, build_start_scene);
}

}  // namespace bulwark::content
