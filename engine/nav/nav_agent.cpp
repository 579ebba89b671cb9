/*
 * Plans a way across level ground and walks an agent along it. set_destination lays a grid at the
 * agent's height around start and goal, searches it with A*, straightens the cells into corners
 * and stores those; update then uses up the corners from the front as the agent moves. Obstacles
 * are queried only while planning, so one that appears later is not avoided until set_destination
 * is called again. The search and the straightening share one grid, which remembers the answer for
 * each cell.
 */
#include "engine/nav/nav_agent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <queue>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace engine {

const char* nav_path_status_name(NavPathStatus status) {
    switch (status) {
        case NavPathStatus::complete:
            return "PathComplete";
        case NavPathStatus::partial:
            return "PathPartial";
        // Leaves the switch for the return below, which also serves values outside the
        // enumeration.
        case NavPathStatus::invalid:
            break;
    }
    return "PathInvalid";
}

namespace {

// The largest side of the searched square, in cells: far destinations use coarser cells.
constexpr int max_cells_per_side = 400;

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class Grid {
public:
    Grid(Vec3 start, Vec3 goal, float cell, float margin, float height) : m_height(height) {
        const float min_x = std::min(start.x, goal.x) - margin;
        const float min_z = std::min(start.z, goal.z) - margin;
        const float span =
            std::max(std::fabs(start.x - goal.x), std::fabs(start.z - goal.z)) + 2.0f * margin;
        // A long span enlarges the cells instead of their number: 1000 units between the points
        // with a margin of 10 give 1020 / 400 = 2.55 per cell. The floor of 0.01 keeps the
        // divisions below valid when both cell and span are 0.
        m_cell = std::max({cell, span / static_cast<float>(max_cells_per_side), 0.01f});
        // A Vec2 on the ground plane: its y holds the world z.
        m_origin = {min_x, min_z};
        // Cell centres lie at whole multiples of the cell size from the origin, so n steps need n
        // + 1 cells to cover both edges.
        m_w =
            static_cast<int>(std::ceil((std::max(start.x, goal.x) + margin - min_x) / m_cell)) + 1;
        m_h =
            static_cast<int>(std::ceil((std::max(start.z, goal.z) + margin - min_z) / m_cell)) + 1;
        m_state.assign(static_cast<std::size_t>(m_w * m_h), unknown);
    }

    int width() const { return m_w; }
    int height() const { return m_h; }
    int index(int x, int z) const { return z * m_w + x; }
    // Rounds to the nearest centre and clamps to the grid, so the result is a valid index even for
    // a point outside.
    int cell_of(Vec3 p) const {
        const int x =
            std::clamp(static_cast<int>(std::lround((p.x - m_origin.x) / m_cell)), 0, m_w - 1);
        const int z =
            std::clamp(static_cast<int>(std::lround((p.z - m_origin.y) / m_cell)), 0, m_h - 1);
        return index(x, z);
    }
    Vec3 centre(int i) const {
        return {m_origin.x + static_cast<float>(i % m_w) * m_cell, m_height,
                m_origin.y + static_cast<float>(i / m_w) * m_cell};
    }
    float cell() const { return m_cell; }

    // Tests a cell the first time it is asked for and answers from m_state afterwards, so the
    // costly overlap query runs at most once per cell. The index is not checked; callers must keep
    // it within the grid.
    template <class Blocked>
    bool blocked(int i, Blocked&& test) {
        auto& s = m_state[static_cast<std::size_t>(i)];
        if (s == unknown) {
            s = test(centre(i)) ? closed : open;
        }
        return s == closed;
    }
    void open_cell(int i) { m_state[static_cast<std::size_t>(i)] = open; }

private:
    static constexpr std::uint8_t unknown = 0, open = 1, closed = 2;
    float m_height;
    float m_cell = 0.5f;
    Vec2 m_origin;
    int m_w = 0;
    int m_h = 0;
    std::vector<std::uint8_t> m_state;
};

// Whether a point of the ground is taken: a non-trigger collider without a dynamic rigid body
// lies within the agent's radius of it, the agent's own colliders aside. Without physics every
// point is free.
class Obstacles {
public:
    Obstacles(PhysicsWorld* physics, SceneObject& self, float radius)
        : m_physics(physics), m_self(self), m_radius(radius) {}

    bool operator()(Vec3 p) {
        if (!m_physics) {
            return false;
        }
        m_physics->overlap_sphere(p, m_radius, all_layers, m_found);
        return std::any_of(m_found.begin(), m_found.end(), [this](Collider* c) {
            // Colliders with no body or a kinematic one block the way; those on a dynamic body do
            // not.
            const Rigidbody* body = c->attached_rigidbody();
            const bool moving = body && !body->is_kinematic();
            return !c->is_trigger() && !moving && &c->object() != &m_self &&
                   !c->transform().is_child_of(m_self.transform());
        });
    }

private:
    PhysicsWorld* m_physics;
    SceneObject& m_self;
    float m_radius;
    std::vector<Collider*> m_found;
};

// The cells of the way found from one cell towards another, both ends included.
struct CellPath {
    std::vector<int> cells;
    // False when the goal cannot be reached: the path ends at the reachable cell nearest to it.
    bool reached = false;
};

// An A* search over the grid with eight neighbours. Diagonal steps need both side cells free,
// so that paths do not cut corners.
CellPath search_cells(Grid& grid, int from, int to, Obstacles& blocked_at) {
    const int n = grid.width() * grid.height();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> cost(static_cast<std::size_t>(n), inf);
    // -1 marks a cell without a predecessor. The start keeps it, since no step can beat its cost
    // of 0, and the walk back ends there.
    std::vector<int> came(static_cast<std::size_t>(n), -1);
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> frontier;
    // The straight distance never exceeds the length of a way made of straight and diagonal steps,
    // so the first time the goal is taken out its cost is the lowest, up to rounding.
    auto estimate = [&](int i) { return Vec3::distance(grid.centre(i), grid.centre(to)); };
    cost[static_cast<std::size_t>(from)] = 0.0f;
    frontier.push({estimate(from), from});
    int best = from;
    while (!frontier.empty()) {
        const auto [f, i] = frontier.top();
        frontier.pop();
        // The queue cannot lower an entry's priority, so a cell found again by a cheaper way is
        // pushed twice. The older, dearer entry is skipped here, with a small allowance for
        // rounding.
        if (f > cost[static_cast<std::size_t>(i)] + estimate(i) + 1e-4f) {
            continue;
        }
        // Remembers the closest cell reached so far, for a goal that turns out to be shut off. The
        // goal itself has estimate 0 and beats every other cell.
        if (estimate(i) < estimate(best)) {
            best = i;
        }
        if (i == to) {
            break;
        }
        const int x = i % grid.width();
        const int z = i / grid.width();
        for (int dz = -1; dz <= 1; ++dz) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx;
                const int nz = z + dz;
                // The bounds must be tested before the index is formed, as a column past the edge
                // would otherwise name a cell of a neighbouring row.
                if ((dx == 0 && dz == 0) || nx < 0 || nz < 0 || nx >= grid.width() ||
                    nz >= grid.height()) {
                    continue;
                }
                const int j = grid.index(nx, nz);
                if (grid.blocked(j, blocked_at) ||
                    (dx != 0 && dz != 0 &&
                     (grid.blocked(grid.index(x + dx, z), blocked_at) ||
                      grid.blocked(grid.index(x, z + dz), blocked_at)))) {
                    continue;
                }
                const float step = (dx != 0 && dz != 0) ? 1.41421356f : 1.0f;
                // Scaled by the cell size so that cost and estimate are both world distances and
                // can be added.
                const float c = cost[static_cast<std::size_t>(i)] + step * grid.cell();
                if (c < cost[static_cast<std::size_t>(j)]) {
                    cost[static_cast<std::size_t>(j)] = c;
                    came[static_cast<std::size_t>(j)] = i;
                    frontier.push({c + estimate(j), j});
                }
            }
        }
    }
    CellPath path;
    path.reached = best == to;
    for (int i = best; i != -1; i = came[static_cast<std::size_t>(i)]) {
        path.cells.push_back(i);
    }
    std::reverse(path.cells.begin(), path.cells.end());
    return path;
}

// Whether the straight way between two points crosses no blocked cell, sampled every half cell.
bool clear_between(Grid& grid, Vec3 a, Vec3 b, Obstacles& blocked_at) {
    const float length = Vec3::distance(a, b);
    // The added one guarantees a sample, so the factor below never divides by zero. A length of 3
    // with cells of 0.5 gives 3 / 0.25 + 1 = 13 samples.
    const int samples = static_cast<int>(length / (grid.cell() * 0.5f)) + 1;
    // Starts at 1 because a is where the agent already stands or a corner already taken; the last
    // sample is b itself.
    for (int k = 1; k <= samples; ++k) {
        const Vec3 p = Vec3::lerp(a, b, static_cast<float>(k) / static_cast<float>(samples));
        if (grid.blocked(grid.cell_of(p), blocked_at)) {
            return false;
        }
    }
    return true;
}

// Pulls the cell chain straight: from the start, a corner is kept only where the way to the
// next is not clear. A reached path ends exactly at the goal.
std::vector<Vec3> smooth(Grid& grid, Vec3 start, Vec3 goal, const CellPath& path,
                         Obstacles& blocked_at) {
    std::vector<Vec3> points;
    // The first cell is skipped: it is the start's own, and its centre could lead the agent
    // backwards.
    for (std::size_t k = 1; k < path.cells.size(); ++k) {
        points.push_back(grid.centre(path.cells[k]));
    }
    if (path.reached) {
        // Start and goal share a cell, so the goal is the only point.
        if (points.empty()) {
            points.push_back(goal);
        } else {
            points.back() = goal;
        }
    }
    std::vector<Vec3> corners;
    Vec3 at = start;
    std::size_t k = 0;
    while (k < points.size()) {
        // points[k] is taken without a test, so each round moves on by at least one point. If the
        // points up to 3 are in clear view and 4 is not, 3 becomes the corner and the next round
        // starts at 4.
        std::size_t far = k;
        while (far + 1 < points.size() && clear_between(grid, at, points[far + 1], blocked_at)) {
            ++far;
        }
        corners.push_back(points[far]);
        at = points[far];
        k = far + 1;
    }
    return corners;
}

}  // namespace

bool NavAgent::set_destination(Vec3 destination) {
    // Dropped before anything can fail, so a refused destination leaves the agent standing instead
    // of following its old path.
    m_corners.clear();
    m_destination = destination;
    // NaN or infinity would make the grid's conversions to int undefined.
    if (!finite(destination)) {
        m_status = NavPathStatus::invalid;
        return false;
    }
    const Vec3 start = transform().position();
    // Planning is level: the destination's height is kept in m_destination but plays no part in
    // the path.
    const Vec3 goal{destination.x, start.y, destination.z};
    Obstacles blocked_at(world().find_service<PhysicsWorld>(), object(), radius);
    Grid grid(start, goal, cell_size, std::max(search_margin, 0.0f), start.y);
    const int from = grid.cell_of(start);
    // The agent may already stand within its radius of an obstacle. A closed start cell could make
    // the straight ways out of it count as blocked.
    grid.open_cell(from);
    const CellPath path = search_cells(grid, from, grid.cell_of(goal), blocked_at);
    m_corners = smooth(grid, start, goal, path, blocked_at);
    m_status = path.reached ? NavPathStatus::complete : NavPathStatus::partial;
    // True for a partial path as well; m_status tells the two apart.
    return true;
}

void NavAgent::reset_path() {
    // Only the corners go; the status and destination of the last request remain.
    m_corners.clear();
}

float NavAgent::remaining_distance() const {
    float total = 0.0f;
    // Measured along the corners rather than straight to the goal, and 0 without a path. Corners
    // keep the height of the planning moment, so a later change of height adds to the first leg.
    Vec3 at = transform().position();
    for (const Vec3& c : m_corners) {
        total += Vec3::distance(at, c);
        at = c;
    }
    return total;
}

void NavAgent::update() {
    if (m_corners.empty()) {
        return;
    }
    // The distance this frame allows. It carries over corners: with 0.5 left and a corner 0.2
    // away, the agent takes the corner and spends the other 0.3 towards the next.
    float budget = speed * world().clock().delta_time();
    Vec3 at = transform().position();
    while (!m_corners.empty() && budget > 0.0f) {
        // The corner is taken at the agent's present height, so walking never changes y and the
        // heading stays level.
        const Vec3 target{m_corners.front().x, at.y, m_corners.front().z};
        const float gap = Vec3::distance(at, target);
        // The stopping distance holds for each corner, not just the last. When it applies beyond
        // the budget, the budget turns negative and the loop ends.
        if (gap <= budget || gap <= stopping_distance) {
            at = target;
            budget -= gap;
            m_corners.erase(m_corners.begin());
            continue;
        }
        // gap is greater than the positive budget here, so the division is sound.
        const Vec3 heading = (target - at) / gap;
        at = at + heading * budget;
        budget = 0.0f;
        transform().set_rotation(Quat::look_rotation(heading));
    }
    // Written once, after all the corners passed in this frame.
    transform().set_position(at);
}

}  // namespace engine
