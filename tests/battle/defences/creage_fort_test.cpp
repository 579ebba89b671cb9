#include <gtest/gtest.h>

#include "battle/defences/creage_fort.h"
#include "battle/defences/fort_base.h"
#include "core/object_pool.h"
#include "tests/battle/defences/defence_fixture.h"

namespace bulwark {
namespace {

using testing::DefenceTest;

std::string template_name(const engine::SceneObject& copy) {
    std::string name = copy.name();
    return name.substr(0, name.find("(Clone)"));
}

// Fort 1 and survivor 1 share an id but not a pool: each table has its own, made on the
// first request under a child named with the id, from "item/" + the row's "prefab".
TEST_F(DefenceTest, EachFortAndSurvivorTypeGetsItsOwnPoolOnFirstRequest) {
    engine::SceneObject* fence = forts->Getfort(1);
    engine::SceneObject* spikes = forts->Getfort(2);
    engine::SceneObject* bowman = forts->GetSurviving(1);
    ASSERT_TRUE(fence && spikes && bowman);
    EXPECT_EQ(template_name(*fence), "FortMuZhaLan");
    EXPECT_EQ(template_name(*spikes), "FortDiCi");
    EXPECT_EQ(template_name(*bowman), "SurvuvingBow");
    EXPECT_EQ(fence->parent()->name(), "1");
    EXPECT_EQ(spikes->parent()->name(), "2");
    EXPECT_EQ(bowman->parent()->name(), "1");
    EXPECT_NE(fence->parent(), bowman->parent());
    EXPECT_EQ(fence->parent()->parent(), &forts->object());
    EXPECT_EQ(forts->fort_objectPool.size(), 2u);
    EXPECT_EQ(forts->surviving_objectPool.size(), 1u);

    forts->Getfort(1);
    EXPECT_EQ(forts->object().transform().children().size(), 3u);
}

TEST_F(DefenceTest, AReturnedFortIsHandedOutAgainAndAnUnknownTypeTakesNothingBack) {
    FortBase& fence = place(1);
    forts->Pushfort(1, &fence.object());
    EXPECT_FALSE(fence.object().active_self());
    forts->Pushfort(3, &fence.object());
    forts->PushSurviving(1, &fence.object());
    EXPECT_EQ(forts->fort_objectPool[1]->instances.size(), 1u);
    EXPECT_EQ(forts->Getfort(1), &fence.object());
}

TEST_F(DefenceTest, PlacingAFortTakesItAndSetsItUp) {
    forts->PlaceFort(2);
    FortBase* spikes = forts->fort_objectPool[2]->object().get_component_in_children<FortBase>(
        engine::IncludeInactive::yes);
    ASSERT_NE(spikes, nullptr);
    EXPECT_EQ(spikes->fort_type, 2);
    EXPECT_EQ(spikes->fort_Max_hp, 101);
}

// A row whose prefab names no template gives a pool that hands out nothing.
TEST_F(DefenceTest, APrefabWithoutTemplateHandsOutNothing) {
    EXPECT_EQ(forts->Getfort(4), nullptr);
    EXPECT_TRUE(log.contains("no template 'item/FortNowhere'"));
}

// The fort pools end with their waiting objects; the next request makes a fresh pool object
// with the same name. The survivor pool stays as it was.
TEST_F(DefenceTest, ARestartEndsTheFortPoolsAndKeepsTheSurvivorPools) {
    FortBase& fence = place(1);
    forts->Pushfort(1, &fence.object());
    engine::Ref<engine::SceneObject> old_pool(&forts->fort_objectPool[1]->object());
    engine::SceneObject* bowman = forts->GetSurviving(1);
    forts->PushSurviving(1, bowman);
    engine::Ref<engine::SceneObject> waiting(&fence.object());

    forts->RestartGame();
    step();
    EXPECT_TRUE(forts->fort_objectPool.empty());
    EXPECT_FALSE(waiting);
    EXPECT_FALSE(old_pool);
    engine::SceneObject* fresh = forts->Getfort(1);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->parent()->name(), "1");
    EXPECT_EQ(forts->GetSurviving(1), bowman);
}

}  // namespace
}  // namespace bulwark
