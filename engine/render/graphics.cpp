/*
 * Queues texture copies for a later draw: blit appends requests, and take_blits hands the list
 * over whole, leaving an empty one to gather the next.
 */
#include "engine/render/graphics.h"

#include <utility>

#include "engine/base/log.h"

namespace engine {

void Graphics::blit(TexturePtr source, std::shared_ptr<RenderTexture> target,
                    MaterialPtr material) {
    if (!target) {
        DebugLog::write("blit ignored: no target texture");
        return;
    }
    m_blits.push_back({std::move(source), std::move(target), std::move(material)});
}

std::vector<Blit> Graphics::take_blits() {
    return std::exchange(m_blits, {});
}

}  // namespace engine
