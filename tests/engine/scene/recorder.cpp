/*
 * Hands out the recorder's table of pokes by name, and holds the update that can be told to fail.
 */
#include "tests/engine/scene/recorder.h"

#include <stdexcept>

namespace bulwark::testing {

const engine::MethodTable& Recorder::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&engine::Component::method_table())
                                                 .add("poke", &Recorder::poke)
                                                 .add("poke_object", &Recorder::poke_object)
                                                 .add("poke_text", &Recorder::poke_text)
                                                 .add("poke_flag", &Recorder::poke_flag);
    return table;
}

void Recorder::update() {
    // Noted before the throw, so the journal shows "update" even in a frame where it fails.
    note("update");
    if (m_throw_in_update) {
        throw std::runtime_error("boom");
    }
}

}  // namespace bulwark::testing
