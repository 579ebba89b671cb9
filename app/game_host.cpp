#include "app/game_host.h"

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "content/battle/world_calls.h"
#include "content/scenes/scene_list.h"
#include "content/start_scene.h"
#include "core/config.h"
#include "core/message_center.h"
#include "engine/base/log.h"
#include "engine/canvas/canvas.h"
#include "engine/ui/ui_event_system.h"

namespace bulwark::app {

namespace {
// Where the assets lie relative to the executable's folder (set by the build from the
// install layout).
constexpr const char* kAssetsFromExecutable = BULWARK_ASSETS_FROM_EXECUTABLE;
// The first asset the start scene reads; a folder without it is not the game's.
constexpr const char* kStartAsset = "config/config.xml";
}  // namespace

std::filesystem::path GameHost::default_assets_root() {
    std::error_code ec;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        executable = std::filesystem::current_path(ec) / "bulwark";
    }
    return (executable.parent_path() / kAssetsFromExecutable).lexically_normal();
}

std::optional<std::string> GameHost::assets_problem(const std::filesystem::path& root) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(root, ec);
    if (!std::filesystem::exists(status)) {
        return "there is no assets folder at " + root.string();
    }
    if (!std::filesystem::is_directory(status)) {
        return root.string() + " is not a folder, so it holds no assets";
    }
    std::filesystem::directory_iterator listing(root, ec);
    if (ec) {
        return "the assets folder " + root.string() + " cannot be read: " + ec.message();
    }
    const std::filesystem::path start = root / kStartAsset;
    std::ifstream in(start, std::ios::binary);
    if (!in) {
        return "the assets folder " + root.string() + " has no readable " + kStartAsset +
               ", so it is not the game's";
    }
    // Every level and the character read the configuration: the game does not start without it.
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (std::optional<std::string> fault = config::configuration_fault(text)) {
        return "the assets folder " + root.string() + " holds a damaged configuration: " + *fault;
    }
    return std::nullopt;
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
      m_audio(m_assets),
      m_ads(m_device, config.ads),
      m_statistics(m_device, config.save_dir),
      m_analytics(config.save_dir),
      m_world(std::make_unique<engine::World>(config.seed)),
      m_render(std::make_unique<engine::RenderSystem>(*m_world)),
      m_animation(std::make_unique<engine::AnimationSystem>(*m_world)) {
    if (config.local_time_ms) {
        m_world->clock().local_clock().set_now_ms(*config.local_time_ms);
    }
    m_world->provide<engine::Assets>(&m_assets);
    m_world->provide<engine::PrefStore>(m_prefs.get());
    m_world->provide<engine::Device>(&m_device);
    m_world->provide<engine::Input>(&m_input);
    m_world->provide<engine::ScreenDamageOverlay>(&m_screen_damage);
    m_world->provide<engine::PhysicsWorld>(&m_physics);
    m_world->add_system(m_physics);
    m_world->provide<engine::Physics2DWorld>(&m_physics2d);
    m_world->add_system(m_physics2d);
    m_world->provide<engine::UiWorldPicker>(&m_picker);
    m_audio.attach(*m_world);
    m_ads.attach(*m_world);
    m_world->provide<engine::StatisticsService>(&m_statistics);
    m_world->provide<engine::AnalyticsService>(&m_analytics);
    m_render->screen().width = m_device.screen_width();
    m_render->screen().height = m_device.screen_height();
    content::install_world_calls(*m_world);
    content::register_game_scenes(*m_world);
}

GameHost::~GameHost() {
    m_world->clear();
    m_animation.reset();
    m_render.reset();
    m_world->remove_system(m_physics);
    m_world->remove_system(m_physics2d);
    m_world->remove_system(m_ads);
    m_world.reset();
}

bool GameHost::start() {
    return m_world->load_scene(content::kStartScene);
}

void GameHost::post(const std::string& type, const ScenarioPayload& payload) {
    message_ptr message = make_message(type);
    message->m_ints = payload.ints;
    message->m_floats = payload.floats;
    message->m_string = payload.strings;
    message->m_bools = payload.bools;
    cmessage_center::post(std::move(message));
}

namespace {

// The path's name that starts at `from`, and where the name after it starts (npos at the end).
std::string_view name_at(std::string_view path, std::size_t from, std::size_t& next) {
    const std::size_t slash = path.find('/', from);
    next = slash == std::string_view::npos ? slash : slash + 1;
    return path.substr(from, slash - from);
}

// The first active object down the path's names from `from` on, trying every child of each
// name: a pool's copies share one name, and so may the pools of different kinds.
engine::SceneObject* first_active(engine::SceneObject& object, std::string_view path,
                                  std::size_t from) {
    if (from == std::string_view::npos) {
        return object.active_in_hierarchy() ? &object : nullptr;
    }
    std::size_t next = 0;
    const std::string_view name = name_at(path, from, next);
    for (engine::Transform* child : object.transform().children()) {
        if (child->object().name() != name) {
            continue;
        }
        if (engine::SceneObject* found = first_active(child->object(), path, next)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

// The object at the path a player could press: among objects of the same name on the way,
// the first whose object at the path is active. The path is walked in place, as clicks come
// in play.
engine::SceneObject* GameHost::find_active(const std::string& path) const {
    std::size_t next = 0;
    const std::string_view root_name = name_at(path, 0, next);
    for (engine::SceneObject* root : m_world->roots()) {
        if (root->name() != root_name) {
            continue;
        }
        if (engine::SceneObject* found = first_active(*root, path, next)) {
            return found;
        }
    }
    return nullptr;
}

void GameHost::click(const std::string& path) {
    engine::SceneObject* target = find_active(path);
    if (!target) {
        engine::DebugLog::write("scenario: no active object at " + echoed(path));
        return;
    }
    if (auto* button = target->get_component<engine::CanvasButton>()) {
        button->click();
        return;
    }
    auto* events = m_world->find_service<engine::UiEventSystem>();
    if (!events) {
        engine::DebugLog::write("scenario: no UI event system to click " + echoed(path));
        return;
    }
    events->click(*target);
}

engine::SceneObject* GameHost::PhysicsPicker::pick(const engine::Ray& ray) {
    auto hit = m_physics.raycast(ray.origin, ray.direction);
    return hit ? hit->object : nullptr;
}

}  // namespace bulwark::app
