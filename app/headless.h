#pragma once

#include "app/options.h"

namespace bulwark::app {

// Runs the game without a window on a fixed frame time, real time advancing by the same step.
// Returns the process exit code.
int run_headless(const Options& options);

}  // namespace bulwark::app
