#pragma once

#include <string>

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

// Tops up the character's bullets in flight to kBattleBullets; fan turns each new one.
void keep_bullets_flying(int& fan);

}  // namespace bench
