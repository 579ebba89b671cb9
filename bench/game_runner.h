#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game_host.h"

// The real game, headless, for the benchmarks: the shipped assets copied to a scratch folder
// (with any extra level scripts the benchmark writes), the start scene loaded, and levels
// started the way the menu starts them.
namespace bench {

class GameRunner {
public:
    // extra_script: written as config/<name>.xml next to the shipped scripts. assets: the
    // folder copied, the game's own (beside the program) when empty.
    explicit GameRunner(const std::string& extra_name = {}, const std::string& extra_script = {},
                        const std::filesystem::path& assets = {});
    ~GameRunner();
    GameRunner(const GameRunner&) = delete;
    GameRunner& operator=(const GameRunner&) = delete;

    bulwark::app::GameHost& host() { return *m_host; }
    engine::World& world() { return m_host->world(); }

    // Posts the two messages that start a level script reference ("level1,start").
    void start_level(const std::string& reference);
    void frame(float dt = 1.0f / 60.0f);

    // Whether the level has ended (won or lost) since it was started.
    bool level_over() const;
    // Whether it ended in a win.
    bool level_won() const;
    // Bus messages delivered since the runner was made.
    std::size_t messages() const;

private:
    std::filesystem::path m_root;
    std::unique_ptr<bulwark::app::GameHost> m_host;
    class Watcher;
    Watcher* m_watcher = nullptr;
};

}  // namespace bench
