/*
 * Keeps an image path and resolves it to a file once, when it is set.
 */
#include "engine/ui/ui_texture.h"

#include "engine/base/log.h"
#include "engine/res/assets.h"
#include "engine/scene/world.h"

namespace engine {

void UiTexture::set_texture(std::string path) {
    m_path = std::move(path);
    // Dropped before the early return, so the previous image's file never stays behind a new path.
    m_file.reset();
    const Assets* assets = world().find_service<Assets>();
    if (m_path.empty() || !assets) {
        return;
    }
    m_file = assets->resolve(m_path, "png");
    if (!m_file) {
        DebugLog::write("missing texture " + m_path);
    }
}

}  // namespace engine
