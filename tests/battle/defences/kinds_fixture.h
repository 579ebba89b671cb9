#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "battle/create_zombie.h"
#include "battle/units/zombie.h"
#include "engine/base/trace.h"
#include "tests/battle/defences/defence_fixture.h"

namespace bulwark::testing {

// The defence tests of the kinds: zombies stood (or walking) where a test puts them, and the
// run's trace, which records the kills and the returns to the pools.
class KindsTest : public DefenceTest {
protected:
    explicit KindsTest(const char* rows) : DefenceTest(rows) {
        m_trace = std::make_unique<engine::Trace>((trace_dir.path() / "trace.jsonl").string());
        engine::Trace::set_active(m_trace.get());
        make_spawner({engine::Vec3::zero()});
        spawner = world.find_component<create_zombie>();
        pools->InitLevelEnemyNum(kWalker, 12);
        pools->InitLevelEnemyNum(kRunner, 12);
    }
    ~KindsTest() override { engine::Trace::set_active(nullptr); }

    static constexpr int kWalker = 1;
    static constexpr int kRunner = 2;

    // A zombie of the type at the position facing -z; standing still unless it walks.
    zombie& zombie_at(engine::Vec3 position, bool walks = false, int type = kRunner,
                      int extra_hp = 0) {
        spawner->InstantiateZombie(type, 0, extra_hp, 0, 0, 0);
        zombie& unit = *last_spawned(*spawner);
        unit.transform().set_position(position);
        if (!walks) {
            unit.m_speed = 0.0f;
        }
        return unit;
    }

    // The trace so far, one line per entry.
    std::vector<std::string> trace_lines(const std::string& kind) {
        std::vector<std::string> lines;
        std::ifstream in(trace_dir.path() / "trace.jsonl");
        for (std::string line; std::getline(in, line);) {
            if (line.find("\"kind\":\"" + kind + "\"") != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    int count(const std::string& kind, const std::string& text) {
        int n = 0;
        for (const std::string& line : trace_lines(kind)) {
            n += line.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    TempDir trace_dir;
    create_zombie* spawner = nullptr;

private:
    std::unique_ptr<engine::Trace> m_trace;
};

}  // namespace bulwark::testing
