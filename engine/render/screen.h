#pragma once

namespace engine {

// The size in pixels of what the player draws into: the window, or the headless run's
// configured size. The app keeps it current; cameras without a target texture take their
// aspect from it.
struct Screen {
    static constexpr int default_width = 1280;
    static constexpr int default_height = 720;

    int width = default_width;
    int height = default_height;
};

}  // namespace engine
