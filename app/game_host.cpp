#include "app/game_host.h"

#include "engine/base/log.h"

namespace bulwark::app {

std::filesystem::path GameHost::default_assets_root() {
    return BULWARK_DEFAULT_ASSETS;
}

namespace {
std::unique_ptr<engine::PrefStore> open_store(const std::optional<std::filesystem::path>& dir) {
    return dir ? engine::PrefStore::open(*dir / engine::kPrefsFileName)
               : engine::PrefStore::in_memory();
}
}  // namespace

GameHost::GameHost(const Config& config)
    : m_assets(config.assets_root),
      m_prefs(open_store(config.save_dir)),
      m_device(config.save_dir),
      m_world(std::make_unique<engine::World>(config.seed)) {
    if (config.local_time_ms) {
        m_world->clock().local_clock().set_now_ms(*config.local_time_ms);
    }
    m_world->provide<engine::Assets>(&m_assets);
    m_world->provide<engine::PrefStore>(m_prefs.get());
    m_world->provide<engine::Device>(&m_device);
    m_world->provide<engine::Input>(&m_input);
}

GameHost::~GameHost() {
    m_world.reset();
}

bool GameHost::start() {
    return m_world->load_scene(start_scene);
}

void GameHost::post(const std::string& type, const ScenarioPayload&) {
    engine::DebugLog::write("scenario: no message bus to post " + type);
}

void GameHost::click(const std::string& path) {
    if (!m_world->find_path(path)) {
        engine::DebugLog::write("scenario: no object at " + path);
    }
}

}  // namespace bulwark::app
