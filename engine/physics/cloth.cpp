/*
 * Simulates a hanging grid of nodes with a Bullet soft body and shows it through the object's
 * VertexStream. The first fixed step builds the body from the rest grid; each step then moves the
 * pinned top row with the object, advances the soft body and writes the nodes back. The simulation
 * runs in world space while the rest grid and the stream are in the object's space, so positions
 * are transformed on the way in and out. Disabling writes the rest grid to the stream and drops
 * the body.
 */
#include "engine/physics/cloth.h"

#include <BulletSoftBody/btSoftBody.h>

#include <algorithm>
#include <utility>

#include "engine/physics/physics_world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/vertex_stream.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

btVector3 to_bt(Vec3 v) {
    return {v.x, v.y, v.z};
}

Vec3 from_bt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

constexpr int kMinimumNodesPerSide = 2;
constexpr int kSolverIterations = 8;
constexpr float kDamping = 0.03f;

}  // namespace

// The soft body lives outside any dynamics world: it collides with nothing, so the cloth steps
// it itself on the fixed step (motion, thread constraints, integration), in world space.
struct ClothBody {
    // Declared before the body, which holds a pointer to it, so that it is destroyed after the
    // body.
    btSoftBodyWorldInfo info;
    std::unique_ptr<btSoftBody> body;
    std::vector<Vec3> rest;
    int columns = 0;
    // The nodes in the object's own space, reused from step to step.
    std::vector<Vec3> local;
};

Cloth::Cloth() = default;

// Copies the settings but not the simulation: the copy starts without a body and builds its own on
// its first fixed step.
Cloth::Cloth(const Cloth& other)
    : Component(other),
      width(other.width),
      height(other.height),
      columns(other.columns),
      rows(other.rows),
      mass(other.mass),
      stiffness(other.stiffness),
      wind(other.wind),
      drag(other.drag) {}

Cloth::~Cloth() = default;

// Row by row from the top, so node i is at column i % nx, row i / nx. With the default 5 by 7
// nodes over 0.4 by 0.6, x runs from -0.2 to 0.2 and y from 0 to -0.6, both in steps of 0.1. At
// least two nodes a side keep the divisors from being zero.
std::vector<Vec3> Cloth::rest_positions() const {
    const int nx = std::max(columns, kMinimumNodesPerSide);
    const int ny = std::max(rows, kMinimumNodesPerSide);
    std::vector<Vec3> rest;
    rest.reserve(static_cast<std::size_t>(nx * ny));
    for (int y = 0; y < ny; ++y) {
        for (int x = 0; x < nx; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(nx - 1);
            const float v = static_cast<float>(y) / static_cast<float>(ny - 1);
            rest.emplace_back((u - 0.5f) * width, -v * height, 0.0f);
        }
    }
    return rest;
}

void Cloth::build() {
    auto cloth = std::make_unique<ClothBody>();
    cloth->rest = rest_positions();
    cloth->columns = std::max(columns, kMinimumNodesPerSide);
    const int nx = cloth->columns;
    const int count = static_cast<int>(cloth->rest.size());
    const int ny = count / nx;
    const PhysicsWorld* physics = world().find_service<PhysicsWorld>();
    // Copied once here, so a later change of the world's gravity reaches the cloth only when it is
    // built anew.
    cloth->info.m_gravity = to_bt(physics ? physics->gravity() : Vec3(0.0f, -9.81f, 0.0f));
    cloth->info.m_sparsesdf.Initialize();

    std::vector<btVector3> start;
    std::vector<btScalar> masses;
    // The mass is shared among the nodes below the pinned row: by default 0.1 over 35 - 5 = 30
    // nodes, about 0.0033 each. Bullet takes a mass of zero as a fixed node, which is how the top
    // row hangs.
    const btScalar node_mass = std::max(mass, 0.001f) / static_cast<btScalar>(count - nx);
    for (int i = 0; i < count; ++i) {
        start.push_back(
            to_bt(transform().transform_point(cloth->rest[static_cast<std::size_t>(i)])));
        masses.push_back(i < nx ? 0.0f : node_mass);
    }
    cloth->body = std::make_unique<btSoftBody>(&cloth->info, count, start.data(), masses.data());
    btSoftBody& body = *cloth->body;
    body.m_materials[0]->m_kLST = std::clamp(stiffness, 0.01f, 1.0f);
    body.m_cfg.piterations = kSolverIterations;
    body.m_cfg.kDP = kDamping;
    body.m_cfg.kDG = drag;
    body.m_cfg.aeromodel = btSoftBody::eAeroModel::V_TwoSidedLiftDrag;
    body.setWindVelocity(to_bt(wind));

    std::vector<int> triangles;
    for (int y = 0; y < ny; ++y) {
        for (int x = 0; x < nx; ++x) {
            const int i = y * nx + x;
            if (x + 1 < nx) {
                body.appendLink(i, i + 1);
            }
            if (y + 1 < ny) {
                body.appendLink(i, i + nx);
            }
            if (x + 1 < nx && y + 1 < ny) {
                // Both diagonals keep the cells from shearing flat.
                body.appendLink(i, i + nx + 1);
                body.appendLink(i + 1, i + nx);
                // The soft body's faces and the stream's triangles use the same corners in the
                // same order. With five columns the first cell gives 0, 5, 1 and 1, 5, 6.
                body.appendFace(i, i + nx, i + 1);
                body.appendFace(i + 1, i + nx, i + nx + 1);
                triangles.insert(triangles.end(), {i, i + nx, i + 1, i + 1, i + nx, i + nx + 1});
            }
        }
    }

    // Rest lengths, node areas (which the air pushes on) and normals from the threads and faces.
    body.updateConstants();
    body.updateNormals();

    std::vector<Vec2> uv;
    // The second coordinate runs from 1 at the top row to 0 at the bottom one.
    for (int i = 0; i < count; ++i) {
        uv.emplace_back(static_cast<float>(i % nx) / static_cast<float>(nx - 1),
                        1.0f - static_cast<float>(i / nx) / static_cast<float>(ny - 1));
    }
    cloth->local.reserve(cloth->rest.size());
    stream().set_shape(cloth->rest, std::move(uv), std::move(triangles));
    m_body = std::move(cloth);
}

void Cloth::on_disable() {
    // Going with its object, the stream may be gone already; nothing is added then.
    auto* shown = object().get_component<VertexStream>();
    // The rest grid belongs to the body, so it is written out before the reset.
    if (m_body && shown) {
        shown->write(m_body->rest);
    }
    m_body.reset();
}

// Wind and drag are read again on each step; size, node counts, mass and stiffness count only when
// the cloth is built.
void Cloth::fixed_update() {
    if (!m_body) {
        build();
    }
    btSoftBody& body = *m_body->body;
    body.setWindVelocity(to_bt(wind));
    body.m_cfg.kDG = drag;
    // The first row's nodes come first in the body, so x is also the node's index. Setting the
    // previous position too and clearing the velocity keeps a jump of the object from being taken
    // for speed of the pins.
    for (int x = 0; x < m_body->columns; ++x) {
        btSoftBody::Node& pin = body.m_nodes[x];
        pin.m_x = to_bt(transform().transform_point(m_body->rest[static_cast<std::size_t>(x)]));
        pin.m_q = pin.m_x;
        pin.m_v.setZero();
    }
    const btScalar dt = world().clock().fixed_delta_time();
    // The order matters: the free nodes are first moved ahead by their velocities and forces, then
    // the threads pull them back towards their lengths, and the stream gets the positions after
    // that.
    body.predictMotion(dt);
    body.solveConstraints();
    body.integrateMotion();
    write_nodes();
}

std::vector<Vec3> Cloth::node_positions() const {
    std::vector<Vec3> out;
    if (m_body) {
        const btSoftBody& body = *m_body->body;
        for (int i = 0; i < body.m_nodes.size(); ++i) {
            out.push_back(from_bt(body.m_nodes[i].m_x));
        }
    }
    return out;
}

VertexStream& Cloth::stream() {
    auto* stream = object().get_component<VertexStream>();
    return stream ? *stream : object().add_component<VertexStream>();
}

void Cloth::write_nodes() {
    const btSoftBody& body = *m_body->body;
    // Clearing keeps the capacity reserved in build(), so refilling with the same number of nodes
    // allocates nothing.
    m_body->local.clear();
    for (int i = 0; i < body.m_nodes.size(); ++i) {
        m_body->local.push_back(transform().inverse_transform_point(from_bt(body.m_nodes[i].m_x)));
    }
    stream().write(m_body->local);
}

}  // namespace engine
