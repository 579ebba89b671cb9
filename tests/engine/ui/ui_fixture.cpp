/*
 * Builds on first use one shared table that adds CallReceiver's operations to those of Component,
 * so that a callback holding only a name can reach them.
 */
#include "tests/engine/ui/ui_fixture.h"

namespace bulwark::testing {

const engine::MethodTable& CallReceiver::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&Component::method_table())
                                                 .add("on_click", &CallReceiver::on_click)
                                                 .add("on_release", &CallReceiver::on_release)
                                                 .add("changed", &CallReceiver::changed);
    return table;
}

}  // namespace bulwark::testing
