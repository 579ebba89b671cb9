#include "content/scenes/scene_list.h"

#include <algorithm>
#include <array>

#include "content/battle/battle_content.h"
#include "content/joint_chains/joint_chain_samples.h"
#include "content/samples/sample_scenes.h"
#include "content/scenes/view_test_scene.h"
#include "content/start_scene.h"
#include "content/story/story_scenes.h"
#include "engine/scene/world.h"
#include "joint_chains/samples/sample_utilities.h"

namespace bulwark::content {

void register_game_scenes(engine::World& world) {
    register_scenes(world);
    register_battle_content(world);
    register_story_scenes(world);
    register_sample_scenes(world);
    register_joint_chain_samples(world);
    register_view_test_scene(world);
}

bool is_game_scene(std::string_view name) {
    return std::find(kGameScenes.begin(), kGameScenes.end(), name) != kGameScenes.end();
}

std::string game_scene_list() {
    std::string list;
    for (const char* name : kGameScenes) {
        list.append(list.empty() ? "" : ", ").append(name);
    }
    return list;
}

namespace {

// Leaving a sample shown inside the game goes back to the game as it starts: its main menu.
void back_to_the_game(engine::World& world) {
    world.load_scene_async(kStartScene, engine::World::KeptObjects::go);
}

// The scenes that have no way out of their own and no other use for the back key: shown inside
// the game, they get a GameQuit as the joint-chain samples have, without its button.
constexpr std::array<std::string_view, 5> kLeftByTheBackKey = {
    kGazeScene, kStoryScene, "locomotion", "crab_beach", "tool_scripts"};

void add_way_out(engine::World& world, std::string_view name) {
    const bool wanted = std::find(kLeftByTheBackKey.begin(), kLeftByTheBackKey.end(), name) !=
                        kLeftByTheBackKey.end();
    if (wanted && world.find_components<GameQuit>().empty()) {
        world.create_object("GameQuit").add_component<GameQuit>();
    }
}

}  // namespace

bool open_scene(engine::World& world, std::string_view name) {
    if (name == kStartScene) {
        return true;
    }
    if (!world.load_scene(name)) {
        return false;
    }
    remove_main_menu(world);
    add_way_out(world, name);
    for (GameQuit* quit : world.find_components<GameQuit>()) {
        quit->leave = back_to_the_game;
    }
    return true;
}

}  // namespace bulwark::content
