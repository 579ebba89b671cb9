/*
 * Places active children in cells, on request or in the first update after being enabled.
 */
#include "engine/ui/ui_grid.h"

#include "engine/scene/scene_object.h"

namespace engine {

void UiGrid::update() {
    if (m_pending) {
        reposition();
    }
}

void UiGrid::reposition() {
    m_pending = false;
    int index = 0;
    for (Transform* child : transform().children()) {
        if (!child->object().active_self()) {
            continue;
        }
        const int line = m_max_per_line > 0 ? index / m_max_per_line : 0;
        const int place = m_max_per_line > 0 ? index % m_max_per_line : index;
        const bool rows = m_arrangement == Arrangement::horizontal;
        const float column = static_cast<float>(rows ? place : line);
        const float row = static_cast<float>(rows ? line : place);
        const float z = child->local_position().z;
        child->set_local_position({column * m_cell_width, -row * m_cell_height, z});
        ++index;
    }
}

}  // namespace engine
