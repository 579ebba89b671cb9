/*
 * Copies the assets to a scratch folder, starts the game host on the copy and steps its world
 * frame by frame. A watcher component on the message bus notes deliveries and the end of a level,
 * and the query methods read its fields.
 */
#include "bench/game_runner.h"

#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "core/message_center.h"
#include "core/message_types.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/world.h"

namespace bench {

// Counts the bus's deliveries and notices the end of a level.
class GameRunner::Watcher : public engine::Component, public bulwark::IMessage {
    BULWARK_COMPONENT(Watcher)
public:
    std::size_t delivered = 0;
    bool over = false;
    bool won = false;

    // The end stays noted until start_level clears it, while the delivery count runs on across
    // levels.
    void message(const bulwark::s_message& message) override {
        ++delivered;
        if (message.m_type == bulwark::msg::game_win || message.m_type == bulwark::msg::game_over) {
            over = true;
            won = message.m_type == bulwark::msg::game_win;
        }
    }
};

namespace {

// The process id keeps programs running side by side apart. Leftovers are removed first, because
// the copy fails on files that already exist. Runners in one process would share the folder, so
// only one may live at a time.
std::filesystem::path scratch_copy_of_assets(const std::filesystem::path& assets) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("bulwark-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::copy(assets.empty() ? bulwark::app::GameHost::default_assets_root() : assets,
                          root, std::filesystem::copy_options::recursive);
    return root;
}

}  // namespace

GameRunner::GameRunner(const std::string& extra_name, const std::string& extra_script,
                       const std::filesystem::path& assets)
    : m_root(scratch_copy_of_assets(assets)) {
    if (!extra_name.empty()) {
        // The temporary stream closes at the end of the statement, so the script is complete
        // before the host starts.
        std::ofstream(m_root / "config" / (extra_name + ".xml")) << extra_script;
    }
    bulwark::app::GameHost::Config config;
    config.assets_root = m_root;
    config.seed = 1;
    // A fresh save folder, made as a headless run makes it: without one the preferences stay in
    // memory and the statistics write no events, which a played level does.
    config.save_dir = engine::resolve_save_dir(m_root / "save");
    config.local_time_ms = 1767268800000;  // 2026-01-01T12:00:00, as headless runs
    m_host = std::make_unique<bulwark::app::GameHost>(config);
    if (!m_host->start()) {
        throw std::runtime_error("the start scene could not be loaded");
    }
    frame();
    engine::SceneObject& watcher = world().create_object("bench watcher");
    // m_watcher is a raw pointer used for the runner's whole life, so its object has to survive
    // scene loads.
    world().keep_across_loads(watcher);
    m_watcher = &watcher.add_component<Watcher>();
    if (bulwark::cmessage_center* bus = bulwark::cmessage_center::instance()) {
        bus->add_handle(m_watcher);
    }
}

GameRunner::~GameRunner() {
    // The watcher leaves the bus while the host still keeps its world alive; the folder goes last,
    // once the host is gone.
    if (bulwark::cmessage_center* bus = bulwark::cmessage_center::instance()) {
        bus->remove_handle(m_watcher);
    }
    m_host.reset();
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

void GameRunner::start_level(const std::string& reference) {
    // Cleared before posting, so that the end of an earlier level is not taken for this one's.
    m_watcher->over = false;
    m_watcher->won = false;
    auto start = bulwark::make_message(bulwark::msg::start_game);
    start->m_string = {reference, "1"};
    bulwark::cmessage_center::post(start);
    auto play = bulwark::make_message(bulwark::msg::play_director);
    play->m_string = {reference};
    bulwark::cmessage_center::post(play);
}

void GameRunner::frame(float dt) {
    // Input opens its frame before the world steps, so the step sees this frame's input state.
    m_host->input().begin_frame();
    world().step(dt);
}

bool GameRunner::level_over() const {
    return m_watcher->over;
}

bool GameRunner::level_won() const {
    return m_watcher->won;
}

std::size_t GameRunner::messages() const {
    return m_watcher->delivered;
}

}  // namespace bench
