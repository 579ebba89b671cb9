#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/scenario.h"
#include "engine/anim/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/physics2d/physics2d_world.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/render_system.h"
#include "engine/res/assets.h"
#include "engine/scene/world.h"
#include "engine/services/ads.h"
#include "engine/services/device.h"
#include "engine/services/screen_damage.h"
#include "engine/services/statistics.h"
#include "engine/ui/ui_pointer.h"

namespace bulwark::app {

// The game as the windowed player and the headless runner both run it: the world with the
// services the engine provides to game code, and the game's content registered on it.
class GameHost {
public:
    struct Config {
        std::filesystem::path assets_root;
        // None: the store lives in memory (tests).
        std::optional<std::filesystem::path> save_dir;
        std::uint32_t seed = 0;
        // The local clock's start, in local milliseconds since 1970; none keeps the system's.
        std::optional<std::int64_t> local_time_ms;
        // How the stand-in ad network ends every ad.
        engine::AdOutcome ads = engine::AdOutcome::finish;
    };

    // The assets beside the executable: <its folder>/../share/bulwark/assets in the usual
    // layout, where `cmake --install` puts them and where the build tree links them.
    static std::filesystem::path default_assets_root();
    // Why the game cannot read its assets from the folder (missing, not a folder, unreadable,
    // or without a configuration it can start from: none, or one that is not XML); none when
    // it can.
    static std::optional<std::string> assets_problem(const std::filesystem::path& root);

    explicit GameHost(const Config& config);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Loads the start scene; false when it cannot be built.
    bool start();

    engine::World& world() { return *m_world; }
    engine::Input& input() { return m_input; }
    engine::Device& device() { return m_device; }
    engine::PrefStore& prefs() { return *m_prefs; }
    engine::Assets& assets() { return m_assets; }
    engine::PhysicsWorld& physics() { return m_physics; }
    engine::Physics2DWorld& physics2d() { return m_physics2d; }
    engine::RenderSystem& render() { return *m_render; }
    // No audio device is opened here: the windowed player opens one, headless runs stay silent.
    engine::AudioSystem& audio() { return m_audio; }
    // The windowed player draws the video on screen while one is showing.
    engine::StandInAdNetwork& ads() { return m_ads; }

    // Scenario actions that reach into the game.
    void post(const std::string& type, const ScenarioPayload& payload);
    // A canvas button is clicked directly; anything else through the UI's event system.
    void click(const std::string& path);

private:
    engine::SceneObject* find_active(const std::string& path) const;

    // World objects under the pointer, for the UI's events: the nearest hit of a ray cast.
    class PhysicsPicker : public engine::UiWorldPicker {
    public:
        explicit PhysicsPicker(engine::PhysicsWorld& physics) : m_physics(physics) {}
        engine::SceneObject* pick(const engine::Ray& ray) override;

    private:
        engine::PhysicsWorld& m_physics;
    };

    // The plain services outlive the world, whose teardown still runs game hooks; the systems
    // that hold on to the world go after its objects and before the world itself.
    engine::Assets m_assets;
    std::unique_ptr<engine::PrefStore> m_prefs;
    engine::Device m_device;
    engine::Input m_input;
    engine::ScreenDamageOverlay m_screen_damage;
    engine::PhysicsWorld m_physics;
    engine::Physics2DWorld m_physics2d;
    PhysicsPicker m_picker{m_physics};
    engine::AudioSystem m_audio;
    engine::StandInAdNetwork m_ads;
    engine::StandInStatistics m_statistics;
    engine::StandInAnalytics m_analytics;
    std::unique_ptr<engine::World> m_world;
    std::unique_ptr<engine::RenderSystem> m_render;
    std::unique_ptr<engine::AnimationSystem> m_animation;
};

}  // namespace bulwark::app
