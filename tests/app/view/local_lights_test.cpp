#include "app/view/local_lights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "engine/math/mat4.h"
#include "engine/math/quat.h"
#include "engine/render/light.h"
#include "tests/support/world_fixture.h"

namespace bulwark::view {
namespace {

using engine::Color;
using engine::Vec3;

TEST(RangeFalloff, FadesAsOneLessTheSquaredShareOfTheRangeSquared) {
    // (1 - (d / r)^2)^2, clamped to 0 from the range on.
    struct Case {
        float distance;
        float range;
        float expected;
    };
    const Case cases[] = {
        {0.0f, 4.0f, 1.0f},         // at the light
        {1.0f, 4.0f, 0.87890625f},  // t = 0.25: (1 - 0.0625)^2 = 0.9375^2
        {2.0f, 4.0f, 0.5625f},      // t = 0.5: 0.75^2
        {3.0f, 5.0f, 0.4096f},      // t = 0.6: 0.64^2
        {4.0f, 4.0f, 0.0f},         // at the range
        {6.0f, 4.0f, 0.0f},         // past it
        {0.0f, 0.0f, 0.0f},         // no range: nothing even at the light
        {1.0f, -2.0f, 0.0f},        // a negative range is none
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(range_falloff(c.distance, c.range), c.expected, 1e-6f)
            << "distance " << c.distance << ", range " << c.range;
    }
}

TEST(RangeFalloff, EndsWithoutAStep) {
    // Just inside the range the light is already almost gone: at t = 0.99, (1 - 0.9801)^2 is
    // about 0.0004, so no ring shows where it ends.
    EXPECT_LT(range_falloff(9.9f, 10.0f), 0.001f);
    EXPECT_GT(range_falloff(9.9f, 10.0f), 0.0f);
}

TEST(SpotCone, HasItsEdgeAtHalfTheAngleAndItsBandFromThreeQuartersOfThat) {
    // 120 degrees: edge at 60 (cos 0.5), band from 45 (cos 0.70710678), width 0.20710678.
    // 90 degrees: edge at 45 (cos 0.70710678), band from 33.75 (cos 0.83146961), width
    // 0.12436283. The angle is clamped to 1..179: 0 gives an edge at 0.5 degrees (cos
    // 0.99996192), 400 one at 89.5 (cos 0.00872654), never behind the light.
    struct Case {
        float angle;
        float cos_outer;
        float width;  // not checked where negative
    };
    const Case cases[] = {
        {120.0f, 0.5f, 0.20710678f},
        {90.0f, 0.70710678f, 0.12436283f},
        {0.0f, 0.99996192f, -1.0f},
        {400.0f, 0.00872654f, -1.0f},
    };
    for (const Case& c : cases) {
        const SpotCone cone = spot_cone(c.angle);
        EXPECT_NEAR(cone.cos_outer, c.cos_outer, 1e-5f) << "angle " << c.angle;
        EXPECT_TRUE(std::isfinite(cone.inverse_width)) << "angle " << c.angle;
        EXPECT_GT(cone.inverse_width, 0.0f) << "angle " << c.angle;
        if (c.width > 0.0f) {
            EXPECT_NEAR(1.0f / cone.inverse_width, c.width, 1e-5f) << "angle " << c.angle;
        }
    }
}

TEST(SpotFalloff, IsFullInsideTheBandSmoothAcrossItAndNoneOutsideTheCone) {
    // The 120 degree cone: x = (cos - 0.5) / 0.20710678, then x^2 (3 - 2x).
    const SpotCone cone = spot_cone(120.0f);
    struct Case {
        float cos_angle;
        float expected;
    };
    const Case cases[] = {
        {1.0f, 1.0f},             // along the axis
        {0.70710678f, 1.0f},      // 45 degrees: where the band starts
        {0.60355339f, 0.5f},      // halfway across the band in cosines: x = 0.5
        {0.55177670f, 0.15625f},  // a quarter in from the edge: 0.0625 * 2.5
        {0.5f, 0.0f},             // 60 degrees: the edge
        {0.0f, 0.0f},             // square to the axis
        {-1.0f, 0.0f},            // behind the light
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(spot_falloff(c.cos_angle, cone), c.expected, 1e-5f) << "cos " << c.cos_angle;
    }
}

TEST(SpotFalloff, LetsAPointLightShineEveryWay) {
    for (const float cos_angle : {1.0f, 0.0f, -1.0f}) {
        EXPECT_EQ(spot_falloff(cos_angle, all_around), 1.0f) << "cos " << cos_angle;
    }
}

// The eye at the origin looking down +z, 90 degrees across, near 0.1, far 100.
const ViewVolume view(engine::Mat4::perspective(90.0f, 1.0f, 0.1f, 100.0f));
const Vec3 eye{0.0f, 0.0f, 0.0f};

LocalLight at(Vec3 position, float range, Color color = Color::white()) {
    LocalLight light;
    light.position = position;
    light.range = range;
    light.color = color;
    return light;
}

// The lights are told apart by where they stand along z.
std::vector<float> depths(const std::vector<LocalLight>& lights) {
    std::vector<float> z;
    for (const LocalLight& light : lights) {
        z.push_back(light.position.z);
    }
    return z;
}

TEST(SelectLocalLights, KeepsOnlyLightsThatAddSomethingWithinTheView) {
    struct Case {
        const char* what;
        LocalLight light;
        bool kept;
    };
    const Case cases[] = {
        {"ahead", at({0.0f, 0.0f, 10.0f}, 2.0f), true},
        {"no range", at({0.0f, 0.0f, 10.0f}, 0.0f), false},
        {"negative range", at({0.0f, 0.0f, 10.0f}, -3.0f), false},
        {"black", at({0.0f, 0.0f, 10.0f}, 2.0f, Color::black()), false},
        {"behind, out of reach", at({0.0f, 0.0f, -10.0f}, 3.0f), false},
        {"behind, reaching past the eye", at({0.0f, 0.0f, -3.0f}, 5.0f), true},
        // (10 - 30) / sqrt(2) = -14 past the right side, range 2.
        {"off to the side", at({30.0f, 0.0f, 10.0f}, 2.0f), false},
        // -1.4 past the right side, range 2: its light falls into the view.
        {"beside, reaching in", at({12.0f, 0.0f, 10.0f}, 2.0f), true},
        {"beyond the far plane", at({0.0f, 0.0f, 150.0f}, 10.0f), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(select_local_lights({c.light}, eye, view).size(), c.kept ? 1u : 0u) << c.what;
    }
}

TEST(SelectLocalLights, KeepsTheFourWhoseRangeComesNearestTheEye) {
    // Distance from the eye to each sphere of range: z 20 range 2 -> 18, z 10 range 2 -> 8,
    // z 14 range 1 -> 13, z -3 range 5 -> 0 (the eye is inside), z 5 range 1 -> 4. The one
    // at 18 is the fifth and goes; the nearest centre (z -3) is not what counts, its sphere is.
    const std::vector<LocalLight> lights = {
        at({0.0f, 0.0f, 20.0f}, 2.0f), at({0.0f, 0.0f, 10.0f}, 2.0f), at({0.0f, 0.0f, 14.0f}, 1.0f),
        at({0.0f, 0.0f, -3.0f}, 5.0f), at({0.0f, 0.0f, 5.0f}, 1.0f),
    };
    ASSERT_EQ(max_local_lights, 4);
    EXPECT_EQ(depths(select_local_lights(lights, eye, view)),
              (std::vector<float>{-3.0f, 5.0f, 10.0f, 14.0f}));
}

TEST(SelectLocalLights, PutsTheStrongerFirstWhenEquallyNearThenTheEarlier) {
    // Every sphere comes within 8 of the eye (z 10 range 2, z 9 range 1, z 11 range 3). The
    // strengths are the largest channels: 0.5, 2.0 and 0.5, so z 9 leads and the other two
    // keep their order.
    const std::vector<LocalLight> lights = {
        at({0.0f, 0.0f, 10.0f}, 2.0f, {0.5f, 0.1f, 0.1f, 1.0f}),
        at({0.0f, 0.0f, 9.0f}, 1.0f, {2.0f, 2.0f, 2.0f, 1.0f}),
        at({0.0f, 0.0f, 11.0f}, 3.0f, {0.1f, 0.1f, 0.5f, 1.0f}),
    };
    EXPECT_EQ(depths(select_local_lights(lights, eye, view)),
              (std::vector<float>{9.0f, 10.0f, 11.0f}));
}

class LocalLightOf : public bulwark::testing::WorldTest {
protected:
    engine::Light& light(engine::LightType type) {
        engine::SceneObject& object = world.create_object("light");
        object.transform().set_position({1.0f, 4.0f, 2.0f});
        // Forward (+z) turned 90 degrees about x points straight down.
        object.transform().set_rotation(engine::Quat::euler(90.0f, 0.0f, 0.0f));
        auto& light = object.add_component<engine::Light>();
        light.type = type;
        light.color = {1.0f, 0.5f, 0.25f, 1.0f};
        light.intensity = 2.0f;
        light.range = 6.0f;
        light.spot_angle = 120.0f;
        return light;
    }
};

TEST_F(LocalLightOf, ASpotLightShinesAlongItsForwardAxisWithItsColourTimesItsIntensity) {
    const std::optional<LocalLight> spot = local_light(light(engine::LightType::spot));
    ASSERT_TRUE(spot.has_value());
    EXPECT_NEAR(spot->position.y, 4.0f, 1e-5f);
    EXPECT_NEAR(spot->axis.x, 0.0f, 1e-5f);
    EXPECT_NEAR(spot->axis.y, -1.0f, 1e-5f);
    EXPECT_NEAR(spot->axis.z, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(spot->color.g, 1.0f);
    EXPECT_FLOAT_EQ(spot->color.b, 0.5f);
    EXPECT_FLOAT_EQ(spot->range, 6.0f);
    EXPECT_NEAR(spot->cone.cos_outer, 0.5f, 1e-5f);
}

TEST_F(LocalLightOf, APointLightShinesEveryWayAndADirectionalOneIsNoLocalLight) {
    const std::optional<LocalLight> point = local_light(light(engine::LightType::point));
    ASSERT_TRUE(point.has_value());
    EXPECT_EQ(point->axis.sqr_magnitude(), 0.0f);
    EXPECT_EQ(point->cone.cos_outer, all_around.cos_outer);
    EXPECT_FALSE(local_light(light(engine::LightType::directional)).has_value());
}

}  // namespace
}  // namespace bulwark::view
