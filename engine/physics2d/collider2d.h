#pragma once

#include <cstdint>

#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace engine {

class Physics2DWorld;
class Rigidbody2D;
struct Collider2DProxy;

// A shape in the x-y plane for 2D queries, contacts and triggers. The object's layer is the
// collider's; the transform's x, y and rotation about z give the pose, and its lossy scale in
// x and y scales the shape. A collider joins the world's Physics2DWorld service while it is
// enabled on an active object; it belongs to the Rigidbody2D on its object, else it stands
// where its transform puts it.
class Collider2D : public Component {
public:
    Collider2D();
    Collider2D(const Collider2D& other);
    ~Collider2D() override;

    bool is_trigger() const { return m_trigger; }
    void set_trigger(bool trigger);
    // In the object's own space, before scaling.
    Vec2 offset() const { return m_offset; }
    void set_offset(Vec2 offset);

    Rigidbody2D* attached_rigidbody() const;
    std::uint64_t serial() const { return m_serial; }

protected:
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;
    void shape_changed();

private:
    friend class Physics2DWorld;

    Vec2 m_offset;
    bool m_trigger = false;
    std::uint64_t m_serial;
    Physics2DWorld* m_physics = nullptr;
    Collider2DProxy* m_proxy = nullptr;
};

class CircleCollider2D : public Collider2D {
    BULWARK_COMPONENT(CircleCollider2D)
public:
    CircleCollider2D() = default;
    explicit CircleCollider2D(float radius) : m_radius(radius < 0.0f ? -radius : radius) {}

    float radius() const { return m_radius; }
    void set_radius(float radius);

private:
    float m_radius = 0.5f;
};

class BoxCollider2D : public Collider2D {
    BULWARK_COMPONENT(BoxCollider2D)
public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vec2 size) { set_size_only(size); }

    Vec2 size() const { return m_size; }
    void set_size(Vec2 size);

private:
    void set_size_only(Vec2 size);
    Vec2 m_size{1.0f, 1.0f};
};

// The 2D physics events, delivered to every component of both objects that implements this
// (besides its Component base) after each fixed step; `other` is the other side.
class Contact2DHandler {
public:
    virtual ~Contact2DHandler() = default;
    virtual void on_collision_enter_2d(Collider2D& /*other*/) {}
    virtual void on_collision_stay_2d(Collider2D& /*other*/) {}
    virtual void on_collision_exit_2d(Collider2D& /*other*/) {}
    virtual void on_trigger_enter_2d(Collider2D& /*other*/) {}
    virtual void on_trigger_stay_2d(Collider2D& /*other*/) {}
    virtual void on_trigger_exit_2d(Collider2D& /*other*/) {}
};

}  // namespace engine
