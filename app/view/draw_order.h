#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bulwark::view {

// Orders a pass's opaque draws: in runs of one material and mesh (one instanced draw each, few
// state changes), the runs by queue and then near to far by their nearest member, so that the
// depth test turns away the pixels of what lies behind before they are shaded. A draw's
// far_side is the distance from the camera to the far side of its bounding sphere: a surface
// that spans the field, as the ground under everything, comes after what stands on it.
// Draw has gpu and material (compared for the runs), queue, far_side and run_far_side (set
// here to its run's nearest far_side).
template <class Draw>
void order_front_to_back(std::vector<Draw>& draws) {
    std::stable_sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) {
        if (a.queue != b.queue) {
            return a.queue < b.queue;
        }
        if (a.material != b.material) {
            return a.material < b.material;
        }
        return a.gpu < b.gpu;
    });
    for (std::size_t first = 0; first < draws.size();) {
        std::size_t end = first + 1;
        float nearest = draws[first].far_side;
        while (end < draws.size() && draws[end].gpu == draws[first].gpu &&
               draws[end].material == draws[first].material) {
            nearest = std::min(nearest, draws[end].far_side);
            ++end;
        }
        for (std::size_t i = first; i < end; ++i) {
            draws[i].run_far_side = nearest;
        }
        first = end;
    }
    // Runs with the same nearest member keep the grouping of the first sort.
    std::stable_sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) {
        return a.queue != b.queue ? a.queue < b.queue : a.run_far_side < b.run_far_side;
    });
}

}  // namespace bulwark::view
