/*
 * Attaches the ad and statistics components to two new objects under a given parent, and gives the
 * game state two audio sources, whose addresses it keeps in its own fields.
 */
#include "content/service_bridges.h"

#include "core/init_vistel.h"
#include "core/plexa_ads_ctrl.h"
#include "core/plexa_ads_helper.h"
#include "core/plexa_analytics.h"
#include "core/sys.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/world.h"

namespace bulwark::content {

void add_service_bridges(engine::World& world, engine::SceneObject& parent_or_root) {
    engine::SceneObject& ads = world.create_object("PlexaAds", &parent_or_root);
    ads.add_component<PlexaAdsHelper>();
    ads.add_component<PlexaAdsCtrl>();

    engine::SceneObject& statistics = world.create_object("Vistel", &parent_or_root);
    statistics.add_component<InitVistel>();
    statistics.add_component<PlexaAnalytics>();
}

// The game state must already be a component of an object, since both channels are created as that
// object's children.
void add_sound_channels(sys& game) {
    game.m_play_sound =
        &game.object().create_child("play_sound").add_component<engine::AudioSource>();
    game.m_play_mus = &game.object().create_child("play_mus").add_component<engine::AudioSource>();
}

}  // namespace bulwark::content
