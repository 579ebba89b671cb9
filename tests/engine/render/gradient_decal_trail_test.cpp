/*
 * Checks colour gradients, decals, trails, blits and the services that a render system provides in
 * a world. The gradient test needs no world, while the rest build a RenderSystem on the fixture's
 * world and reach the decal painter through it or by service lookup. Stepping the world moves the
 * clock, which stamps new decals, ages trail points and comes between destroying a target and the
 * paint that drops its decals. The decal tests give each paint its own size, so a size found later
 * tells which paint survived.
 */
#include <gtest/gtest.h>

#include "engine/base/trace.h"
#include "engine/math/quat.h"
#include "engine/render/gradient.h"
#include "engine/render/render_system.h"
#include "engine/render/trail_renderer.h"
#include "tests/support/headless_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_fixture.h"

namespace {

using engine::Color;
using engine::Gradient;
using engine::Vec3;

// Compares channel by channel within 1e-5, since interpolated values need not be exact; t only
// labels a failure.
void expect_color(Color expected, Color actual, float t) {
    EXPECT_NEAR(expected.r, actual.r, 1e-5f) << "at " << t;
    EXPECT_NEAR(expected.g, actual.g, 1e-5f) << "at " << t;
    EXPECT_NEAR(expected.b, actual.b, 1e-5f) << "at " << t;
    EXPECT_NEAR(expected.a, actual.a, 1e-5f) << "at " << t;
}

TEST(GradientTest, EvaluatesBetweenKeysAndClamps) {
    // Keys given out of order: red at 0, green at 0.5, blue at 1; alpha 1 at 0.2 falling to 0
    // at 0.6.
    const Gradient g(
        {{{0.0f, 0.0f, 1.0f}, 1.0f}, {{1.0f, 0.0f, 0.0f}, 0.0f}, {{0.0f, 1.0f, 0.0f}, 0.5f}},
        {{0.0f, 0.6f}, {1.0f, 0.2f}});
    struct Case {
        float t;
        Color expected;
    };
    // Colour and alpha have separate keys and are interpolated apart. At 0.5 the colour is exactly
    // the green key, while alpha is (0.5 - 0.2) / (0.6 - 0.2) = 0.75 of the way from 1 to 0, so
    // 0.25. At 0.75 alpha is past its last key and holds 0.
    const Case cases[] = {
        {-1.0f, {1.0f, 0.0f, 0.0f, 1.0f}},  // clamped to 0
        {0.0f, {1.0f, 0.0f, 0.0f, 1.0f}},
        {0.25f, {0.5f, 0.5f, 0.0f, 0.875f}},  // alpha a quarter of the way from 0.2 to 0.6
        {0.5f, {0.0f, 1.0f, 0.0f, 0.25f}},
        {0.75f, {0.0f, 0.5f, 0.5f, 0.0f}},
        {2.0f, {0.0f, 0.0f, 1.0f, 0.0f}},  // clamped to 1
    };
    for (const Case& c : cases) {
        expect_color(c.expected, g.evaluate(c.t), c.t);
    }
    // A gradient without keys is opaque white everywhere.
    expect_color(Color::white(), Gradient().evaluate(0.3f), 0.3f);
}

class RenderServicesTest : public bulwark::testing::WorldTest {
protected:
    // Members are built in order on the base fixture's world, so the services exist before any
    // test body looks them up.
    engine::RenderSystem render{world};
    engine::SceneObject& ground = world.create_object("ground");
};

TEST_F(RenderServicesTest, DecalsEvictOldestFirst) {
    engine::DecalPainter& painter = *world.find_service<engine::DecalPainter>();
    painter.set_max_decals(3);
    auto blood = std::make_shared<engine::Texture>();
    for (int i = 1; i <= 5; ++i) {
        // Stepping before each paint gives paint i the time i * frame_time, so the creation stamps
        // checked below differ.
        step();
        painter.paint(blood, ground, {static_cast<float>(i), 1.5f, 0.0f},
                      engine::Quat::euler(90.0f, 30.0f, 0.0f), static_cast<float>(i), 0.5f,
                      engine::DecalSides::front_only);
    }
    ASSERT_EQ(3u, painter.decals().size());
    for (int i = 0; i < 3; ++i) {
        // The list runs oldest first: with room for 3, paints 1 and 2 are gone, and index 0 holds
        // paint 3.
        const engine::Decal& d = painter.decals()[static_cast<std::size_t>(i)];
        EXPECT_FLOAT_EQ(static_cast<float>(i + 3), d.size);
        EXPECT_FLOAT_EQ(static_cast<float>(i + 3) * frame_time, d.created);
        EXPECT_EQ(&ground, d.target.get());
    }
    // Turned 90 degrees about x the decal projects straight down, so it faces up.
    EXPECT_EQ(Vec3::up(), painter.decals()[0].normal);
}

TEST_F(RenderServicesTest, DecalsOfDestroyedTargetsGoAtTheNextPaint) {
    engine::DecalPainter& painter = render.decals();
    engine::SceneObject& crate = world.create_object("crate");
    // Alpha 2 goes in and 1 is read back below: the painter limits it to full opacity.
    painter.paint(nullptr, crate, {}, {}, 1.0f, 2.0f, engine::DecalSides::both);
    painter.paint(nullptr, ground, {}, {}, 1.0f, 1.0f, engine::DecalSides::both);
    EXPECT_FLOAT_EQ(1.0f, painter.decals()[0].alpha);
    world.destroy(crate);
    // The step passes between the destroy and the next paint, so that paint finds the crate gone.
    // Of three paints two remain, and index 0 moves on to the first ground decal.
    step();
    painter.paint(nullptr, ground, {}, {}, 2.0f, 1.0f, engine::DecalSides::both);
    ASSERT_EQ(2u, painter.decals().size());
    EXPECT_EQ(&ground, painter.decals()[0].target.get());
}

std::vector<float> decal_sizes(const engine::DecalPainter& painter) {
    std::vector<float> sizes;
    for (const engine::Decal& d : painter.decals()) {
        sizes.push_back(d.size);
    }
    return sizes;
}

// Many paints, then the newest decals' targets go: the older ones dropped before stay gone.
TEST_F(RenderServicesTest, TheDecalsKeptAreTheNewestLiveOnesThroughManyPaints) {
    engine::DecalPainter& painter = render.decals();
    painter.set_max_decals(3);
    auto paint_on = [&](engine::SceneObject& target, float size) {
        painter.paint(nullptr, target, {}, {}, size, 1.0f, engine::DecalSides::both);
    };
    for (int i = 1; i <= 20; ++i) {
        paint_on(ground, static_cast<float>(i));
    }
    EXPECT_EQ(decal_sizes(painter), (std::vector<float>{18, 19, 20}));
    engine::SceneObject& crate = world.create_object("crate");
    engine::SceneObject& barrel = world.create_object("barrel");
    paint_on(crate, 21);
    paint_on(barrel, 22);
    world.destroy(crate);
    world.destroy(barrel);
    step();
    paint_on(ground, 23);
    EXPECT_EQ(decal_sizes(painter), (std::vector<float>{20, 23}));
}

// One paint and where it should end up: target_at, point and euler are the target's position and
// the projector's pose at the paint, while centre, normal and size are what placement() must give
// after the target has moved.
struct PlacementCase {
    const char* name;
    Vec3 target_at;
    Vec3 point;
    Vec3 euler;
    // The target's move and turn (yaw degrees) after the paint.
    Vec3 moved;
    float turned;
    float size_scale;
    Vec3 centre;
    Vec3 normal;
    float size;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

class DecalPlacement : public bulwark::testing::WorldTest,
                       public ::testing::WithParamInterface<PlacementCase> {
protected:
    engine::RenderSystem render{world};
};

TEST_P(DecalPlacement, LiesOnItsTargetAndMovesWithIt) {
    const PlacementCase& c = GetParam();
    engine::SceneObject& target = world.create_object("target");
    target.transform().set_position(c.target_at);
    engine::DecalPainter& painter = render.decals();
    painter.set_size_scale(c.size_scale);
    painter.paint(nullptr, target, c.point, engine::Quat::euler(c.euler), 12.0f, 1.0f,
                  engine::DecalSides::front_only);
    // The target moves only after the paint, so the placement has to be worked out from its
    // present pose. For on_a_walking_body the mark starts at offset (0.5, 1.2, -1) and projects
    // along z to (0.5, 1.2, 0). A yaw of 90 turns that to (0, 1.2, -0.5), and the target now at
    // (1, 0, 2) puts it at (1, 1.2, 1.5).
    target.transform().set_position(c.target_at + c.moved);
    target.transform().set_euler_angles(Vec3(0.0f, c.turned, 0.0f));
    const engine::DecalPlacement place = painter.placement(painter.decals().back());
    EXPECT_LT(Vec3::distance(place.centre, c.centre), 1e-4f)
        << place.centre.x << ", " << place.centre.y << ", " << place.centre.z;
    EXPECT_LT(Vec3::distance(place.normal, c.normal), 1e-4f)
        << place.normal.x << ", " << place.normal.y << ", " << place.normal.z;
    // The painted size 12 times the scale: 12 * 0.25 = 3 in the scaled case.
    EXPECT_FLOAT_EQ(place.size, c.size);
}

// The last argument turns each case's name into a part of the test's name, so names must be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Decals, DecalPlacement,
    ::testing::Values(
        // A mark painted 1.5 above the ground, projected straight down, lies on it.
        PlacementCase{"above_the_ground", Vec3(0.0f, 0.0f, 5.0f), Vec3(2.0f, 1.5f, -1.0f),
                      Vec3(90.0f, 30.0f, 0.0f), Vec3::zero(), 0.0f, 1.0f, Vec3(2.0f, 0.0f, -1.0f),
                      Vec3::up(), 12.0f},
        // A mark on a body, projected along z, lies across it and walks and turns with it.
        PlacementCase{"on_a_walking_body", Vec3(1.0f, 0.0f, 4.0f), Vec3(1.5f, 1.2f, 3.0f),
                      Vec3::zero(), Vec3(0.0f, 0.0f, -2.0f), 90.0f, 1.0f, Vec3(1.0f, 1.2f, 1.5f),
                      Vec3(-1.0f, 0.0f, 0.0f), 12.0f},
        // The scene's scale sizes the square drawn.
        PlacementCase{"scaled", Vec3::zero(), Vec3(0.0f, 3.0f, 0.0f), Vec3(90.0f, 0.0f, 0.0f),
                      Vec3::zero(), 0.0f, 0.25f, Vec3::zero(), Vec3::up(), 3.0f}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(RenderServicesTest, EveryPaintWritesADecalTraceLine) {
    bulwark::testing::TempDir dir;
    const auto path = dir.path() / "trace.jsonl";
    auto crater = std::make_shared<engine::Texture>();
    crater->name = "texture/crater_0";
    {
        // The trace lives in its own block so that it is destroyed before the file is read back.
        // It is deactivated first, or the active pointer would outlive it.
        engine::Trace trace(path.string());
        engine::Trace::set_active(&trace);
        render.decals().paint(crater, ground, {}, {}, 12.0f, 1.0f, engine::DecalSides::front_only);
        render.decals().paint(nullptr, ground, {}, {}, 2.5f, 1.0f, engine::DecalSides::both);
        engine::Trace::set_active(nullptr);
    }
    // No step has run, so frame and both times are 0. A paint without a texture still writes its
    // line, with an empty texture name.
    const std::string stamp = R"({"frame":0,"time":0,"real":0,"kind":"decal",)";
    EXPECT_EQ(bulwark::testing::lines_of(path),
              (std::vector<std::string>{
                  stamp + R"("texture":"texture/crater_0","target":"ground","size":12})",
                  stamp + R"("texture":"","target":"ground","size":2.5})"}));
}

TEST_F(RenderServicesTest, TrailRecordsMovesAndForgetsOldPoints) {
    auto& trail = world.create_object("bullet").add_component<engine::TrailRenderer>();
    // A lifetime of 0.25 falls between whole steps of 0.1, so rounding in the summed times cannot
    // decide whether a point has expired.
    trail.time = 0.25f;
    trail.min_vertex_distance = 0.5f;
    const float xs[] = {0.0f, 0.2f, 1.0f, 2.0f};
    for (float x : xs) {
        trail.transform().set_position({x, 0.0f, 0.0f});
        step_by(0.1f);
    }
    // 0.2 is too close to 0 to be recorded; the point at 0 (age 0.3) has expired.
    ASSERT_EQ(2u, trail.points().size());
    EXPECT_FLOAT_EQ(1.0f, trail.points()[0].position.x);
    EXPECT_FLOAT_EQ(2.0f, trail.points()[1].position.x);
    trail.emitting = false;
    trail.transform().set_position({5.0f, 0.0f, 0.0f});
    // Two more steps bring the point at 2 to age 0.2, still under 0.25, so it stays although
    // emitting is off.
    step_by(0.1f, 2);
    // Not emitting: the new position is not recorded and the point at 1 (age 0.3) expired.
    ASSERT_EQ(1u, trail.points().size());
    EXPECT_FLOAT_EQ(2.0f, trail.points()[0].position.x);
    // Clearing drops even a point that has not yet expired.
    trail.clear();
    EXPECT_TRUE(trail.points().empty());
}

TEST_F(RenderServicesTest, ServicesAreProvidedAndWithdrawn) {
    EXPECT_EQ(&render.settings(), world.find_service<engine::RenderSettings>());
    EXPECT_EQ(&render.screen(), world.find_service<engine::Screen>());
    auto target = std::make_shared<engine::RenderTexture>(64, 64);
    render.graphics().blit(nullptr, target);
    // Without a destination the blit is logged and not queued, so only the first one is counted.
    // Taking the blits also empties the queue.
    render.graphics().blit(nullptr, nullptr);
    EXPECT_TRUE(log.contains("blit ignored"));
    EXPECT_EQ(1u, render.graphics().take_blits().size());
    EXPECT_TRUE(render.graphics().pending_blits().empty());
    {
        // The inner block ends the render system while its world is still alive, so the lookup
        // shows that its destructor withdrew the service.
        engine::World other;
        { engine::RenderSystem temporary(other); }
        EXPECT_EQ(nullptr, other.find_service<engine::RenderSystem>());
    }
}

}  // namespace
