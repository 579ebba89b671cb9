#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>

#include "engine/math/quat.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "tests/support/world_fixture.h"

namespace {

using engine::Camera;
using engine::Vec2;
using engine::Vec3;

void expect_near(Vec3 expected, Vec3 actual, float tolerance = 1e-3f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// An 800 x 600 screen (aspect 4/3) and a camera at the origin with a 90 degree vertical field
// of view, so that at distance d the view spans d up and down and 4/3 d left and right.
class CameraTest : public bulwark::testing::WorldTest {
protected:
    CameraTest() {
        render.screen() = {800, 600};
        camera.field_of_view = 90.0f;
    }

    Camera& add_camera(const char* name, float depth, const char* tag = "Untagged") {
        engine::SceneObject& o = world.create_object(name);
        o.set_tag(tag);
        Camera& c = o.add_component<Camera>();
        c.depth = depth;
        return c;
    }

    engine::RenderSystem render{world};
    Camera& camera = add_camera("eye", 0.0f);
};

TEST_F(CameraTest, PointAheadMapsToScreenCentre) {
    expect_near({400.0f, 300.0f, 10.0f}, camera.world_to_screen_point({0.0f, 0.0f, 10.0f}));
}

TEST_F(CameraTest, PointsAtKnownAnglesMapToHandComputedPixels) {
    struct Case {
        Vec3 world;
        Vec3 screen;
    };
    // Half height at z = 10 is 10 (tan 45 = 1), half width 40/3. x = 5 is 0.375 of the half
    // width: 400 + 0.375 * 400 = 550. y = 5 is half the half height: 300 + 150 = 450. The top
    // right corner at z = 2 is (2 * 4/3, 2).
    const Case cases[] = {
        {{5.0f, 0.0f, 10.0f}, {550.0f, 300.0f, 10.0f}},
        {{0.0f, 5.0f, 10.0f}, {400.0f, 450.0f, 10.0f}},
        {{-5.0f, -5.0f, 10.0f}, {250.0f, 150.0f, 10.0f}},
        {{8.0f / 3.0f, 2.0f, 2.0f}, {800.0f, 600.0f, 2.0f}},
    };
    for (const Case& c : cases) {
        expect_near(c.screen, camera.world_to_screen_point(c.world));
    }
}

TEST_F(CameraTest, FollowsTheCameraPose) {
    // Turned 90 degrees about y the camera looks along +x; from (0, 0, -10) the point
    // (10, 0, -10) lies straight ahead at distance 10.
    camera.transform().set_position({0.0f, 0.0f, -10.0f});
    camera.transform().set_rotation(engine::Quat::euler(0.0f, 90.0f, 0.0f));
    expect_near({400.0f, 300.0f, 10.0f}, camera.world_to_screen_point({10.0f, 0.0f, -10.0f}));
}

// The camera keeps its pose for the many points asked of it in a frame; after each kind of
// move, a point ten ahead of it still maps to the screen's centre.
TEST_F(CameraTest, AKeptPoseFollowsEachMoveOfTheCameraAndItsRig) {
    engine::SceneObject& rig = world.create_object("rig");
    camera.transform().set_parent(&rig.transform());
    auto ahead = [&] {
        const engine::Transform& t = camera.transform();
        return camera.world_to_screen_point(t.position() + t.rotation() * Vec3::forward() * 10.0f);
    };
    const std::function<void()> moves[] = {
        [&] {
            camera.transform().set_position({1.0f, 2.0f, 3.0f});
        },
        [&] { camera.transform().set_rotation(engine::Quat::euler(10.0f, 40.0f, 0.0f)); },
        [&] {
            rig.transform().set_position({-5.0f, 0.0f, 2.0f});
        },
        [&] {
            rig.transform().set_rotation(engine::Quat::euler(0.0f, 90.0f, 0.0f));
            rig.transform().translate({0.0f, 3.0f, 0.0f}, engine::Space::world);
        },
    };
    expect_near({400.0f, 300.0f, 10.0f}, ahead());
    for (std::size_t i = 0; i < std::size(moves); ++i) {
        moves[i]();
        SCOPED_TRACE(i);
        expect_near({400.0f, 300.0f, 10.0f}, ahead());
    }
}

TEST_F(CameraTest, ScreenToWorldRoundTrips) {
    camera.transform().set_position({1.0f, 2.0f, 3.0f});
    camera.transform().set_rotation(engine::Quat::euler(20.0f, -35.0f, 10.0f));
    for (bool ortho : {false, true}) {
        camera.orthographic = ortho;
        for (Vec3 screen : {Vec3{0.0f, 0.0f, 5.0f}, Vec3{800.0f, 600.0f, 20.0f},
                            Vec3{123.0f, 456.0f, 7.5f}, Vec3{400.0f, 300.0f, 0.0f}}) {
            const Vec3 world_point = camera.screen_to_world_point(screen);
            expect_near(screen, camera.world_to_screen_point(world_point), 2e-3f);
        }
    }
}

TEST_F(CameraTest, ScreenPointAtDepthZeroIsTheCameraPosition) {
    camera.transform().set_position({4.0f, 5.0f, 6.0f});
    expect_near({4.0f, 5.0f, 6.0f}, camera.screen_to_world_point({100.0f, 100.0f, 0.0f}));
}

TEST_F(CameraTest, OrthographicMapsByItsSize) {
    // Half height 5, half width 20/3: x = 2.5 is 0.375 of it, 400 + 150 = 550, at any depth.
    camera.orthographic = true;
    camera.orthographic_size = 5.0f;
    expect_near({550.0f, 300.0f, 3.0f}, camera.world_to_screen_point({2.5f, 0.0f, 3.0f}));
    expect_near({550.0f, 300.0f, 30.0f}, camera.world_to_screen_point({2.5f, 0.0f, 30.0f}));
}

TEST_F(CameraTest, RayThroughScreenPoint) {
    const engine::Ray centre = camera.screen_point_to_ray({400.0f, 300.0f});
    expect_near({0.0f, 0.0f, 1.0f}, centre.direction);
    expect_near({0.0f, 0.0f, camera.near_plane}, centre.origin);
    // (550, 300) is where (5, 0, 10) lands, so the ray runs through it.
    const engine::Ray side = camera.screen_point_to_ray({550.0f, 300.0f});
    expect_near(Vec3{5.0f, 0.0f, 10.0f}.normalized(), side.direction);
    const float along = Vec3::dot(Vec3{5.0f, 0.0f, 10.0f} - side.origin, side.direction);
    expect_near({5.0f, 0.0f, 10.0f}, side.point(along));
}

// The camera keeps its projection between calls: each change to what it is made of, made after
// a first mapping, shows in the next one exactly as in a camera that never mapped before.
TEST_F(CameraTest, AKeptProjectionFollowsEachChangeToItsInputs) {
    struct Case {
        const char* change;
        std::function<void(Camera&)> apply;
    };
    const Case cases[] = {
        {"field of view", [](Camera& c) { c.field_of_view = 40.0f; }},
        {"near plane", [](Camera& c) { c.near_plane = 2.0f; }},
        {"far plane", [](Camera& c) { c.far_plane = 12.0f; }},
        {"orthographic", [](Camera& c) { c.orthographic = true; }},
        {"orthographic size",
         [](Camera& c) {
             c.orthographic = true;
             c.orthographic_size = 9.0f;
         }},
        {"target texture",
         [](Camera& c) { c.target_texture = std::make_shared<engine::RenderTexture>(300, 100); }},
    };
    const Vec3 point{3.0f, -2.0f, 10.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Camera& kept = add_camera("kept", 1.0f);
        kept.field_of_view = 90.0f;
        kept.world_to_screen_point(point);
        if (c.change == std::string_view("orthographic size")) {
            kept.orthographic = true;
            kept.world_to_screen_point(point);
        }
        c.apply(kept);
        Camera& fresh = add_camera("fresh", 2.0f);
        fresh.field_of_view = 90.0f;
        c.apply(fresh);
        const Vec3 seen = kept.world_to_screen_point(point);
        const Vec3 expected = fresh.world_to_screen_point(point);
        EXPECT_EQ(expected.x, seen.x);
        EXPECT_EQ(expected.y, seen.y);
        EXPECT_EQ(expected.z, seen.z);
    }
}

TEST_F(CameraTest, AKeptProjectionFollowsTheScreen) {
    const Vec3 point{3.0f, -2.0f, 10.0f};
    const Vec3 before = camera.world_to_screen_point(point);
    render.screen() = {1000, 500};
    const Vec3 after = camera.world_to_screen_point(point);
    // Half width at z = 10 is 20 at aspect 2: x = 3 lands at 500 + 0.15 * 500.
    EXPECT_NE(before.x, after.x);
    expect_near({575.0f, 200.0f, 10.0f}, after);
}

TEST_F(CameraTest, TargetTextureGivesTheAspect) {
    camera.target_texture = std::make_shared<engine::RenderTexture>(200, 100);
    EXPECT_FLOAT_EQ(2.0f, camera.aspect());
    // Half width at z = 10 is 20: x = 10 lands at 100 + 0.5 * 100.
    expect_near({150.0f, 50.0f, 10.0f}, camera.world_to_screen_point({10.0f, 0.0f, 10.0f}));
}

TEST_F(CameraTest, CamerasAreOrderedByDepth) {
    Camera& late = add_camera("late", 2.0f);
    Camera& early = add_camera("early", -1.0f);
    Camera& tie = add_camera("tie", 0.0f);
    const std::vector<Camera*> expected = {&early, &camera, &tie, &late};
    EXPECT_EQ(expected, Camera::all_cameras(world));
    late.set_enabled(false);
    EXPECT_EQ((std::vector<Camera*>{&early, &camera, &tie}), Camera::all_cameras(world));
}

TEST_F(CameraTest, MainCameraIsTheTaggedOneWithLowestDepth) {
    EXPECT_EQ(nullptr, Camera::main(world));
    Camera& far_one = add_camera("far", 5.0f, Camera::main_tag);
    Camera& near_one = add_camera("near", 1.0f, Camera::main_tag);
    add_camera("ui", 0.0f);
    EXPECT_EQ(&near_one, Camera::main(world));
    near_one.object().set_active(false);
    EXPECT_EQ(&far_one, Camera::main(world));
    world.destroy_immediate(far_one.object());
    EXPECT_EQ(nullptr, Camera::main(world));
}

TEST_F(CameraTest, CullingMaskSelectsLayers) {
    camera.culling_mask = (1u << 0) | (1u << 5);
    EXPECT_TRUE(camera.draws_layer(0));
    EXPECT_TRUE(camera.draws_layer(5));
    EXPECT_FALSE(camera.draws_layer(4));
    EXPECT_FALSE(camera.draws_layer(32));
}

}  // namespace
