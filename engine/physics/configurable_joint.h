#pragma once

#include "engine/physics/rigidbody.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {

class PhysicsWorld;
struct JointProxy;

enum class JointMotion { locked, limited, free };

// Ties its object's rigid body to the connected body (or, with none, to the place in the world
// where the joint came into being). Each of the three linear and three angular axes, in the
// object's own axes as they stand when the joint is made, is locked, limited or free. The
// relative pose at that moment is the rest pose the limits are measured from.
//
// Creating the joint adds a Rigidbody to its object when there is none.
class ConfigurableJoint : public Component {
    BULWARK_COMPONENT(ConfigurableJoint)
public:
    ConfigurableJoint() = default;
    ConfigurableJoint(const ConfigurableJoint& other);
    ~ConfigurableJoint() override;

    Rigidbody* connected_body() const { return m_connected.get(); }
    void set_connected_body(Rigidbody* body);

    JointMotion x_motion() const { return m_linear[0]; }
    JointMotion y_motion() const { return m_linear[1]; }
    JointMotion z_motion() const { return m_linear[2]; }
    void set_x_motion(JointMotion m) { set_linear(0, m); }
    void set_y_motion(JointMotion m) { set_linear(1, m); }
    void set_z_motion(JointMotion m) { set_linear(2, m); }
    JointMotion angular_x_motion() const { return m_angular[0]; }
    JointMotion angular_y_motion() const { return m_angular[1]; }
    JointMotion angular_z_motion() const { return m_angular[2]; }
    void set_angular_x_motion(JointMotion m) { set_angular(0, m); }
    void set_angular_y_motion(JointMotion m) { set_angular(1, m); }
    void set_angular_z_motion(JointMotion m) { set_angular(2, m); }

    // Limited linear axes move within [-limit, limit] world units.
    float linear_limit() const { return m_linear_limit; }
    void set_linear_limit(float limit);
    // Degrees. The x axis has a low and a high limit; y and z a symmetric one, [-limit, limit].
    // The y limit is at most 90 degrees.
    float low_angular_x_limit() const { return m_low_x; }
    float high_angular_x_limit() const { return m_high_x; }
    void set_angular_x_limits(float low, float high);
    float angular_y_limit() const { return m_limit_y; }
    void set_angular_y_limit(float limit);
    float angular_z_limit() const { return m_limit_z; }
    void set_angular_z_limit(float limit);

    void visit_refs(RefVisitor& v) override {
        Component::visit_refs(v);
        v(m_connected);
    }

protected:
    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    friend class PhysicsWorld;

    void set_linear(int axis, JointMotion m);
    void set_angular(int axis, JointMotion m);
    void changed();

    Ref<Rigidbody> m_connected;
    JointMotion m_linear[3] = {JointMotion::free, JointMotion::free, JointMotion::free};
    JointMotion m_angular[3] = {JointMotion::free, JointMotion::free, JointMotion::free};
    float m_linear_limit = 0.0f;
    float m_low_x = 0.0f;
    float m_high_x = 0.0f;
    float m_limit_y = 0.0f;
    float m_limit_z = 0.0f;
    PhysicsWorld* m_physics = nullptr;
    JointProxy* m_proxy = nullptr;
};

}  // namespace engine
