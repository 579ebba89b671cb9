#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// An image by name (its resource path). Pixels are optional: the windowed player loads the
// image by name when none are given; code that makes textures itself fills them in.
struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    // Row by row from the bottom, four bytes (RGBA) per pixel; empty or width * height * 4.
    std::vector<std::uint8_t> pixels;

    virtual ~Texture() = default;
    bool has_pixels() const {
        return !pixels.empty() && pixels.size() == static_cast<std::size_t>(width) *
                                                       static_cast<std::size_t>(height) * 4u;
    }
};

// A texture a camera draws into (or a blit writes to) instead of the screen.
struct RenderTexture : Texture {
    RenderTexture() = default;
    RenderTexture(int w, int h) {
        width = w;
        height = h;
    }
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
