// A mutation fuzzer for what the game reads from files: scenario lines, the configuration and
// language tables, and level scripts played in the real game. Built with the rest of the tree,
// so under the sanitizer build every memory error or undefined behaviour it reaches aborts the
// run; the input that did it is written out first.
//
//   bulwark_fuzz [--seconds S] [--seed N] [--out DIR] TARGET...   (TARGET: scenario, xml,
//                                                                  level, or all)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "app/scenario.h"
#include "core/config.h"
#include "engine/base/log.h"
#include "engine/res/xml.h"
#include "engine/scene/world.h"
#include "tests/fuzz/mutator.h"
#include "tests/support/temp_dir.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace bulwark::fuzz {
namespace {

namespace fs = std::filesystem;

// The environment variable takes precedence over the path compiled in, so the program can still
// find its seeds after the source tree has moved.
fs::path source_dir() {
    const char* dir = std::getenv("BULWARK_SOURCE_DIR");
    return dir ? fs::path(dir) : fs::path(BULWARK_FUZZ_SOURCE_DIR);
}

// Binary mode keeps every byte as stored. A file that can't be opened gives an empty string.
std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns the contents of the matching files, not their names. The extension includes its dot, and
// an empty prefix matches every name. The directory order is unspecified, so the same --seed may
// pick other seeds on another machine. A missing directory throws.
std::vector<std::string> files_with(const fs::path& dir, const std::string& extension,
                                    const std::string& prefix = "") {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && entry.path().extension() == extension &&
            name.starts_with(prefix)) {
            found.push_back(read_file(entry.path()));
        }
    }
    return found;
}

// The input under test, written out by the sanitizer's death callback.
std::string g_input;
// These are globals because the death callback takes no arguments. Both must be set before the run
// they describe.
fs::path g_crash_file;

#if defined(__SANITIZE_ADDRESS__)
void write_crash_input() {
    std::ofstream(g_crash_file, std::ios::binary) << g_input;
    std::fprintf(stderr, "bulwark_fuzz: the failing input is in %s\n", g_crash_file.c_str());
}
#endif

// The result is dropped: a rejected text is as good an outcome as a parsed one, and only a fault
// counts.
void fuzz_scenario(const std::string& text) {
    app::parse_scenario(text, "fuzz.scenario");
}

// The configuration and language tables as the game loads them, then read as the game reads.
void fuzz_xml(const std::string& text) {
    std::string error;
    engine::XmlDocument::parse(text, &error);
    // A new world for each text keeps state from one mutant out of the next.
    engine::World world(1);
    engine::SceneObject& holder = world.create_object("config");
    auto& tables = holder.add_component<config>();
    tables.m_xml_data = text;
    // The same text serves as both tables, so each loader also meets documents meant for the
    // other.
    tables.m_xml_language = text;
    tables.load_xml();
    tables.load_language();
    // The lookups run whatever the loads made of the text, so absent sections and keys are
    // exercised too.
    for (const char* section : {"rect_fort", "level_num", "enemy_type", "exp"}) {
        tables.get_config_value(section, "x");
    }
    tables.get_language(2006);
    world.clear();
}

// A level script played in the real game: the mutant stands in for level 1.
class LevelRunner {
public:
    // The assets are copied once into a temporary directory, so overwriting the level script
    // leaves the source tree untouched and later runs skip the copying.
    LevelRunner() {
        fs::copy(source_dir() / "content" / "assets", m_assets.path(), fs::copy_options::recursive);
    }

    void operator()(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the whole script is on disk
        // before the host starts.
        std::ofstream(m_assets.path() / "config" / "level1.xml", std::ios::binary) << text;
        app::GameHost::Config config;
        config.assets_root = m_assets.path();
        // The random seed and the local time are fixed, so they don't vary between two plays of
        // the same script.
        config.seed = 3;
        config.local_time_ms = 1767268800000;
        app::GameHost host(config);
        // A mutant that keeps the game from starting simply ends the run; it is not counted as a
        // failure.
        if (!host.start()) {
            return;
        }
        app::ScenarioPayload start;
        start.strings = {"level1,start", "1"};
        host.post("start_game", start);
        app::ScenarioPayload play;
        play.strings = {"level1,start"};
        host.post("play_director", play);
        // 100 frames of 1/20 s play five seconds of game time for each mutant.
        constexpr float kFrame = 1.0f / 20.0f;
        for (int frame = 0; frame < 100; ++frame) {
            host.input().begin_frame();
            host.world().step(kFrame);
        }
    }

private:
    bulwark::testing::TempDir m_assets;
};

// The run function reports nothing back; a fault shows itself by ending the process.
struct Target {
    std::vector<std::string> seeds;
    std::function<void(const std::string&)> run;
};

// Maps each name to a factory, so seed files are read and assets copied only for the targets that
// are run. The factories capture the path by value because they outlive this function.
std::map<std::string, std::function<Target()>> targets() {
    const fs::path root = source_dir();
    return {
        {"scenario",
         [root] {
             std::vector<std::string> seeds = files_with(root / "tests", ".scenario");
             // This handwritten seed puts several kinds of command into one text, and it keeps the
             // target from being without seeds.
             seeds.push_back(
                 "at 0.5 post play_director s:\"level1,start\" i:3 f:0.5 b:true\n"
                 "at 2.0 click \"UI Root (2D)/login/start\"\n"
                 "at 3.0 touch 400 300 to 420 200 over 0.5\n"
                 "at 4.0 key escape\nat 5.0 timescale 0\n");
             return Target{seeds, fuzz_scenario};
         }},
        {"xml",
         [root] {
             return Target{files_with(root / "content" / "assets" / "config", ".xml"), fuzz_xml};
         }},
        {"level",
         [root] {
             // The runner is shared because std::function copies its callable; every copy then
             // uses the same asset directory.
             auto runner = std::make_shared<LevelRunner>();
             std::vector<std::string> seeds =
                 files_with(root / "content" / "assets" / "config", ".xml", "level");
             return Target{seeds, [runner](const std::string& text) { (*runner)(text); }};
         }},
    };
}

// Returns 0 when every target used up its time, 1 when a target has no seeds and 2 for an unknown
// name.
int run(int argc, char** argv) {
    double seconds = 5.0;
    std::uint32_t seed = std::random_device()();
    fs::path out = fs::current_path();
    std::vector<std::string> chosen;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last without its value falls through to the target names and ends as an
        // unknown target.
        if (arg == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (arg == "--seed" && i + 1 < argc) {
            seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            chosen.push_back(arg);
        }
    }
    auto all = targets();
    // "all" is understood only on its own; beside other names it is looked up like any target and
    // not found.
    if (chosen.empty() || (chosen.size() == 1 && chosen[0] == "all")) {
        chosen = {"scenario", "xml", "level"};
    }
    engine::DebugLog::set_stderr_enabled(false);
#if defined(__SANITIZE_ADDRESS__)
    // Installed before the first run. It reads the globals at the moment of death, so it needs no
    // update between runs.
    __sanitizer_set_death_callback(write_crash_input);
#endif
    // Each target gets its share of the time.
    const double share = seconds / static_cast<double>(chosen.size());
    for (const std::string& name : chosen) {
        auto found = all.find(name);
        if (found == all.end()) {
            std::fprintf(stderr, "bulwark_fuzz: unknown target %s\n", name.c_str());
            return 2;
        }
        Target target = found->second();
        // The mutator picks from this list without checking it, so an empty one must stop here.
        if (target.seeds.empty()) {
            std::fprintf(stderr, "bulwark_fuzz: no seeds for %s\n", name.c_str());
            return 1;
        }
        g_crash_file = out / ("fuzz-crash-" + name);
        // Each target starts a new mutator from the same seed, so its mutants don't depend on
        // which targets ran before it.
        Mutator mutator(seed);
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(share);
        long runs = 0;
        // Every seed runs once unchanged, even past the deadline, so a fault in an unmodified file
        // shows up first.
        for (const std::string& original : target.seeds) {
            g_input = original;
            target.run(g_input);
            ++runs;
        }
        while (std::chrono::steady_clock::now() < end) {
            // Mutants are made from the original seeds, not from earlier mutants, so damage
            // doesn't pile up. The clock is read only between runs, so a slow input can overrun
            // the share.
            g_input = mutator.mutate(target.seeds);
            target.run(g_input);
            ++runs;
        }
        std::printf("bulwark_fuzz: %s: %ld runs, seed %u, no fault\n", name.c_str(), runs, seed);
    }
    return 0;
}

}  // namespace
}  // namespace bulwark::fuzz

int main(int argc, char** argv) {
    return bulwark::fuzz::run(argc, argv);
}
