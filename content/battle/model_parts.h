#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vec.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace bulwark {
class unit_base;
}

namespace engine {
class Animator;
class MeshRenderer;
class SceneObject;
class Transform;
}  // namespace engine

namespace bulwark::content {

// A child drawing the mesh in the colour at the local position and scale.
engine::SceneObject& add_model(engine::SceneObject& parent, const std::string& name,
                               engine::MeshPtr mesh, engine::Color colour, engine::Vec3 position,
                               engine::Vec3 scale);

// A shot's look: a glowing slug (unlit, so it reads in any light) and a short fading streak
// behind it, the width given, so that every round can be followed from the gun to the hit.
void add_tracer(engine::SceneObject& shot, engine::Color colour, engine::Vec3 slug, float width);

// A four-sided point of height 1 on a base of 1 by 1 centred at the origin, seen from both
// sides: spikes, fence-post tops, horns.
engine::MeshPtr spike_mesh();

// How a low-poly figure is built: its colours, its build (1 is an average frame, more is
// broader), and what it wears on its head.
struct FigureLook {
    enum class Headwear { none, hair, long_hair, cap, helmet, horns };
    engine::Color skin;
    engine::Color shirt;
    engine::Color trousers;
    engine::Color headwear_colour{0.25f, 0.18f, 0.1f, 1.0f};
    Headwear headwear = Headwear::hair;
    float bulk = 1.0f;
    bool zombie = false;  // glowing eyes and arms held out before it
    bool belly = false;   // the bomber's swollen belly
};

// A figure of 1.9 units standing with its feet at the given height under parent, facing +z:
// legs, body, head and arms, each limb on a pivot (children "leg_l", "leg_r", "arm_l",
// "arm_r", "body") that figure_pose moves. Returns the figure's root object.
engine::SceneObject& add_figure(engine::SceneObject& parent, const std::string& name,
                                const FigureLook& look, float feet);

// Moves a figure's limbs by the state its unit's animator plays: idle breathing, walking or
// running legs and arms, attack swings, aiming and reloading arms, and the fall of a death,
// after which the body sinks into the ground.
// When its unit loses hit points the whole figure flashes bright for a moment: each part keeps
// its own colour, lightened, so that a zombie under steady fire still shows what kind it is.
// The lightened materials are shared by every copy of the figure, so that flashing figures
// still draw together.
class figure_pose : public engine::Component {
    BULWARK_COMPONENT(figure_pose)

public:
    figure_pose() = default;
    explicit figure_pose(bool zombie) : m_zombie(zombie) {}
    // A copy finds its own limbs and animator.
    figure_pose(const figure_pose& other)
        : engine::Component(other),
          m_zombie(other.m_zombie),
          m_materials(other.m_materials),
          m_flash_materials(other.m_flash_materials) {}
    figure_pose& operator=(const figure_pose&) = delete;

    bool m_zombie = false;
    // The figure's parts' own materials, in the order for_each_part walks them.
    std::vector<engine::MaterialPtr> m_materials;
    // The same materials lightened for the flash, in the same order.
    std::vector<engine::MaterialPtr> m_flash_materials;

protected:
    void update() override;

private:
    struct Pose {
        float leg = 0.0f;      // forward swing of the left leg, degrees (the right is opposite)
        float arm = 0.0f;      // forward swing of the left arm
        float arms_up = 0.0f;  // both arms raised forward
        float lean = 0.0f;     // the body bent forward
        float fall = 0.0f;     // the whole figure tipped backwards
        float bob = 0.0f;      // height of the body over its rest
        float sink = 0.0f;     // how far a dead figure has sunk into the ground
    };

    // What a state shows, worked out once when the state begins rather than from its name
    // every frame.
    enum class Act { other, death, attack, eating, shoot, reload };

    bool find_parts();
    void flash_on_hit(float dt);
    void show_flash(bool on);
    void begin_state(std::string_view state);
    float speed() const;
    // time: seconds since the state began.
    Pose pose_for(float time) const;
    void apply(const Pose& pose);
    void turn(int pivot, float degrees);

    engine::Animator* m_animator = nullptr;
    unit_base* m_unit = nullptr;
    int m_last_hp = 0;
    float m_flash_left = 0.0f;
    bool m_flashing = false;
    engine::Transform* m_parts[5] = {};  // leg_l, leg_r, arm_l, arm_r, body
    std::string m_state;
    Act m_act = Act::other;
    bool m_runs = false;  // a zombie's run state, which moves it whatever its speed
    float m_state_time = 0.0f;
    float m_clock = 0.0f;
    float m_rest_y = 0.0f;
    float m_feet = 0.0f;
    // The turn about x each pivot (the five parts, then the figure itself) was last given:
    // only the pose turns them, so a turn that did not change needs no write, and the pivot's
    // transform is not even read. Not a number until the first pose.
    static constexpr float kUnturned = std::numeric_limits<float>::quiet_NaN();
    float m_turns[6] = {kUnturned, kUnturned, kUnturned, kUnturned, kUnturned, kUnturned};
};

}  // namespace bulwark::content
