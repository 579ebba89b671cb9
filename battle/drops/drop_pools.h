#pragma once

namespace bulwark {

class sys;

// Pools of a zombie's loot and of the intermission's drone, given when a level is built as
// many copies as the heaviest level has out at once.
inline constexpr int kCoinsAhead = 20;
inline constexpr int kDiamondsAhead = 6;
inline constexpr int kDronesAhead = 1;

// Makes the game's coin, diamond and drone pools that have a template, each with its copies
// kept ahead (ObjectPool::KeepCopiesAhead), so that loot and the drone make nothing in play.
// Nothing without a game or its pools.
void keep_drops_ahead(sys* game);

}  // namespace bulwark
