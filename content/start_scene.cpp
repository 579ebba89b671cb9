#include "content/start_scene.h"

#include <initializer_list>

#include "content/service_bridges.h"
#include "core/config.h"
#include "core/director.h"
#include "core/message_center.h"
#include "core/other_item.h"
#include "core/scenes_manager.h"
#include "core/sys.h"
#include "engine/scene/world.h"
#include "engine/services/lives.h"

namespace bulwark::content {

namespace {

// The UI root's fixed layout width, which scales pointer positions.
constexpr float kUiLayoutWidth = 1280.0f;

// Panels whose bus handlers the game state registers (their classes never register
// themselves). They start as empty objects under the UI root.
constexpr std::initializer_list<const char*> kHandlerPanels = {
    "login", "game_over",   "game_pause",       "GameEndUI",         "GlodDoubleUI",
    "shop",  "player_life", "select_character", "select_dialog_box", "wait_gui"};

// Templates of the named pools: children of the pool owner, inactive so that they take no
// part in the scene.
constexpr std::initializer_list<const char*> kPoolTemplates = {"damage_text", "coin", "dia",
                                                               "Explosion", "Drone_white"};

engine::SceneObject& kept(engine::World& world, const char* name) {
    engine::SceneObject& object = world.create_object(name);
    world.keep_across_loads(object);
    return object;
}

engine::SceneObject& inactive_child(engine::SceneObject& parent, const char* name) {
    engine::SceneObject& child = parent.create_child(name);
    child.set_active(false);
    return child;
}

void build_ui(sys& state, engine::SceneObject& ui) {
    state.m_Orlo_root = &ui;
    state.m_ui_layout_width = kUiLayoutWidth;
    state.m_wait = &inactive_child(ui, "wait");
    state.m_single_box = &inactive_child(ui, "single_box");
    state.m_double_box = &inactive_child(ui, "double_box");
    state.m_HUD_root = &ui.create_child("hud_root");
    state.m_damage_text_root = &ui.create_child("damage_text_root");
    for (const char* name : kHandlerPanels) {
        state.m_messages.emplace_back(&inactive_child(ui, name));
    }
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
        inactive_child(pools, name);
    }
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

// The battlefield is filled by later work; the scene exists so that level scripts can load it.
void build_level_scene(engine::World&) {}

}  // namespace

void register_scenes(engine::World& world) {
    world.scenes().add(kStartScene, build_start_scene);
    world.scenes().add(kLevelScene, build_level_scene);
}

}  // namespace bulwark::content
