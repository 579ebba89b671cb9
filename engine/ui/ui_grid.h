#pragma once

#include "engine/scene/component.h"

namespace engine {

// Lays its active children out in cells, in sibling order, with the first cell at the grid's
// origin: rows go right and then down (horizontal), or columns go down and then right
// (vertical), max_per_line cells to a line (0: one line). Inactive children are skipped and
// take no cell. It lays out when asked (reposition) and once in the first update after each
// time it is enabled.
class UiGrid : public Component {
    BULWARK_COMPONENT(UiGrid)
public:
    enum class Arrangement { horizontal, vertical };

    float cell_width() const { return m_cell_width; }
    float cell_height() const { return m_cell_height; }
    void set_cell_size(float width, float height) {
        m_cell_width = width;
        m_cell_height = height;
    }
    Arrangement arrangement() const { return m_arrangement; }
    void set_arrangement(Arrangement arrangement) { m_arrangement = arrangement; }
    int max_per_line() const { return m_max_per_line; }
    void set_max_per_line(int count) { m_max_per_line = count; }

    void reposition();
    bool reposition_pending() const { return m_pending; }

protected:
    void on_enable() override { m_pending = true; }
    void update() override;

private:
    float m_cell_width = 100.0f;
    float m_cell_height = 100.0f;
    Arrangement m_arrangement = Arrangement::horizontal;
    int m_max_per_line = 0;
    bool m_pending = false;
};

}  // namespace engine
