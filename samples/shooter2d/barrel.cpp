/*
 * Plays out an explosion as a routine that update() starts once durability is used up. The routine
 * damages and pushes nearby objects, spawns the effect, plays the sound and hides the barrel, then
 * destroys it after a wait.
 */
#include "samples/shooter2d/barrel.h"

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace bulwark::shooter2d {

void Barrel::visit_refs(engine::RefVisitor& v) {
    Component::visit_refs(v);
    v(explosion);
    v(audio);
}

void Barrel::on_start() {
    if (engine::AudioSource* source = audio.get()) {
        source->set_volume(stored_volume(world()));
    }
}

void Barrel::update() {
    if (durability <= 0) {
        start_routine(Explode());
    }
}

engine::Routine Barrel::Explode() {
    // Lifts durability above zero so that update() doesn't start a second explosion on the next
    // frame.
    durability = 1000;
    engine::DebugLog::info("Barrel: " + object().name() + " explodes");
    const engine::Vec2 centre = xy(transform().position());
    // Targets are gathered first and held as refs, since damage to one may remove another; each is
    // checked again before use.
    std::vector<engine::Ref<engine::SceneObject>> near;
    for (engine::SceneObject* o : world().find_all_with_tag("Alive")) {
        if ((xy(o->transform().position()) - centre).magnitude() <= explosionRadius) {
            near.emplace_back(o);
        }
    }
    for (auto& ref : near) {
        engine::SceneObject* o = ref.get();
        if (!o) {
            continue;
        }
        const engine::Vec2 away = xy(o->transform().position()) - centre;
        const float distance = away.magnitude();
        send_damaged(*o, damage);
        // Whatever stands on the barrel's own spot has no direction to be pushed in.
        auto* body = o->get_component<engine::Rigidbody2D>();
        if (body && distance > 0.0f) {
            // The push falls with distance: with explosionForce 1000 it is 2000 at distance 10 and
            // 1000 at distance 20.
            body->add_force(away / distance * explosionForce / distance * 20.0f);
        }
    }
    if (engine::SceneObject* effect = explosion.get()) {
        engine::SceneObject& copy = world().instantiate(*effect);
        copy.transform().set_position_and_rotation(transform().position(),
                                                   effect->transform().rotation());
        world().destroy(copy, 0.7f);
    }
    play_once(world(), audio.get(), explosionSound);
    for (auto* sprite : object().get_components_in_children<engine::MeshRenderer>()) {
        // Only the meshes go now. The object has to outlast the wait, because the routine still
        // uses it afterwards.
        sprite->set_enabled(false);
    }
    co_await engine::wait_seconds(2.0f);
    world().destroy(object());
}

}  // namespace bulwark::shooter2d
