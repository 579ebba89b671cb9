/*
 * Maps points between world, view, viewport and screen space for a camera, and keeps one list of
 * enabled cameras shared by every world. Going out, a point is turned into view space by a cached
 * pose and then projected by a cached matrix; coming back, the view-space point is rebuilt from
 * the half height of the view at the wanted distance, with no matrix inverted. Both directions
 * take their size from the render target or else the world's screen, so they agree only while that
 * size and the lens settings stay the same.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/math/scalar.h"
#include "engine/render/screen.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

// Every running camera of every world, in the order they were enabled. Cameras leave it in
// on_disable, which the world runs before destroying one (also at its own teardown).
std::vector<Camera*>& running_cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

Screen screen_of(const World& world) {
    const Screen* screen = world.find_service<Screen>();
    return screen ? *screen : Screen{};
}

}  // namespace

Screen Camera::pixel_size() const {
    return target_texture ? Screen{target_texture->width, target_texture->height}
                          : screen_of(world());
}

int Camera::pixel_width() const {
    return pixel_size().width;
}

int Camera::pixel_height() const {
    return pixel_size().height;
}

namespace {
// A height of zero or less gives 1, so an empty target never divides by zero.
float aspect_of(int width, int height) {
    return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
}
}  // namespace

float Camera::aspect() const {
    const Screen size = pixel_size();
    return aspect_of(size.width, size.height);
}

// Unit scale is used whatever the object's own scale, which keeps the view rigid and in step with
// view_pose().
Mat4 Camera::view() const {
    return Mat4::trs(transform().position(), transform().rotation(), Vec3::one()).inverse();
}

Mat4 Camera::projection() const {
    const Screen size = pixel_size();
    return projection_for(size.width, size.height);
}

// The reference is to the camera's single cached matrix: a later call with another size or changed
// lens settings overwrites it, so copy it to keep it. Floats are keyed by their bits, so even a
// NaN setting matches itself.
const Mat4& Camera::projection_for(int width, int height) const {
    const ProjectionInputs inputs{orthographic,
                                  std::bit_cast<std::uint32_t>(orthographic_size),
                                  std::bit_cast<std::uint32_t>(field_of_view),
                                  std::bit_cast<std::uint32_t>(near_plane),
                                  std::bit_cast<std::uint32_t>(far_plane),
                                  width,
                                  height};
    if (m_projection_known && inputs == m_projection_inputs) {
        return m_projection;
    }
    const float aspect = aspect_of(width, height);
    if (orthographic) {
        // orthographic_size is half the visible height: 5 on a 1920x1080 target shows 10 units by
        // about 17.8.
        const float half_width = orthographic_size * aspect;
        m_projection = Mat4::orthographic(-half_width, half_width, -orthographic_size,
                                          orthographic_size, near_plane, far_plane);
    } else {
        m_projection = Mat4::perspective(field_of_view, aspect, near_plane, far_plane);
    }
    m_projection_inputs = inputs;
    m_projection_known = true;
    return m_projection;
}

const Camera::ViewPose& Camera::view_pose() const {
    const Transform& t = transform();
    // The address is checked as well as the count, since two transforms could have equal counts.
    if (m_view_pose.of != &t || m_view_pose.change_count != t.change_count()) {
        m_view_pose = {&t, t.change_count(), t.position(), t.rotation().inverse()};
    }
    return m_view_pose;
}

Vec3 Camera::viewport_point(Vec3 world, const Mat4& projection) const {
    // The view transform is rigid: its inverse is the turn back, with no matrix to invert.
    const ViewPose& pose = view_pose();
    const Vec3 in_view = pose.turn_back * (world - pose.position);
    const Vec3 ndc = projection.multiply_point(in_view);
    // x and y go from [-1, 1] to [0, 1], while z stays the view-space distance that
    // screen_to_view() takes back.
    return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, in_view.z};
}

Vec3 Camera::world_to_viewport_point(Vec3 world) const {
    return viewport_point(world, projection());
}

Vec3 Camera::world_to_screen_point(Vec3 world) const {
    const Screen size = pixel_size();
    const Vec3 viewport = viewport_point(world, projection_for(size.width, size.height));
    return {viewport.x * static_cast<float>(size.width),
            viewport.y * static_cast<float>(size.height), viewport.z};
}

float Camera::half_height_at(float distance) const {
    if (orthographic) {
        return orthographic_size;
    }
    // A 60 degree field of view at distance 10 gives 10 * tan(30°), about 5.77.
    return distance * std::tan(field_of_view * math::deg2rad * 0.5f);
}

Vec3 Camera::screen_to_view(Vec3 screen) const {
    const Screen size = pixel_size();
    // At least one pixel, so an empty target cannot divide by zero.
    const float width = static_cast<float>(std::max(size.width, 1));
    const float height = static_cast<float>(std::max(size.height, 1));
    const float ndc_x = screen.x / width * 2.0f - 1.0f;
    const float ndc_y = screen.y / height * 2.0f - 1.0f;
    const float half_height = half_height_at(screen.z);
    return {ndc_x * half_height * aspect_of(size.width, size.height), ndc_y * half_height,
            screen.z};
}

Vec3 Camera::screen_to_world_point(Vec3 screen) const {
    return transform().position() + transform().rotation() * screen_to_view(screen);
}

Ray Camera::screen_point_to_ray(Vec2 screen) const {
    const Vec3 origin = screen_to_world_point({screen.x, screen.y, near_plane});
    // Perspective rays fan out from the camera through the near-plane point, so near_plane must be
    // above zero; orthographic rays run parallel.
    const Vec3 direction =
        orthographic ? transform().forward() : (origin - transform().position()).normalized();
    return {origin, direction};
}

bool Camera::draws_layer(int layer) const {
    // The range test comes first because shifting a 32-bit value by a negative count or by 32 or
    // more is undefined.
    return layer >= 0 && layer < 32 && (culling_mask & (1u << layer)) != 0;
}

void Camera::on_enable() {
    running_cameras().push_back(this);
}

void Camera::on_disable() {
    std::erase(running_cameras(), this);
}

std::vector<Camera*> Camera::all_cameras(const World& world) {
    std::vector<Camera*> out;
    for (Camera* camera : running_cameras()) {
        if (&camera->world() == &world) {
            out.push_back(camera);
        }
    }
    // Lowest depth first; the stable sort leaves equal depths in the order they were enabled.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

// Called each frame by everything that follows a unit on screen: one walk over the running
// cameras, nothing built or sorted.
Camera* Camera::main(const World& world) {
    Camera* best = nullptr;
    for (Camera* camera : running_cameras()) {
        // The strict comparison keeps the earliest enabled camera on a tie, matching the order of
        // all_cameras(). The tag is compared last, only for a camera that would win; with no match
        // the result is null.
        if (&camera->world() == &world && (!best || camera->depth < best->depth) &&
            camera->object().compare_tag(main_tag)) {
            best = camera;
        }
    }
    return best;
}

}  // namespace engine
