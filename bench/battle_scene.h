#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "engine/math/vec.h"

namespace engine {
class SceneObject;
}
namespace bulwark {
class gun_base;
}

// The battle the benchmarks measure, in the real game: a level script and the bullets kept in
// the air.
namespace bench {

inline constexpr int kBattleDefences = 30;
inline constexpr int kBattleBullets = 200;

// A level script ("battle,start" when written as config/battle.xml) that places 30 defences
// and spawns the zombies over spread_seconds.
std::string battle_script(int zombies, float spread_seconds);

// Whether every one of the script's zombies is on the field (the character besides): the
// director runs one part a frame, so a crowd of 400 takes nearly 7 s to arrive.
bool field_full(int zombies);

// The gun in the character's hand, or null before the level has made the character.
bulwark::gun_base* character_gun();

// Makes kBattleBullets more of the character's bullets ahead, out of the scene, for its gun to
// take as the fan needs new ones.
void make_fan_bullets_ahead();

// Tops up the character's bullets in flight to kBattleBullets; fan turns each new one.
void keep_bullets_flying(int& fan);

// Places each zombie that arrives on a spot of its own over the field where it can walk, 0.9 m
// from the next, so that none stands in another's way or meets a defence within a window: the
// side lanes beside the defences first, far to near, then the far end before them.
class CrowdSpread {
public:
    // Sends the zombies that arrived since the last call to their spots. Called between the
    // timed frames, it reads the crowd only when the field's count of units changed (the
    // crowds' zombies outlive the benchmarks): a walk over every zombie after each frame would
    // leave the next timed frame to find its own zombies out of the cache.
    void place_arrivals();
    // Sends every zombie back to its spot, facing the way it spawned facing, as a window opens.
    void place_all();

private:
    static engine::Vec3 spot(std::size_t index);
    std::unordered_map<engine::SceneObject*, std::size_t> m_spots;
    std::size_t m_units = 0;
};

// Keeps the defences and the character standing through a fight of zombies with hit points to
// outlast it, as the defence line's: their hit points are topped up to what they started with.
class LineHolder {
public:
    void hold();

private:
    std::unordered_map<const void*, int> m_full;
};

// What the crowd does over a timed window, watched frame by frame between the timed frames, so
// that a benchmark can tell whether it timed the state it names.
class CrowdWatch {
public:
    // Notes where every zombie on the field stands as the window opens.
    void open();
    // Reads the game after a timed frame: whether it is still on (the character alive, time
    // running, the level not over) and how many zombies stand at a defence.
    void sample(bool level_over);

    // The share of sampled frames with the game on.
    double live_share() const;
    // The mean share, over the window's seconds, of the zombies that stand pressed at the
    // defences: that moved less than kMovedMetres in the second, within kAtDefenceMetres of a
    // standing defence or within kAgainstMetres of another that stands pressed there (the
    // pile that crowds at a defence).
    double pressing_share() const;
    // The share of the zombies on the field at the opening that have moved at least
    // kMovedMetres since, where they stand now.
    double moving_share() const;

    static constexpr float kMovedMetres = 0.2f;
    // A defence takes at most a 2 m cell; a zombie bites what its reach (1.5 m) touches.
    static constexpr float kAtDefenceMetres = 3.0f;
    // Two zombies' capsules (0.4 m) touch at 0.8 m.
    static constexpr float kAgainstMetres = 1.0f;

private:
    void sample_second();

    std::unordered_map<const engine::SceneObject*, engine::Vec3> m_starts;
    // Where each zombie stood a second ago.
    std::unordered_map<const engine::SceneObject*, engine::Vec3> m_second_ago;
    int m_frames = 0;
    int m_live = 0;
    int m_seconds = 0;
    double m_pressing = 0.0;
};

}  // namespace bench
