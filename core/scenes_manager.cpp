/*
 * Runs scene loads as routines, with the director held through the game state's m_pause.
 * LoadScenes sets the pause, starts load_scene and stamps time; load_scene polls the engine once a
 * frame and ends in finish_wait, which lifts the pause and hides the wait panel. Load builds a
 * scene from a template instead and leaves the pause as it finds it. Both routines share
 * hold_if_quick, which measures from the stamp in time.
 */
#include "core/scenes_manager.h"

#include <memory>
#include <vector>

#include "core/sys.h"
#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

// "loader" trace lines: the director held for a level scene, and let go again.
void trace_director(std::string_view event, const std::string& scene) {
    engine::Trace::record("loader",
                          engine::JsonObject().field("event", event).field("name", scene));
}

}  // namespace

void ScenesManager::LoadScenes(const std::string& scene_name) {
    if (!scene_name.empty()) {
        if (sys* game = sys::instance()) {
            game->m_pause = true;
        }
        trace_director("hold", scene_name);
        start_routine(load_scene(scene_name));
    }
    // Stamped for the empty name as well, although no load starts then.
    time = world().clock().real_time_since_startup();
}

void ScenesManager::DestroyScenes() {
    // Listed first, so that destroying a child cannot disturb the walk over the child list.
    std::vector<engine::SceneObject*> children;
    for (engine::Transform* child : transform().children()) {
        children.push_back(&child->object());
    }
    for (engine::SceneObject* child : children) {
        world().destroy(*child);
    }
}

// A name that names no scene must not leave the game frozen behind the wait panel: it is
// reported and the director goes on with its script.
engine::Routine ScenesManager::load_scene(std::string name) {
    std::shared_ptr<const engine::SceneLoad> load = world().load_scene_async(name);
    if (load->failed) {
        engine::DebugLog::write("ScenesManager: no level scene named '" + name + "'");
    } else {
        while (!load->done) {
            co_await engine::next_frame();
        }
        co_await hold_if_quick();
    }
    finish_wait(true);
    trace_director("resume", name);
}

engine::Routine ScenesManager::Load(std::string name) {
    co_await engine::next_frame();
    const std::string path = "Scenes/" + name;
    if (engine::SceneObject* prototype = world().templates().get(path)) {
        engine::SceneObject& scene = world().instantiate(*prototype, &object());
        scene.transform().set_local_position(engine::Vec3::zero());
        scene.transform().set_local_rotation(engine::Quat::identity());
        scene.transform().set_local_scale(engine::Vec3::one());
        scene.set_active(true);
    } else {
        engine::DebugLog::write("ScenesManager: no scene template '" + path + "'");
    }
    // A missing template comes through here too, so the wait panel is still hidden.
    co_await hold_if_quick();
    finish_wait(false);
}

engine::Routine ScenesManager::hold_if_quick() {
    // A load that took 0.4 s waits 0.5 s more and ends at about 0.9 s; one that took 1 s or longer
    // ends at once.
    if (world().clock().real_time_since_startup() - time < kQuickLoadSeconds) {
        co_await engine::wait_seconds(kQuickLoadHold);
    }
}

void ScenesManager::finish_wait(bool resume_director) {
    sys* game = sys::instance();
    if (!game) {
        return;
    }
    if (resume_director) {
        game->m_pause = false;
    }
    game->hide_wait();
}

}  // namespace bulwark
