#pragma once

#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace engine {

// A copy of a texture through a material into a render texture.
struct Blit {
    TexturePtr source;
    std::shared_ptr<RenderTexture> target;
    MaterialPtr material;  // null: a plain copy
};

// Drawing requests the player carries out at its next draw, in the order made.
class Graphics {
public:
    // Ignored (logged) without a target.
    void blit(TexturePtr source, std::shared_ptr<RenderTexture> target,
              MaterialPtr material = nullptr);
    const std::vector<Blit>& pending_blits() const { return m_blits; }
    // The requests so far; the list is empty afterwards.
    std::vector<Blit> take_blits();

private:
    std::vector<Blit> m_blits;
};

}  // namespace engine
