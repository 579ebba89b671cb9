#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "battle/defences/aircraft_bombing.h"
#include "battle/defences/creage_fort.h"
#include "battle/defences/fort_base.h"
#include "battle/defences/game_bottom_line.h"
#include "battle/survivors/surviving_base.h"
#include "content/battle/defence_content.h"
#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_event_binding.h"
#include "engine/ui/ui_follow_target.h"
#include "engine/ui/ui_sprite.h"
#include "tests/battle/defences/defence_fixture.h"

namespace bulwark {
namespace {

using testing::DefenceTest;

// The game's own configuration, so that every item the arsenal offers is checked.
class DefenceContentTest : public DefenceTest {
protected:
    DefenceContentTest() {
        const char* source = std::getenv("BULWARK_SOURCE_DIR");
        std::ifstream in(std::filesystem::path(source ? source : ".") / "content" / "assets" /
                         "config" / "config.xml");
        std::stringstream text;
        text << in.rdbuf();
        game->m_config->m_xml_data = text.str();
        game->m_config->load_xml();
    }

    // Each button of the edit HUD is pressable on the screen, shows its sign at a size a
    // finger hits and calls its handler on the defence.
    void expect_button(engine::SceneObject& hud, engine::SceneObject& root, const char* path,
                       const char* handler) {
        engine::SceneObject* button = hud.find_child(path);
        ASSERT_NE(button, nullptr) << path;
        EXPECT_NE(button->get_component<engine::UiCollider>(), nullptr) << path;
        auto* face = button->get_component<engine::UiSprite>();
        ASSERT_NE(face, nullptr) << path;
        EXPECT_GE(face->width(), 40.0f) << path;
        EXPECT_GE(face->height(), 40.0f) << path;
        EXPECT_TRUE(std::filesystem::exists(icons / (face->sprite_name() + ".png"))) << path;
        auto* binding = button->get_component<engine::UiEventBinding>();
        ASSERT_NE(binding, nullptr) << path;
        ASSERT_EQ(binding->entries().size(), 1u);
        EXPECT_EQ(binding->entries()[0].target.get(), &root);
        EXPECT_EQ(binding->entries()[0].method, handler);
    }

    // A copy being set up: its edit HUD follows it on the screen.
    void expect_defence(engine::SceneObject& copy) {
        EXPECT_TRUE(copy.compare_tag("fort"));
        EXPECT_EQ(copy.layer(), 0);
        EXPECT_NE(copy.get_component<engine::BoxCollider>(), nullptr);
        EXPECT_NE(copy.find_child("Plane"), nullptr);
        engine::SceneObject* hud = copy.get_component<FortBase>()->m_hud.get();
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->transform().parent(), &game->m_HUD_root->transform());
        auto* follow = hud->get_component<engine::UiFollowTarget>();
        ASSERT_NE(follow, nullptr);
        EXPECT_EQ(follow->target(), &copy);
        expect_button(*hud, copy, "edit/define", "DefineFort");
        expect_button(*hud, copy, "edit/cancel", "CancelFort");
        expect_button(*hud, copy, "destroy/button", "DestroyFort");
    }

    const std::filesystem::path icons =
        std::filesystem::path(std::getenv("BULWARK_SOURCE_DIR") ? std::getenv("BULWARK_SOURCE_DIR")
                                                                : ".") /
        "content" / "assets" / "icon";
};

// Every fort the configuration sells has a template that sets up from its row, with an intact
// and a damaged model; no two kinds share a colour.
TEST_F(DefenceContentTest, EveryFortOnSaleHasATemplateThatSetsUpFromItsRow) {
    std::set<std::tuple<float, float, float>> colours;
    const auto& forts_on_sale = game->m_config->get_fort_list();
    ASSERT_EQ(forts_on_sale.size(), 8u);
    for (const auto& [id, row] : forts_on_sale) {
        SCOPED_TRACE(id);
        engine::SceneObject* copy = forts->Getfort(id);
        ASSERT_NE(copy, nullptr);
        copy->set_active(true);
        expect_defence(*copy);
        FortBase& fort = *copy->get_component<FortBase>();
        EXPECT_NO_THROW(fort.InitFortDate(id));
        EXPECT_EQ(fort.fort_hp, fort.fort_Max_hp);
        EXPECT_GT(fort.fort_Max_hp, 0);
        ASSERT_TRUE(fort.fort_complete_mesh && fort.fort_incomplete_mesh);
        const engine::Color c =
            fort.fort_complete_mesh->get_component<engine::MeshRenderer>()->material().color();
        colours.insert({c.r, c.g, c.b});
    }
    EXPECT_EQ(colours.size(), forts_on_sale.size());
}

// Each of the seven kinds sets up from its row and its section, which its template is
// named after.
TEST_F(DefenceContentTest, EverySurvivorOnSaleHasATemplateThatSetsUpFromItsRowAndSection) {
    const auto& survivors = game->m_config->get_surviving_list();
    ASSERT_EQ(survivors.size(), 7u);
    std::set<std::string> kinds;
    for (const auto& [id, row] : survivors) {
        SCOPED_TRACE(id);
        engine::SceneObject* copy = forts->GetSurviving(id);
        ASSERT_NE(copy, nullptr);
        copy->set_active(true);
        expect_defence(*copy);
        auto* survivor = copy->get_component<SurvivingBase>();
        ASSERT_NE(survivor, nullptr);
        EXPECT_NO_THROW(survivor->InitFortDate(id));
        EXPECT_GT(survivor->fort_hp, 0);
        EXPECT_GT(survivor->guard_range, 0.0f);
        kinds.insert(survivor->type_name());
    }
    EXPECT_EQ(kinds.size(), survivors.size());
}

// The level's line stands across the field with its segments and hidden ruin; the strike's
// plane waits hidden; pools that exist already are the level's.
TEST_F(DefenceContentTest, TheLevelHasTheLineTheStrikeAndReusesThePools) {
    content::build_defences(world);
    auto* line = world.find_component<GameBottomLine>();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->object().compare_tag("fort"));
    EXPECT_EQ(game->m_enemyTaget.get(), &line->object());
    EXPECT_EQ(line->materials.size(), 6u);
    ASSERT_TRUE(line->end_obj);
    EXPECT_FALSE(line->end_obj->active_self());
    AircraftBombing* strike = game->m_aircraftBombing.get();
    ASSERT_NE(strike, nullptr);
    ASSERT_TRUE(strike->m_animator && strike->particle);
    EXPECT_FALSE(strike->m_animator->object().active_self());
    EXPECT_NE(strike->m_animator->object().get_component<AircraftBombingAnimatron>(), nullptr);
    EXPECT_EQ(world.find_components<CreageFort>(engine::IncludeInactive::yes).size(), 1u);
    EXPECT_EQ(game->m_CreageFort.get(), forts);
}

}  // namespace
}  // namespace bulwark
