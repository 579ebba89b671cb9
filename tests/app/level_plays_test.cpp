// One level played over and over in one process, through every way a player leaves it: the
// world must hold what it held on the first play, not what the plays before left behind.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "app/scenario.h"
#include "app/scenario_player.h"
#include "core/sys.h"
#include "engine/base/log.h"
#include "tests/support/headless_run.h"

namespace bulwark::app {
namespace {

constexpr float kFrame = 1.0f / 30.0f;
constexpr int kPlays = 10;

std::size_t count_below(const engine::SceneObject& object) {
    std::size_t n = 1;
    for (const engine::Transform* child : object.transform().children()) {
        n += count_below(child->object());
    }
    return n;
}

class LevelPlays : public ::testing::Test {
protected:
    LevelPlays() {
        GameHost::Config config;
        config.assets_root = testing::source_dir() / "content" / "assets";
        config.seed = 7;
        config.local_time_ms = 1767268800000;
        m_host = std::make_unique<GameHost>(config);
        EXPECT_TRUE(m_host->start());
        run(1.0f);
    }

    void run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) {
            m_host->input().begin_frame();
            m_host->world().step(kFrame);
        }
    }
    void post(const std::string& type, std::vector<std::string> strings = {}) {
        ScenarioPayload payload;
        payload.strings = std::move(strings);
        m_host->post(type, payload);
    }
    void click(const std::string& path) {
        m_host->click("UI Root (2D)/" + path);
        run(0.2f);
    }
    void start_level() {
        post("start_game", {"level1,start", "1"});
        post("play_director", {"level1,start"});
    }
    // Level 1 won as its scenario of the level tests wins it, and back to the main menu. The
    // scenario starts the level unless it has been restarted already.
    void win_level1(bool started) {
        ScenarioParse parsed =
            load_scenario(testing::source_dir() / "tests" / "levels" / "level1_won.scenario");
        ASSERT_FALSE(parsed.error);
        if (started) {
            std::erase_if(parsed.actions, [](const ScenarioAction& a) {
                return a.kind == ScenarioAction::Kind::post;
            });
        }
        ScenarioPlayer player(std::move(parsed.actions), *m_host);
        bool won = false;
        for (int frame = 1; frame < 200 * 60 && !won; ++frame) {
            m_host->input().begin_frame();
            player.before_frame(frame / 60.0);
            m_host->world().step(1.0f / 60.0f);
            const engine::SceneObject* page =
                m_host->world().find_path("UI Root (2D)/GameEndUI/winning");
            won = page && page->active_in_hierarchy();
        }
        ASSERT_TRUE(won);
        run(0.5f);
        click("GameEndUI/winning/main");
        run(1.0f);
    }
    // A defeat revived by an ad, then a second defeat that shows the end page.
    void defeat_twice() {
        post("add_live");
        defeat_twice_on_the_lives_left();
    }
    // The same without filling the lives first: each Restart from it spends one of them.
    void defeat_twice_on_the_lives_left() {
        post("game_over");
        run(0.2f);
        click("game_over/agen/ads");
        run(4.0f);
        post("game_over");
        run(0.2f);
    }
    bool shown(const std::string& path) const {
        const engine::SceneObject* panel = m_host->world().find_path("UI Root (2D)/" + path);
        return panel && panel->active_in_hierarchy();
    }
    std::size_t objects() const {
        std::size_t n = 0;
        for (const engine::SceneObject* root : m_host->world().roots()) {
            n += count_below(*root);
        }
        return n;
    }

    // Plays the level kPlays times, leaving each play by `leave`, which returns whether the
    // next play has been started by it; the counts are taken at the same point of each play.
    std::vector<std::size_t> play(const std::function<bool()>& leave) {
        std::vector<std::size_t> counts;
        bool started = false;
        for (int i = 0; i < kPlays; ++i) {
            if (!started) {
                start_level();
            }
            run(8.0f);
            EXPECT_EQ(m_host->world().scene_name(), "level") << "play " << i;
            counts.push_back(objects());
            started = leave();
            run(1.0f);
        }
        return counts;
    }

    // A missing asset or a script error means the plays did not go as a player's would.
    engine::LogCapture m_log;
    std::unique_ptr<GameHost> m_host;

    void TearDown() override {
        for (const std::string& line : m_log.lines()) {
            EXPECT_EQ(line.find("missing"), std::string::npos) << line;
            EXPECT_EQ(line.find("错误"), std::string::npos) << line;
        }
    }
};

std::string listed(const std::vector<std::size_t>& counts) {
    std::string text;
    for (std::size_t n : counts) {
        text += std::to_string(n) + " ";
    }
    return text;
}

// From the second play on, every play holds what the second held. The first play is started
// from the menu of a fresh run and can stand at another moment of its fight when it is counted
// (a muzzle flash or a damage number more or less) and makes what is made on first use; a leak
// grows the count play after play.
void expect_flat(const std::vector<std::size_t>& counts) {
    ASSERT_EQ(counts.size(), static_cast<std::size_t>(kPlays));
    const std::vector<std::size_t> later(counts.begin() + 1, counts.end());
    const std::vector<std::size_t> second_play(later.size(), later.front());
    EXPECT_EQ(later, second_play) << "objects at the same point of each play: " << listed(counts);
}

TEST_F(LevelPlays, ThePausePanelsMainMenu) {
    expect_flat(play([&] {
        post("game_pause");
        run(0.2f);
        click("game_pause/main");
        return false;
    }));
}

TEST_F(LevelPlays, ADefeatBackToTheMenu) {
    expect_flat(play([&] {
        defeat_twice();
        click("game_over/fail/main");
        return false;
    }));
}

TEST_F(LevelPlays, ARestartFromTheDefeatPanel) {
    expect_flat(play([&] {
        defeat_twice();
        click("game_over/fail/Restart");
        return true;
    }));
}

TEST_F(LevelPlays, AWinBackToTheMenu) {
    expect_flat(play([&] {
        post("game_win");
        run(0.2f);
        click("GameEndUI/winning/main");
        return false;
    }));
}

// Restarts of a level and then a win must leave the next level as one win alone leaves it.
TEST_F(LevelPlays, RestartsThenAWinLeaveTheNextLevelWhole) {
    auto next_level = [&] {
        post("start_game", {"level2,start", "2"});
        post("play_director", {"level2,start"});
        run(8.0f);
        return objects();
    };
    win_level1(false);
    const std::size_t after_a_win = next_level();
    start_level();
    for (int i = 0; i < 8; ++i) {
        run(8.0f);
        defeat_twice();
        click("game_over/fail/Restart");
    }
    win_level1(true);
    EXPECT_EQ(next_level(), after_a_win);
}

// Seven restarts on the lives a new game has: once they are spent the defeat panel refuses a
// Restart and stays up, the game standing still behind it. A win then and the win page's way
// back to the menu must leave the next level as a single win does, with the defeat gone.
TEST_F(LevelPlays, RestartsPastTheLastLifeThenAWinLeaveTheNextLevelWhole) {
    auto win_and_next_level = [&] {
        post("game_win");
        run(0.2f);
        click("GameEndUI/winning/main");
        post("start_game", {"level2,start", "2"});
        post("play_director", {"level2,start"});
        run(8.0f);
        return objects();
    };
    start_level();
    run(8.0f);
    const std::size_t after_a_win = win_and_next_level();
    post("game_pause");
    run(0.2f);
    click("game_pause/main");
    start_level();
    for (int i = 0; i < 7; ++i) {
        run(2.0f);
        defeat_twice_on_the_lives_left();
        click("game_over/fail/Restart");
    }
    ASSERT_EQ(sys::instance()->m_LivesManager->lives(), 0);
    ASSERT_TRUE(shown("game_over/fail"));
    EXPECT_EQ(win_and_next_level(), after_a_win);
    EXPECT_FALSE(shown("game_over"));
}

}  // namespace
}  // namespace bulwark::app
