#include "content/start_scene.h"

#include "core/config.h"
#include "core/director.h"
#include "core/message_center.h"
#include "core/sys.h"
#include "engine/scene/world.h"

namespace bulwark::content {

namespace {

// The objects that live for the whole run: the bus, the game state with its configuration,
// and the director. All survive level-scene loads, so that everything keeps posting to the
// same bus and every registered handler stays registered.
void build_start_scene(engine::World& world) {
    engine::SceneObject& bus = world.create_object("message_center");
    bus.add_component<cmessage_center>();
    world.keep_across_loads(bus);

    engine::SceneObject& game = world.create_object("sys");
    sys& state = game.add_component<sys>();
    engine::SceneObject& tables = game.create_child("config");
    state.m_config = &tables.add_component<config>();
    world.keep_across_loads(game);

    engine::SceneObject& levels = world.create_object("director");
    levels.add_component<director>();
    world.keep_across_loads(levels);
}

// The battlefield is filled by later work; the scene exists so that level scripts can load it.
void build_level_scene(engine::World&) {}

}  // namespace

void register_scenes(engine::World& world) {
    world.scenes().add(kStartScene, build_start_scene);
    world.scenes().add(kLevelScene, build_level_scene);
}

}  // namespace bulwark::content
