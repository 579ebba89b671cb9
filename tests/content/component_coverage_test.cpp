// Every kind of component the game's code defines is carried by some shipped scene, panel or
// template, so that each behaviour is met in play and not only in its unit tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/game_host.h"
#include "app/options.h"
#include "app/scenario.h"
#include "app/scenario_player.h"
#include "content/scenes/scene_list.h"
#include "engine/base/log.h"

namespace bulwark {
namespace {

std::filesystem::path source_dir() {
    const char* source = std::getenv("BULWARK_SOURCE_DIR");
    return source ? source : ".";
}

// The game's libraries: its code and its content (the engine's own components are not the
// game's, and the tests', benchmarks' and tools' are not shipped).
constexpr const char* kGameFolders[] = {"core",         "battle",  "screens",
                                        "joint_chains", "samples", "content"};

struct Declarations {
    // Kind name -> the file that declares it.
    std::map<std::string, std::string> kinds;
    // Class name -> the class it derives from.
    std::map<std::string, std::string> bases;
};

Declarations declarations() {
    Declarations found;
    const std::regex kind(R"(BULWARK_COMPONENT\((\w+)\))");
    const std::regex derived(R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+(?:\w+::)*(\w+))");
    for (const char* folder : kGameFolders) {
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(source_dir() / folder)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".h" && extension != ".cpp") {
                continue;
            }
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string code = text.str();
            const std::string file = std::filesystem::relative(entry.path(), source_dir());
            for (std::sregex_iterator it(code.begin(), code.end(), kind), end; it != end; ++it) {
                found.kinds.emplace((*it)[1].str(), file);
            }
            for (std::sregex_iterator it(code.begin(), code.end(), derived), end; it != end; ++it) {
                found.bases.emplace((*it)[1].str(), (*it)[2].str());
            }
        }
    }
    return found;
}

// A kind whose behaviour runs through a kind derived from it counts as carried.
std::set<std::string> with_bases(std::set<std::string> carried,
                                 const std::map<std::string, std::string>& bases) {
    for (std::string kind : std::set<std::string>(carried)) {
        for (auto it = bases.find(kind); it != bases.end(); it = bases.find(kind)) {
            kind = it->second;
            carried.insert(kind);
        }
    }
    return carried;
}

void collect(const engine::SceneObject& object, std::set<std::string>& carried) {
    for (const auto& component : object.components()) {
        carried.insert(component->type_name());
    }
    for (const engine::Transform* child : object.transform().children()) {
        collect(child->object(), carried);
    }
}

app::GameHost::Config game_config() {
    app::GameHost::Config config;
    config.assets_root = source_dir() / "content/assets";
    config.local_time_ms = app::parse_local_time("2026-01-01T12:00:00");
    return config;
}

void collect(const engine::World& world, std::set<std::string>& carried) {
    for (const engine::SceneObject* root : world.roots()) {
        collect(*root, carried);
    }
}

void run(app::GameHost& host, int frames, std::set<std::string>& carried) {
    for (int frame = 0; frame < frames; ++frame) {
        host.input().begin_frame();
        host.world().step(1.0f / 60.0f);
        if (frame % 60 == 0) {
            collect(host.world(), carried);
        }
    }
    collect(host.world(), carried);
}

// What each shipped scene (with the start scene's panels, kept under it) and each template
// registered by then carries, as it loads and over its first seconds, and what the levels of the
// game carry while they are played (the first with a fence placed, the second with its stream).
std::set<std::string> carried_kinds() {
    std::set<std::string> carried;
    for (const char* scene : content::kGameScenes) {
        app::GameHost host(game_config());
        EXPECT_TRUE(host.start());
        EXPECT_TRUE(content::open_scene(host.world(), scene)) << scene;
        collect(host.world(), carried);
        run(host, 180, carried);
        for (const std::string& name : host.world().templates().names()) {
            if (const engine::SceneObject* prototype = host.world().templates().get(name)) {
                collect(*prototype, carried);
            }
        }
    }
    // The first level with a fence bought and placed, played on for a minute; one game runs at
    // a time.
    {
        app::GameHost host(game_config());
        EXPECT_TRUE(host.start());
        app::ScenarioParse placing =
            app::load_scenario((source_dir() / "tests/app/view/placement.scenario").string());
        EXPECT_FALSE(placing.error);
        app::ScenarioPlayer player(std::move(placing.actions), host);
        for (int frame = 1; frame <= 60 * 70; ++frame) {
            host.input().begin_frame();
            player.before_frame(static_cast<double>(frame) / 60.0);
            host.world().step(1.0f / 60.0f);
            if (frame % 60 == 0) {
                collect(host.world(), carried);
            }
        }
    }
    // A level whose field a stream crosses, for its first seconds.
    app::GameHost wet(game_config());
    EXPECT_TRUE(wet.start());
    run(wet, 60, carried);
    app::ScenarioPayload level;
    level.strings = {"level2,start", "2"};
    wet.post("start_game", level);
    level.strings = {"level2,start"};
    wet.post("play_director", level);
    run(wet, 300, carried);
    return carried;
}

// Kinds that no shipped content carries, each with its reason: editor marks, and pieces that
// the game's own code would make or start but never does.
const std::map<std::string, std::string> kExempt = {
    {"QuiverEditer", "marks an object for the development editor; no fields, no behaviour"},
    {"QuiverEditer_j", "the second registration of the editor mark"},
    {"HUDFort", "made only for a unit whose object is named \"fort\", and no unit is"},
    {"SourceVolume", "made only by sys::add_value_anim, which nothing in the game calls"},
    {"ItemDrop", "the interface drop animation, which nothing in the game starts"},
    {"FlyToTheTarget", "the flight that follows ItemDrop, which nothing in the game starts"},
    {"select_line",
     "the twin of the gaze pointer vr; the gaze room points with vr, and both "
     "on one view would press every panel twice"},
    {"unit_collider",
     "marks an extra collider of a unit; the shipped units hit and are hit "
     "through their own colliders"},
};

TEST(ComponentCoverage, EveryKindTheGameDefinesIsCarriedByShippedContent) {
    engine::LogCapture quiet;
    const Declarations found = declarations();
    const std::map<std::string, std::string>& kinds = found.kinds;
    ASSERT_GT(kinds.size(), 100u) << "the sources were not found under " << source_dir();
    const std::set<std::string> carried = with_bases(carried_kinds(), found.bases);
    std::string missing;
    for (const auto& [kind, file] : kinds) {
        if (!carried.count(kind) && !kExempt.count(kind)) {
            missing += "\n  " + kind + " (" + file + ")";
        }
    }
    EXPECT_TRUE(missing.empty()) << "carried by no shipped scene, panel or template:" << missing;
    // The exceptions name kinds that exist, and none that content carries after all.
    for (const auto& [kind, reason] : kExempt) {
        EXPECT_TRUE(kinds.count(kind)) << kind;
        EXPECT_FALSE(carried.count(kind)) << kind << " is carried now: " << reason;
    }
}

}  // namespace
}  // namespace bulwark
