/*
 * Helpers shared by the sample's components: scene changes, damage delivery, aiming, the saved
 * volume and one-shot sounds.
 */
#include "samples/shooter2d/shooter_common.h"

#include <cmath>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace bulwark::shooter2d {

// The index must be 0 to 2, a position in kSceneNames; it is not checked here.
void load_scene(engine::World& world, int index) {
    world.load_scene_async(kSceneNames[index]);
}

void send_damaged(engine::SceneObject& object, int dmg) {
    // Targets are gathered first, so a Damaged call that changes the object's components cannot
    // disturb the loop over them. Each reference is checked again before its call, because an
    // earlier one may have removed or disabled it.
    std::vector<engine::Ref<engine::Component>> targets;
    for (const auto& c : object.components()) {
        if (dynamic_cast<Damageable*>(c.get())) {
            targets.emplace_back(c.get());
        }
    }
    for (auto& ref : targets) {
        if (engine::Component* c = ref.get(); c && c->is_active_and_enabled()) {
            dynamic_cast<Damageable*>(c)->Damaged(dmg);
        }
    }
}

float facing_degrees(engine::Vec2 from, engine::Vec2 to) {
    const engine::Vec2 d = to - from;
    // atan2 measures from the x axis while up is the y axis, hence the 90 degrees less: a target
    // straight above gives 90 - 90 = 0, one to the right 0 - 90 = -90.
    return std::atan2(d.y, d.x) * 57.29578f - 90.0f;
}

engine::Vec2 xy(engine::Vec3 v) {
    return {v.x, v.y};
}

float stored_volume(const engine::World& world) {
    const auto* prefs = world.find_service<engine::PrefStore>();
    return prefs ? prefs->get_float("Volume", 0.0f) : 0.0f;
}

void play_once(engine::World& world, engine::AudioSource* source, std::string_view clip) {
    auto* audio = world.find_service<engine::AudioSystem>();
    if (!source || !audio || clip.empty()) {
        return;
    }
    if (engine::ClipPtr loaded = audio->load_clip(clip)) {
        source->play_one_shot(loaded);
    }
}

}  // namespace bulwark::shooter2d
