#include <gtest/gtest.h>

#include <vector>

#include "battle/drops/drone.h"
#include "core/message_types.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_root.h"
#include "tests/battle/drops/drop_fixture.h"

namespace bulwark::testing {
namespace {

using engine::Vec3;

// The drone template sweeps 5 units either side; at 1/64 s a frame the 10 s of sweeping end
// with frame 640, the time drops below 0 in frame 641 and the drone leaves in frame 642; its
// return is due 3 s (192 frames) later, in frame 834.
constexpr int kLeaveFrame = 642;
constexpr int kGoneFrame = 834;

class DroneTest : public DropTest {
protected:
    DroneTest() {
        element = &world.create_object("StartGame");
        drone = game->GetOhterItem("Drone_white")->get_component<Drone>();
    }

    bool shown() const { return drone->object().active_self(); }
    float x() const { return drone->transform().local_position().x; }

    engine::SceneObject* element = nullptr;
    Drone* drone = nullptr;
};

TEST_F(DroneTest, SweepsEdgeToEdgeTurningAtEightyFivePercentThenLeavesAndReturnsToItsPool) {
    ASSERT_NE(drone, nullptr);
    EXPECT_FALSE(shown());
    drone->Pos(&element->transform());
    EXPECT_TRUE(shown());
    EXPECT_EQ(drone->transform().position(), Vec3(7.0f, 8.0f, 0.0f));
    EXPECT_EQ(drone->m_taget_pos, Vec3(-5.0f, 8.0f, 0.0f));

    std::vector<float> turned_at;
    for (int frame = 1; frame < kLeaveFrame; ++frame) {
        const float before = x();
        const bool heading_left = drone->isLeft;
        step_by(kSixtyFourth);
        if (drone->isLeft != heading_left) {
            turned_at.push_back(before);
        } else if (drone->m_time > 0.0f) {
            // No turn while heading for the edge it has not reached.
            EXPECT_FALSE(heading_left ? before < -4.25f : before > 4.25f) << "frame " << frame;
        }
        ASSERT_FALSE(drone->isEnd) << "frame " << frame;
        ASSERT_LE(x(), 7.0f);
        ASSERT_GE(x(), -5.0f);
    }
    ASSERT_GE(turned_at.size(), 2u);
    for (std::size_t i = 0; i < turned_at.size(); ++i) {
        // The first turn is at the left edge, then they alternate.
        if (i % 2 == 0) {
            EXPECT_LT(turned_at[i], -4.25f) << "turn " << i;
        } else {
            EXPECT_GT(turned_at[i], 4.25f) << "turn " << i;
        }
    }

    const float leaving_from = x();
    step_by(kSixtyFourth);
    ASSERT_TRUE(drone->isEnd);
    EXPECT_FLOAT_EQ(drone->m_taget_pos.x, leaving_from > 0.0f ? -15.0f : 15.0f);
    EXPECT_FLOAT_EQ(drone->m_taget_pos.z, 10.0f);
    step_by(kSixtyFourth, kGoneFrame - kLeaveFrame - 1);
    EXPECT_TRUE(shown());
    step_by(kSixtyFourth);
    EXPECT_FALSE(shown());
    EXPECT_EQ(bus->count(std::string(msg::show_double_glod)), 0);
}

TEST_F(DroneTest, ATapPostsTheOfferOnceAndAPendingReturnNeverCutsTheNextSweepShort) {
    drone->Pos(&element->transform());
    std::vector<float> first;
    for (int frame = 1; frame <= 100; ++frame) {
        step_by(kSixtyFourth);
        first.push_back(x());
    }
    step_by(kSixtyFourth, kLeaveFrame - 100);
    ASSERT_TRUE(drone->isEnd);

    drone->OnClick(nullptr);
    EXPECT_FALSE(shown());
    // Neither the due return nor the depth updates outlive the tap.
    EXPECT_FALSE(drone->is_invoking());
    step_by(kSixtyFourth, 2);
    EXPECT_EQ(bus->count(std::string(msg::show_double_glod)), 1);

    // The next intermission takes the same drone from its pool and starts it again.
    Drone* again = game->GetOhterItem("Drone_white")->get_component<Drone>();
    ASSERT_EQ(again, drone);
    again->Pos(&element->transform());
    EXPECT_EQ(drone->transform().position(), Vec3(7.0f, 8.0f, 0.0f));
    std::vector<float> second;
    for (int frame = 1; frame <= 100; ++frame) {
        step_by(kSixtyFourth);
        second.push_back(x());
    }
    EXPECT_EQ(second, first);
    // Past the first sweep's due return, and still sweeping.
    step_by(kSixtyFourth, kGoneFrame - kLeaveFrame);
    EXPECT_TRUE(shown());
    EXPECT_FALSE(drone->isEnd);
    EXPECT_EQ(bus->count(std::string(msg::show_double_glod)), 1);
}

TEST_F(DroneTest, WithoutATargetItStaysInItsPool) {
    const Vec3 before = drone->transform().position();
    drone->Pos(nullptr);
    step_by(kSixtyFourth, 5);
    EXPECT_FALSE(shown());
    EXPECT_EQ(drone->transform().position(), before);
}

// A camera 10 units up looking straight down (its up is world +z), orthographic with half a
// view height of 5 units. The element 180 layout units above the middle of a 1280 x 720 layout
// lies three quarters up the screen, which the camera sees (0.75 - 0.5) x 10 = 2.5 units along
// +z; 180 below gives -2.5.
TEST_F(DroneTest, TakesItsDepthFromTheTrackedElementThroughTheMainCameraEveryHalfSecond) {
    engine::SceneObject& eye = world.create_object("eye");
    eye.transform().set_position(Vec3(0.0f, 10.0f, 0.0f));
    eye.transform().set_euler_angles(Vec3(90.0f, 0.0f, 0.0f));
    eye.set_tag(engine::Camera::main_tag);
    auto& camera = eye.add_component<engine::Camera>();
    camera.orthographic = true;
    camera.orthographic_size = 5.0f;
    engine::SceneObject& ui = world.create_object("ui");
    ui.add_component<engine::UiRoot>().set_fit(engine::UiFit::width);
    engine::SceneObject& start = ui.create_child("StartGame");
    start.transform().set_local_position(Vec3(0.0f, 180.0f, 0.0f));

    drone->Pos(&start.transform());
    EXPECT_NEAR(drone->m_localPosition_z, 2.5f, 1e-4f);
    EXPECT_NEAR(drone->m_taget_pos.z, 2.5f, 1e-4f);

    start.transform().set_local_position(Vec3(0.0f, -180.0f, 0.0f));
    step_by(kSixtyFourth, 31);
    EXPECT_NEAR(drone->m_localPosition_z, 2.5f, 1e-4f);
    step_by(kSixtyFourth);
    EXPECT_NEAR(drone->m_localPosition_z, -2.5f, 1e-4f);
}

// A perspective camera 10 units behind the drone's launch point (7, 8, 0), looking along +z:
// every screen point at the launch point's distance along the view (10) lies in the plane z = 0,
// where the drone flies in sight, not at the camera's z of -10.
TEST_F(DroneTest, OnAPerspectiveCameraTheDepthIsTheLaunchPointsDistanceAlongTheView) {
    engine::SceneObject& eye = world.create_object("eye");
    eye.transform().set_position(Vec3(0.0f, 8.0f, -10.0f));
    eye.set_tag(engine::Camera::main_tag);
    eye.add_component<engine::Camera>();
    engine::SceneObject& ui = world.create_object("ui");
    ui.add_component<engine::UiRoot>().set_fit(engine::UiFit::width);
    engine::SceneObject& start = ui.create_child("StartGame");
    start.transform().set_local_position(Vec3(200.0f, 120.0f, 0.0f));

    drone->Pos(&start.transform());
    EXPECT_NEAR(drone->m_localPosition_z, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace bulwark::testing
