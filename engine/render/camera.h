#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/mat4.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/render/ray.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"

namespace engine {

class World;

// What a camera clears before it draws.
enum class ClearMode { color, depth_only, nothing };

// A view of the world. The camera looks down its object's +z with y up. Several cameras draw
// in order of depth (lowest first); each draws the objects whose layer bit is in its culling
// mask, into its target texture or else the screen.
//
// Screen points are in pixels with the origin at the bottom-left; their z is the distance
// along the view axis (positive in front).
class Camera : public Component {
    BULWARK_COMPONENT(Camera)
public:
    static constexpr const char* main_tag = "MainCamera";

    float field_of_view = 60.0f;  // vertical, degrees
    float near_plane = 0.3f;
    float far_plane = 1000.0f;
    float depth = 0.0f;
    Color clear_color{0.19f, 0.3f, 0.47f, 1.0f};
    ClearMode clear_mode = ClearMode::color;
    std::uint32_t culling_mask = 0xFFFFFFFFu;
    bool orthographic = false;
    float orthographic_size = 5.0f;  // half the view height, in world units
    std::shared_ptr<RenderTexture> target_texture;

    // The size of what it draws into: the target texture, else the world's Screen.
    Screen pixel_size() const;
    int pixel_width() const;
    int pixel_height() const;
    float aspect() const;

    // World to view space (no scale of the camera's object applies).
    Mat4 view() const;
    Mat4 projection() const;

    Vec3 world_to_screen_point(Vec3 world) const;
    // A screen point (x, y in pixels, z the distance along the view) back to the world.
    Vec3 screen_to_world_point(Vec3 screen) const;
    // x and y in 0..1 across the view, z the distance along the view.
    Vec3 world_to_viewport_point(Vec3 world) const;
    // From the near plane through the screen point.
    Ray screen_point_to_ray(Vec2 screen) const;

    bool draws_layer(int layer) const;

    // The running camera tagged "MainCamera" with the lowest depth (the earliest enabled on
    // ties); null when none.
    static Camera* main(const World& world);
    // Running cameras of the world by depth, lowest first (enable order on ties).
    static std::vector<Camera*> all_cameras(const World& world);

protected:
    void on_enable() override;
    void on_disable() override;

private:
    // What the projection is made from; floats compared by their bits, so that a kept matrix
    // is the very one projection would make.
    struct ProjectionInputs {
        bool orthographic = false;
        std::uint32_t orthographic_size = 0;
        std::uint32_t field_of_view = 0;
        std::uint32_t near_plane = 0;
        std::uint32_t far_plane = 0;
        int width = 0;
        int height = 0;
        bool operator==(const ProjectionInputs&) const = default;
    };
    // The projection into a target of that size, kept while its inputs stay the same: every
    // health bar that follows a zombie asks for it each frame.
    const Mat4& projection_for(int width, int height) const;
    Vec3 viewport_point(Vec3 world, const Mat4& projection) const;

    mutable bool m_projection_known = false;
    mutable ProjectionInputs m_projection_inputs;
    mutable Mat4 m_projection;

    // The camera's pose as a view needs it, kept while its transform's change count stays: the
    // damage numbers of a battle ask for it by the thousand each frame. A copy on another
    // object has another transform, which it finds again for itself.
    struct ViewPose {
        const Transform* of = nullptr;
        std::uint64_t change_count = 0;
        Vec3 position;
        Quat turn_back;
    };
    const ViewPose& view_pose() const;
    mutable ViewPose m_view_pose;

    // View-space point of a screen point at a view distance.
    Vec3 screen_to_view(Vec3 screen) const;
    float half_height_at(float distance) const;
};

}  // namespace engine
