/*
 * Checks how a world builds prototypes from registered builder functions, copies them into play,
 * and replaces one named scene with another. The fixtures' builders attach recorders that append
 * hook names to a journal shared by the test, so a typical test acts on the world, steps it where
 * needed and compares the journal with an expected order. Copies come in two ways: instantiated at
 * once, or made ahead and brought in later, and the tests hold both to the same order of hooks. A
 * closing test compares the random draws of two worlds with one seed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/engine/scene/recorder.h"
#include "tests/support/world_fixture.h"

using bulwark::testing::Recorder;
using bulwark::testing::WorldTest;
using engine::Ref;
using engine::SceneObject;
using Journal = std::vector<std::string>;

namespace {

// A component with a value and references, one inside its hierarchy and one outside.
class Linked : public engine::Component {
    BULWARK_COMPONENT(Linked)
public:
    int value = 0;
    Ref<SceneObject> inside;
    Ref<SceneObject> outside;
    std::vector<Ref<Linked>> peers;
    // Hands the references to the visitor, which is how a copy gets the chance to redirect them. A
    // new reference field has to be added here, or a visitor will not reach it. The plain value
    // needs no visit, and the base is called first so that whatever it visits is not lost.
    void visit_refs(engine::RefVisitor& v) override {
        Component::visit_refs(v);
        v(inside);
        v(outside);
        v(peers);
    }
};

class TemplateTest : public WorldTest {
protected:
    void SetUp() override {
        // The builder captures the fixture and reads outsider when it runs, not when it is added.
        // At this point outsider is still null; it is set after the call, so the template must not
        // be asked for before SetUp has finished.
        world.templates().add("unit/walker", [this](SceneObject& root) {
            SceneObject& head = root.create_child("head");
            auto& link = root.add_component<Linked>();
            link.value = 7;
            link.inside = head;
            link.outside = outsider;
            // A reference to a component on the child, held in a vector, so that copying has to
            // redirect component references and containers as well as a single object reference.
            link.peers.push_back(Ref<Linked>(&head.add_component<Linked>()));
            root.add_component<Recorder>(&journal, "walker");
        });
        outsider = &world.create_object("outsider");
    }
    SceneObject* outsider = nullptr;
};

TEST_F(TemplateTest, APrototypeIsBuiltOnceAndKeptOutOfTheScene) {
    SceneObject* first = world.templates().get("unit/walker");
    ASSERT_NE(first, nullptr);
    // The object takes the part of the key after the slash as its name.
    EXPECT_EQ(first->name(), "walker");
    // The same pointer on the second call shows that the builder did not run again.
    EXPECT_EQ(world.templates().get("unit/walker"), first);
    EXPECT_EQ(world.templates().get("unit/none"), nullptr);
    EXPECT_EQ(world.find("walker"), nullptr);
    EXPECT_TRUE(journal.empty());  // no hooks on a template
    // A frame is run as well, in case creation had merely been put off until the next step.
    step();
    EXPECT_TRUE(journal.empty());
}

TEST_F(TemplateTest, InstantiateCopiesFieldsRemapsInsideRefsAndRunsCreationInTheCall) {
    SceneObject* proto = world.templates().get("unit/walker");
    SceneObject& copy = world.instantiate(*proto);
    EXPECT_EQ(copy.name(), "walker(Clone)");
    // No step has run since instantiate, so both hooks must have run inside the call. The start
    // hook is not among them; it waits for a frame.
    EXPECT_EQ(journal, (Journal{"walker:create", "walker:enable"}));
    auto* link = copy.get_component<Linked>();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->value, 7);
    // Compared with the copy's own child: a reference copied as it stands would still point at the
    // head of the prototype.
    EXPECT_EQ(link->inside.get(), copy.find_child("head"));
    // The outsider is not part of the copied hierarchy and has no counterpart in the copy, so this
    // reference has to stay as it was.
    EXPECT_EQ(link->outside.get(), outsider);
    ASSERT_EQ(link->peers.size(), 1u);
    EXPECT_EQ(link->peers[0].get(), copy.find_child("head")->get_component<Linked>());
}

TEST_F(TemplateTest, LaterCopiesSeeChangesMadeToTheTemplate) {
    SceneObject* proto = world.templates().get("unit/walker");
    // get returns the prototype itself, so a change made through the pointer is what the next
    // instantiate reads: 42 here instead of the builder's 7.
    proto->get_component<Linked>()->value = 42;
    proto->set_tag("enemy");
    SceneObject& copy = world.instantiate(*proto, engine::Vec3(1, 2, 3), engine::Quat::identity());
    EXPECT_EQ(copy.get_component<Linked>()->value, 42);
    EXPECT_EQ(copy.tag(), "enemy");
    EXPECT_EQ(copy.transform().position(), engine::Vec3(1, 2, 3));
}

TEST_F(TemplateTest, CopyingALiveObjectWorksTheSameWay) {
    SceneObject& live = world.instantiate(*world.templates().get("unit/walker"));
    // Differs from the template's 7, so the 9 expected below can come from the live object alone.
    live.get_component<Linked>()->value = 9;
    SceneObject& again = world.instantiate(live);
    // The suffix is added to the source's current name, so a copy of a copy carries it twice.
    EXPECT_EQ(again.name(), "walker(Clone)(Clone)");
    EXPECT_EQ(again.get_component<Linked>()->value, 9);
    EXPECT_EQ(again.get_component<Linked>()->inside.get(), again.find_child("head"));
}

TEST_F(TemplateTest, AnInactiveTemplateCopyIsCreatedOnActivation) {
    // The inactive state is copied along with the rest. Creation is then held back until
    // activation, when create and enable run together inside set_active.
    world.templates().get("unit/walker")->set_active(false);
    SceneObject& copy = world.instantiate(*world.templates().get("unit/walker"));
    EXPECT_TRUE(journal.empty());
    copy.set_active(true);
    EXPECT_EQ(journal, (Journal{"walker:create", "walker:enable"}));
}

// Copies a pool makes ahead: in play, a kept copy brought in must start and take its turns as
// a copy instantiated then would, after everything made before that moment.
class KeptCopyTest : public TemplateTest {
protected:
    // The hooks of the frame in which a copy comes (made by copy) and of the next, after an
    // object made before it.
    template <class Copy>
    Journal frame_after(Copy copy) {
        // This object is made and stepped before the copy comes, so its own create, enable and
        // start hooks are over and cleared away. What it adds afterwards is its regular turns,
        // against which the copy's place in the order can be read.
        world.create_object("later").add_component<Recorder>(&journal, "later");
        step();
        journal.clear();
        // Runs between two frames with the journal empty, so hooks that run inside the call itself
        // stand at the front of the result.
        copy();
        step();
        // Whether a fixed step falls in the frame depends on the frame time, not on the copy.
        std::erase_if(journal, [](const std::string& e) { return e.ends_with(":fixed"); });
        // Returned by value, so a test can hold one run's result while a second run clears and
        // refills the journal.
        return journal;
    }
    Journal frame_after_bringing_in(SceneObject& kept) {
        return frame_after([&] { world.bring_in(kept, outsider); });
    }
};

TEST_F(KeptCopyTest, AKeptCopyHasNoHooksAndIsFoundNowhere) {
    // Read before the template is first asked for, so neither building the prototype nor making
    // the kept copy may raise the count.
    const std::uint64_t made = world.components_made();
    SceneObject& kept = world.make_kept_copy(*world.templates().get("unit/walker"));
    step(3);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(world.components_made(), made);
    // Even a search that includes inactive objects must miss both the prototype's component and
    // the kept copy's.
    EXPECT_EQ(world.find_component<Linked>(engine::IncludeInactive::yes), nullptr);
    EXPECT_EQ(kept.name(), "walker(Clone)");
    // References are already redirected when the copy is made, not when it is brought in.
    EXPECT_EQ(kept.get_component<Linked>()->inside.get(), kept.find_child("head"));
}

TEST_F(KeptCopyTest, BroughtInItIsCreatedAtOnceAndTakesItsTurnAfterWhatWasMadeBefore) {
    // Made before "later" exists, yet expected to update after it: the place in the order comes
    // from the moment of bringing in, not from the moment of making.
    SceneObject& kept = world.make_kept_copy(*world.templates().get("unit/walker"));
    const Journal frame = frame_after_bringing_in(kept);
    EXPECT_EQ(frame, (Journal{"walker:create", "walker:enable", "walker:start", "later:update",
                              "walker:update", "later:late", "walker:late"}));
    EXPECT_EQ(kept.parent(), outsider);
    EXPECT_EQ(world.find("walker(Clone)"), &kept);
}

TEST_F(KeptCopyTest, BroughtInItMatchesACopyInstantiatedThen) {
    SceneObject& kept = world.make_kept_copy(*world.templates().get("unit/walker"));
    const Journal brought = frame_after_bringing_in(kept);
    // Both objects of the first run have to go, or their turns would show up in the second run's
    // journal and the two could not match.
    world.destroy(kept);
    world.destroy(*world.find("later"));
    step();
    const Journal instantiated =
        frame_after([&] { world.instantiate(*world.templates().get("unit/walker"), outsider); });
    EXPECT_EQ(instantiated, brought);
}

TEST_F(KeptCopyTest, AnInactiveKeptCopyIsCreatedWhenActivated) {
    world.templates().get("unit/walker")->set_active(false);
    // Brought in without a parent, so it becomes a root, and the check at the end expects it as
    // the last one.
    SceneObject& copy = world.bring_in(world.make_kept_copy(*world.templates().get("unit/walker")));
    EXPECT_TRUE(journal.empty());
    copy.set_active(true);
    EXPECT_EQ(journal, (Journal{"walker:create", "walker:enable"}));
    EXPECT_EQ(world.roots().back(), &copy);
}

TEST_F(KeptCopyTest, ADroppedKeptCopyGoesWithoutHooks) {
    // The Ref turns false once its object is gone, so the test can ask about the copy after
    // dropping it.
    Ref<SceneObject> kept(&world.make_kept_copy(*world.templates().get("unit/walker")));
    world.drop_kept(*kept);
    step();
    EXPECT_FALSE(kept);
    EXPECT_TRUE(journal.empty());
}

class SceneTest : public WorldTest {
protected:
    void SetUp() override {
        world.scenes().add("menu", [this](engine::World& w) {
            w.create_object("menu root").add_component<Recorder>(&journal, "menu");
        });
        world.scenes().add("level", [this](engine::World& w) {
            // The child b is made after its parent a and both get a recorder, which fixes the
            // order of create and enable that the tests expect.
            SceneObject& a = w.create_object("a");
            a.add_component<Recorder>(&journal, "a");
            w.create_object("b", &a).add_component<Recorder>(&journal, "b");
        });
    }
};

TEST_F(SceneTest, LoadingCreatesEveryObjectBeforeAnyStart) {
    ASSERT_TRUE(world.load_scene("level"));
    step();
    // Six entries cover two hooks each for creation and one start each; whatever the rest of the
    // frame adds is left out.
    Journal head(journal.begin(), journal.begin() + 6);
    EXPECT_EQ(head,
              (Journal{"a:create", "a:enable", "b:create", "b:enable", "a:start", "b:start"}));
}

TEST_F(SceneTest, AsyncLoadFinishesOnALaterFrameAndKeepsMarkedObjects) {
    world.load_scene("menu");
    SceneObject& keeper = world.create_object("keeper");
    SceneObject& kept_child = world.create_object("kept child", &keeper);
    // The child is marked, not the root. The test then expects the unmarked keeper to outlive the
    // load, so a mark on a child holds the root above it too.
    world.keep_across_loads(kept_child);
    Ref<SceneObject> menu_root(world.find("menu root"));
    step();
    journal.clear();
    auto load = world.load_scene_async("level");
    EXPECT_FALSE(load->done);
    EXPECT_TRUE(menu_root);
    step();  // the load completes at the end of the next frame
    EXPECT_TRUE(load->done);
    EXPECT_FALSE(load->failed);
    EXPECT_FALSE(menu_root);
    EXPECT_NE(world.find("keeper"), nullptr);
    EXPECT_NE(world.find("a"), nullptr);
    EXPECT_EQ(world.scene_name(), "level");
    // Turns taken during the frame are skipped to find the first hook caused by the load. It must
    // be the old scene's disable, so the old objects leave before those of the new scene are
    // created.
    auto first_hook = std::find_if(journal.begin(), journal.end(), [](const std::string& e) {
        return !e.ends_with(":update") && !e.ends_with(":late") && !e.ends_with(":fixed");
    });
    ASSERT_NE(first_hook, journal.end());
    EXPECT_EQ(*first_hook, "menu:disable");
}

TEST_F(SceneTest, AnAsyncLoadThatStartsOverTakesTheKeptObjectsToo) {
    world.load_scene("menu");
    world.keep_across_loads(world.create_object("keeper"));
    step();
    // Loads the scene that is already running. With KeptObjects::go the mark on keeper no longer
    // protects it, and the single root left is the newly made one.
    auto load = world.load_scene_async("menu", engine::World::KeptObjects::go);
    step();
    EXPECT_TRUE(load->done);
    EXPECT_EQ(world.find("keeper"), nullptr);
    ASSERT_EQ(world.roots().size(), 1u);
    EXPECT_EQ(world.roots()[0]->name(), "menu root");
}

TEST_F(SceneTest, AnUnknownSceneReportsFailure) {
    auto load = world.load_scene_async("nowhere");
    // failed is set by the call itself, with no frame in between, and done is not set along with
    // it, so code waiting on a load has to look at both.
    EXPECT_TRUE(load->failed);
    EXPECT_FALSE(load->done);
    EXPECT_FALSE(world.load_scene("nowhere"));
    EXPECT_TRUE(log.contains("scene not found: nowhere"));
}

}  // namespace

namespace {

// Marks and sound picks draw from their own generator: however many of them a fight makes,
// the game's draws stay those of the seed.
TEST(WorldRandom, EffectsDrawsLeaveTheGamesDrawsAlone) {
    engine::World plain(7);
    engine::World dressed(7);
    for (int i = 0; i < 50; ++i) {
        // Fifty draws in one world and none in the other: with a shared generator, the comparisons
        // below would be fifty draws apart.
        dressed.effects_random().range(-180.0f, 180.0f);
    }
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(plain.random().range(0, 1000), dressed.random().range(0, 1000)) << i;
    }
    // With the same seed the two generators must still differ in their first value, so effects do
    // not simply repeat the game's sequence.
    EXPECT_NE(engine::World(7).effects_random().value(), engine::World(7).random().value());
}

}  // namespace
