#pragma once

#include <memory>

#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace engine {

struct ClothBody;
class VertexStream;

// A small rectangle of cloth hanging from its object: a grid of columns x rows nodes spanning
// width along the object's x axis and height downwards from its origin. The top row is pinned
// to the object and follows it; the other nodes fall under gravity (the physics world's when
// there is one) and are pushed by the wind, on every fixed step while the component is
// enabled. After each step the nodes are written, in the object's own space, into the object's
// VertexStream (added when missing), whose shape is the cloth's grid; a StreamedMesh on the
// object draws it.
// The cloth is built from its settings on its first fixed step while enabled; disabling drops
// the simulation and lays the cloth flat again, and the next enabled step builds it anew.
class Cloth : public Component {
    BULWARK_COMPONENT(Cloth)
public:
    Cloth();
    Cloth(const Cloth& other);
    ~Cloth() override;

    float width = 0.4f;
    float height = 0.6f;
    int columns = 5;
    int rows = 7;
    float mass = 0.1f;
    // 0..1: how hard the threads resist stretching.
    float stiffness = 0.9f;
    // World velocity of the air; it pushes the cloth where it blows across it.
    Vec3 wind;
    float drag = 1.0f;

    bool simulating() const { return m_body != nullptr; }
    // World positions of the nodes, row by row from the top; empty while not simulating.
    std::vector<Vec3> node_positions() const;

protected:
    void on_disable() override;
    void fixed_update() override;

private:
    std::vector<Vec3> rest_positions() const;
    void build();
    VertexStream& stream();
    void write_nodes();

    std::unique_ptr<ClothBody> m_body;
};

}  // namespace engine
