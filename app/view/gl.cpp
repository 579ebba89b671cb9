/*
 * Fills the function pointers of a Gl by asking SDL for each listed name, going on past a missing
 * one so that a single run logs every absent entry point.
 */
#include "app/view/gl.h"

#include <SDL2/SDL.h>

#include "engine/base/log.h"

namespace bulwark::view {

bool Gl::load() {
    bool ok = true;
#define BULWARK_GL_LOAD(type, name)                                   \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!name) {                                                      \
        engine::DebugLog::write("view: OpenGL has no gl" #name);      \
        ok = false;                                                   \
    }
    BULWARK_GL_FUNCTIONS(BULWARK_GL_LOAD)
#undef BULWARK_GL_LOAD
    return ok;
}

}  // namespace bulwark::view
