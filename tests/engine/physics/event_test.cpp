#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/physics/physics_fixture.h"

using bulwark::testing::PhysicsTest;
using engine::Vec3;
using Events = std::vector<std::string>;

namespace {

// Deactivates another object when its own object's trigger first touches something.
class Deactivator : public engine::Component {
    BULWARK_COMPONENT(Deactivator)
public:
    explicit Deactivator(engine::SceneObject* victim) : m_victim(victim) {}
    void on_trigger_enter(engine::Collider&) override { m_victim->set_active(false); }

private:
    engine::SceneObject* m_victim;
};

class Thrower : public engine::Component {
    BULWARK_COMPONENT(Thrower)
public:
    void on_trigger_enter(engine::Collider&) override { throw std::runtime_error("boom"); }
};

// Notes the enters and exits of its object's contacts, and no stays.
class EnterExitNoter : public engine::Component {
    BULWARK_COMPONENT(EnterExitNoter)
public:
    explicit EnterExitNoter(Events* journal) : m_journal(journal) {}
    void on_trigger_enter(engine::Collider& o) override { note("enter", o); }
    void on_trigger_exit(engine::Collider& o) override { note("exit", o); }

private:
    void note(const char* event, const engine::Collider& other) {
        m_journal->push_back(object().name() + ":" + event + ":" + other.object().name());
    }
    Events* m_journal;
};

// Its stay hook comes from a base class without a component declaration of its own.
class StayNoterBase : public engine::Component {
public:
    explicit StayNoterBase(Events* journal) : m_journal(journal) {}
    void on_trigger_stay(engine::Collider& o) override {
        m_journal->push_back(object().name() + ":stay:" + o.object().name());
    }

private:
    Events* m_journal;
};

class InheritedStayNoter : public StayNoterBase {
    BULWARK_COMPONENT(InheritedStayNoter)
public:
    using StayNoterBase::StayNoterBase;
};

class EventTest : public PhysicsTest {};

TEST_F(EventTest, TriggerMovedByItsTransformAgainstAStaticBox) {
    box("wall", {0, 0, 0});
    auto& probe = sphere("probe", {-2.3f, 0, 0}, 0.5f, true);
    listen(probe.object());
    listen(box("other", {0, 0, 30}).object());
    // The probe moves 0.5 along x before each frame. It touches the wall (x -0.5..0.5) while
    // its centre is within 1.0 of x 0: at x -0.8, -0.3, 0.2 and 0.7, not at -1.3 or 1.2.
    const std::vector<Events> expected = {
        {},                            // x -1.8
        {},                            // x -1.3
        {"probe:trigger_enter:wall"},  // x -0.8
        {"probe:trigger_stay:wall"},   // x -0.3
        {"probe:trigger_stay:wall"},   // x 0.2
        {"probe:trigger_stay:wall"},   // x 0.7
        {"probe:trigger_exit:wall"},   // x 1.2
        {},                            // x 1.7
    };
    for (std::size_t frame = 0; frame < expected.size(); ++frame) {
        probe.transform().translate({0.5f, 0, 0}, engine::Space::world);
        EXPECT_EQ(physics_frame(), expected[frame]) << "frame " << frame + 1;
    }
}

TEST_F(EventTest, BothObjectsHearTheEventAndHandlersThatThrowAreLogged) {
    auto& zone = box("zone", {0, 0, 0}, {2, 2, 2});
    zone.set_trigger(true);
    zone.object().add_component<Thrower>();
    listen(zone.object());
    listen(box("crate", {0.5f, 0, 0}).object());
    EXPECT_EQ(physics_frame(), (Events{"zone:trigger_enter:crate", "crate:trigger_enter:zone"}));
    EXPECT_TRUE(log.contains("exception in Thrower.on_trigger_enter on zone: boom"));
}

TEST_F(EventTest, StaysReachOnlyTheComponentsThatAnswerThem) {
    auto& zone = box("zone", {0, 0, 0}, {2, 2, 2});
    zone.set_trigger(true);
    zone.object().add_component<EnterExitNoter>(&journal);
    zone.object().add_component<InheritedStayNoter>(&journal);
    auto& crate = box("crate", {0.5f, 0, 0});
    crate.object().add_component<EnterExitNoter>(&journal);
    EXPECT_EQ(physics_frame(), (Events{"zone:enter:crate", "crate:enter:zone"}));
    EXPECT_EQ(physics_frame(), (Events{"zone:stay:crate"}));
    crate.object().transform().set_position({5, 0, 0});
    EXPECT_EQ(physics_frame(), (Events{"zone:exit:crate", "crate:exit:zone"}));
    EXPECT_TRUE(InheritedStayNoter(&journal).passes() & engine::pass_trigger_stay);
    EXPECT_FALSE(EnterExitNoter(&journal).passes() & engine::pass_trigger_stay);
    EXPECT_FALSE(EnterExitNoter(&journal).passes() & engine::pass_collision_stay);
}

TEST_F(EventTest, AStayHookAddedOrDestroyedDuringAContactCountsFromTheNextStep) {
    auto& zone = box("zone", {0, 0, 0}, {2, 2, 2});
    zone.set_trigger(true);
    zone.object().add_component<EnterExitNoter>(&journal);
    box("crate", {0.5f, 0, 0});
    EXPECT_EQ(physics_frame(), (Events{"zone:enter:crate"}));
    EXPECT_EQ(physics_frame(), Events{});
    auto& stays = zone.object().add_component<InheritedStayNoter>(&journal);
    EXPECT_EQ(physics_frame(), (Events{"zone:stay:crate"}));
    world.destroy(stays);
    EXPECT_EQ(physics_frame(), (Events{"zone:stay:crate"}));
    EXPECT_EQ(physics_frame(), Events{});
    EXPECT_EQ(zone.object().component_passes() & engine::pass_trigger_stay, 0u);
}

// The stay hooks are found by the components' places on their object, which move up when an
// earlier component goes.
TEST_F(EventTest, AStayStillReachesItsComponentAfterAnEarlierOneIsDestroyed) {
    auto& zone = box("zone", {0, 0, 0}, {2, 2, 2});
    zone.set_trigger(true);
    auto& first = zone.object().add_component<EnterExitNoter>(&journal);
    zone.object().add_component<InheritedStayNoter>(&journal);
    box("crate", {0.5f, 0, 0});
    EXPECT_EQ(physics_frame(), (Events{"zone:enter:crate"}));
    world.destroy(first);
    EXPECT_EQ(physics_frame(), (Events{"zone:stay:crate"}));
    EXPECT_EQ(physics_frame(), (Events{"zone:stay:crate"}));
    EXPECT_EQ(physics_frame(), (Events{"zone:stay:crate"}));
}

TEST_F(EventTest, TriggerSeesACharacterControllerMovingThroughIt) {
    auto& zone = box("zone", {2, 0, 0}, {1, 4, 4});
    zone.set_trigger(true);
    listen(zone.object());
    auto& walker = place("walker", {0, 0, 0});
    auto& controller = walker.add_component<engine::CharacterController>(0.5f, 2.0f);
    listen(walker);
    // The zone spans x 1.5..2.5 and the capsule reaches 0.5 either side of its centre, so they
    // touch while the centre is within 1.0..3.0: at x 1.2, 1.8 and 2.4, not at 0.6 or 3.6.
    const std::vector<Events> expected = {
        {},  // x 0.6
        {"zone:trigger_enter:walker", "walker:trigger_enter:zone"},
        {"zone:trigger_stay:walker", "walker:trigger_stay:zone"},
        {"zone:trigger_stay:walker", "walker:trigger_stay:zone"},
        {"zone:trigger_exit:walker", "walker:trigger_exit:zone"},  // x 3.6
    };
    for (std::size_t frame = 0; frame < expected.size(); ++frame) {
        float step = frame == 4 ? 1.2f : 0.6f;
        EXPECT_EQ(controller.move({step, 0, 0}), engine::collided_none);
        EXPECT_EQ(physics_frame(), expected[frame]) << "frame " << frame + 1;
    }
}

// Put away and renewed, "first" comes back as a collider made after "second": its pair with
// the zone goes after theirs, and a sphere overlap lists it last.
TEST_F(EventTest, ARenewedColliderSortsAsOneMadeNow) {
    auto& zone = box("zone", {0, 0, 0}, {4, 4, 4});
    zone.set_trigger(true);
    auto& first = box("first", {-1, 0, 0});
    auto& second = box("second", {1, 0, 0});
    listen(zone.object());
    EXPECT_EQ(physics_frame(), (Events{"zone:trigger_enter:first", "zone:trigger_enter:second"}));
    first.object().set_active(false);
    physics_frame();
    world.renew(first.object());
    first.object().set_active(true);
    EXPECT_EQ(physics_frame(), (Events{"zone:trigger_stay:second", "zone:trigger_enter:first"}));
    const std::vector<engine::Collider*> found = physics.overlap_sphere({0, 0, 0}, 3.0f);
    EXPECT_EQ(found, (std::vector<engine::Collider*>{&zone, &second, &first}));
}

TEST_F(EventTest, ObjectDeactivatedDuringDeliveryReceivesNothingMore) {
    // Pairs are delivered in creation order: (zone, first) before (zone, second). The zone's
    // handler deactivates "first" while (zone, first) is being delivered.
    auto& zone = box("zone", {0, 0, 0}, {4, 4, 4});
    zone.set_trigger(true);
    auto& first = box("first", {-1, 0, 0});
    auto& second = box("second", {1, 0, 0});
    zone.object().add_component<Deactivator>(&first.object());
    listen(zone.object());
    listen(first.object());
    listen(second.object());
    EXPECT_EQ(physics_frame(), (Events{"zone:trigger_enter:first", "zone:trigger_enter:second",
                                       "second:trigger_enter:zone"}));
    // The zone heard the enter, so it hears the exit once, at the next step.
    EXPECT_EQ(physics_frame(), (Events{"zone:trigger_exit:first", "zone:trigger_stay:second",
                                       "second:trigger_stay:zone"}));
    EXPECT_EQ(physics_frame(), (Events{"zone:trigger_stay:second", "second:trigger_stay:zone"}));
}

TEST_F(EventTest, EnterThatLostItsColliderBeforeDeliveryIsDroppedWithItsExit) {
    // The zone is created last, so (first, zone) is delivered before (second, zone); the
    // zone's handler deactivates "second" during the first pair, so the second pair's enter
    // reaches nobody, and no exit follows it.
    box("first", {-1, 0, 0});
    auto& second = box("second", {1, 0, 0});
    auto& zone = box("zone", {0, 0, 0}, {4, 4, 4});
    zone.set_trigger(true);
    zone.object().add_component<Deactivator>(&second.object());
    listen(second.object());
    listen(zone.object());
    EXPECT_EQ(physics_frame(), (Events{"zone:trigger_enter:first"}));
    EXPECT_EQ(physics_frame(), (Events{"zone:trigger_stay:first"}));
    second.object().set_active(true);
    EXPECT_EQ(physics_frame(), (Events{"zone:trigger_stay:first", "second:trigger_enter:zone",
                                       "zone:trigger_enter:second"}));
}

struct LeaveCase {
    const char* what;
    bool deactivate;  // else disable the collider
    Events at_next_step;
};

void PrintTo(const LeaveCase& c, std::ostream* out) {
    *out << c.what;
}

class LeaveTest : public EventTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, ExitFiresOnceAtTheNextStep) {
    auto& zone = box("zone", {0, 0, 0}, {2, 2, 2});
    zone.set_trigger(true);
    auto& crate = box("crate", {0.5f, 0, 0});
    listen(zone.object());
    listen(crate.object());
    physics_frame();
    EXPECT_EQ(physics_frame(), (Events{"zone:trigger_stay:crate", "crate:trigger_stay:zone"}));
    if (GetParam().deactivate) {
        crate.object().set_active(false);
    } else {
        crate.set_enabled(false);
    }
    EXPECT_EQ(physics_frame(), GetParam().at_next_step);
    EXPECT_EQ(physics_frame(), Events{});
}

INSTANTIATE_TEST_SUITE_P(
    Leaving, LeaveTest,
    ::testing::Values(
        // The crate's object stays active, so its other components hear the exit too.
        LeaveCase{
            "collider disabled", false, {"zone:trigger_exit:crate", "crate:trigger_exit:zone"}},
        // An inactive object hears nothing.
        LeaveCase{"object deactivated", true, {"zone:trigger_exit:crate"}}),
    [](const auto& case_info) { return case_info.param.deactivate ? "Deactivated" : "Disabled"; });

TEST_F(EventTest, DestroyedColliderEndsItsPairsSilently) {
    auto& zone = box("zone", {0, 0, 0}, {2, 2, 2});
    zone.set_trigger(true);
    auto& crate = box("crate", {0.5f, 0, 0});
    listen(zone.object());
    physics_frame();
    world.destroy(crate.object());
    physics_frame();  // the frame in which the destruction completes
    EXPECT_EQ(physics_frame(), Events{});
}

TEST_F(EventTest, StaticCollidersWithoutBodiesDoNotCollide) {
    listen(box("a", {0, 0, 0}).object());
    listen(box("b", {0.5f, 0, 0}).object());
    EXPECT_EQ(physics_frame(), Events{});
}

// A sphere trigger lying on a still box, as a mine lies on the ground, and a change to one of
// them made without moving either.
struct StillCase {
    const char* name;
    const char* what;
    void (*change)(engine::SphereCollider& mine, engine::BoxCollider& ground);
    Events at_next_step;
};

void PrintTo(const StillCase& c, std::ostream* out) {
    *out << c.what;
}

class StillPairTest : public EventTest, public ::testing::WithParamInterface<StillCase> {};

const Events still_stays = {"ground:trigger_stay:mine", "mine:trigger_stay:ground"};
const Events still_exits = {"ground:trigger_exit:mine", "mine:trigger_exit:ground"};

// A pair that nothing moves is not tested again, so each change must be seen as one.
TEST_P(StillPairTest, AChangeToAStillPairIsSeenAtTheNextStep) {
    auto& ground = box("ground", {0, 0, 0}, {4, 1, 4});
    auto& mine = sphere("mine", {0, 0.6f, 0}, 0.3f, true);
    listen(ground.object());
    listen(mine.object());
    EXPECT_EQ(physics_frame(), (Events{"ground:trigger_enter:mine", "mine:trigger_enter:ground"}));
    for (int step = 0; step < 3; ++step) {
        EXPECT_EQ(physics_frame(), still_stays) << "still step " << step;
    }
    GetParam().change(mine, ground);
    EXPECT_EQ(physics_frame(), GetParam().at_next_step);
    const bool parted = GetParam().at_next_step == still_exits;
    EXPECT_EQ(physics_frame(), parted ? Events{} : still_stays);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StillPairTest,
    ::testing::Values(StillCase{"Unchanged", "nothing",
                                [](engine::SphereCollider&, engine::BoxCollider&) {}, still_stays},
                      StillCase{"SphereShrinks", "the sphere shrinks off the box",
                                [](engine::SphereCollider& mine, engine::BoxCollider&) {
                                    mine.set_radius(0.05f);
                                },
                                still_exits},
                      StillCase{"BoxShrinks", "the box shrinks away from the sphere",
                                [](engine::SphereCollider&, engine::BoxCollider& ground) {
                                    ground.set_size({4, 0.2f, 4});
                                },
                                still_exits},
                      StillCase{"FilterLeavesOut", "the sphere's filter leaves the box out",
                                [](engine::SphereCollider& mine, engine::BoxCollider&) {
                                    mine.set_pair_filter(2, 2);
                                },
                                still_exits},
                      StillCase{"BoxBecomesATrigger", "the box becomes a trigger too",
                                [](engine::SphereCollider&, engine::BoxCollider& ground) {
                                    ground.set_trigger(true);
                                },
                                still_exits},
                      StillCase{"SwitchedOffAndOn", "the sphere is switched off and on again",
                                [](engine::SphereCollider& mine, engine::BoxCollider&) {
                                    mine.set_enabled(false);
                                    mine.set_enabled(true);
                                },
                                still_stays},
                      StillCase{"BoxGoesAndComesBack",
                                "the box goes and comes back within the frame",
                                [](engine::SphereCollider&, engine::BoxCollider& ground) {
                                    ground.transform().set_position({10, 0, 0});
                                    ground.transform().set_position({0, 0, 0});
                                },
                                still_stays}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// A trigger box lying on a still box goes through Bullet's narrow phase, which the pair
// skips while neither changes.
TEST_F(EventTest, AStillTriggerBoxOnABoxHearsTheChangesThatPartThem) {
    auto& ground = box("ground", {0, 0, 0}, {4, 1, 4});
    auto& stream = box("stream", {0, 0.8f, 0}, {1, 1, 1});
    stream.set_trigger(true);
    listen(stream.object());
    EXPECT_EQ(physics_frame(), Events{"stream:trigger_enter:ground"});
    for (int step = 0; step < 3; ++step) {
        EXPECT_EQ(physics_frame(), Events{"stream:trigger_stay:ground"}) << "still step " << step;
    }
    // Lifted clear of the ground by less than the bounds' margins, so the broad phase keeps
    // the pair and only the narrow phase tells it parted.
    stream.transform().set_position({0, 1.03f, 0});
    EXPECT_EQ(physics_frame(), Events{"stream:trigger_exit:ground"});
    EXPECT_EQ(physics_frame(), Events{});
    stream.transform().set_position({0, 0.8f, 0});
    EXPECT_EQ(physics_frame(), Events{"stream:trigger_enter:ground"});
    stream.set_size({1, 0.2f, 1});
    EXPECT_EQ(physics_frame(), Events{"stream:trigger_exit:ground"});
    ground.set_size({4, 1.8f, 4});
    EXPECT_EQ(physics_frame(), Events{"stream:trigger_enter:ground"});
    EXPECT_EQ(physics_frame(), Events{"stream:trigger_stay:ground"});
}

TEST_F(EventTest, TriggersPairWithEachOtherOnlyThroughABody) {
    listen(sphere("a", {0, 0, 0}, 1.0f, true).object());
    auto& b = sphere("b", {0.5f, 0, 0}, 1.0f, true);
    EXPECT_EQ(physics_frame(), Events{});
    auto& body = b.object().add_component<engine::Rigidbody>();
    body.set_use_gravity(false);
    EXPECT_EQ(physics_frame(), (Events{"a:trigger_enter:b"}));
}

}  // namespace
