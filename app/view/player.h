#pragma once

#include "app/options.h"

namespace bulwark::view {

// The windowed player: opens the window, runs the game from its start scene on the real
// clock at up to 60 frames a second (or the game's target rate), mouse as the first touch,
// until the window closes or the game quits. With --screenshot it runs --frames frames on the
// fixed frame time instead (so that it repeats), writes the last one as a PNG and exits.
// Returns the process exit code.
int run_windowed(const app::Options& options);

}  // namespace bulwark::view
