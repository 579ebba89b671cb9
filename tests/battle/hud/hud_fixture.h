#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "battle/hud/damage_text.h"
#include "battle/hud/hud_base.h"
#include "battle/hud/hud_calls.h"
#include "core/config.h"
#include "core/message_center.h"
#include "core/other_item.h"
#include "core/sys.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/services/device.h"
#include "engine/ui/ui_floating_text.h"
#include "engine/ui/ui_follow_target.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_progress_bar.h"
#include "tests/support/world_fixture.h"

namespace bulwark::testing {

// The bus and the game state with a language table, the HUD classes registered, the two HUD
// templates of the scene, the pool of damage numbers and a main camera at the origin looking down
// +z on a 1280 x 720 screen. The first frame has run.
class HudTest : public WorldTest {
protected:
    static constexpr const char* kLanguage = R"(<root>
        <part type="7003" v0="换弹" v1="Reloading"/>
        <part type="42" v0="装填" v1="Loading"/>
    </root>)";

    HudTest() {
        setenv("LANGUAGE", "en_US", 1);
        m_device = std::make_unique<engine::Device>();
        world.provide<engine::Device>(m_device.get());
        world.provide<engine::Screen>(&screen);
        install_battle_hud_calls(world);
        world.create_object("bus").add_component<cmessage_center>();
        make_game();
        make_camera();
        game->m_HUD_root = &world.create_object("hud_root");
        game->m_HUD_item = &make_hud_template("HUD_item", false);
        game->m_HUDFort_item = &make_hud_template("HUDFort_item", true);
        game->m_damage_text_root = &world.create_object("damage_text_root");
        // The pools gather their templates before the first frame.
        step();
    }

    // A unit HUD as the game state makes it, for that type.
    HudBase& unit_hud(const std::string& type = "zombie_walker") {
        return *game->AddUnitHUD(type)->get_component<HudBase>();
    }

    static engine::UiProgressBar& bar(const HudBase& hud, const char* path) {
        return *hud.object().find_child(path)->get_component<engine::UiProgressBar>();
    }

    engine::Screen screen;
    sys* game = nullptr;
    engine::SceneObject* damage_text_template = nullptr;

private:
    void make_game() {
        engine::SceneObject& object = world.create_object("sys");
        object.set_active(false);
        game = &object.add_component<sys>();
        engine::SceneObject& config_object = object.create_child("config");
        auto& table = config_object.add_component<config>();
        table.m_xml_data = "<configs/>";
        table.m_xml_language = kLanguage;
        game->m_config = &table;
        engine::SceneObject& pools = world.create_object("other_item");
        damage_text_template = &pools.create_child("damage_text");
        damage_text_template->set_active(false);
        damage_text_template->add_component<damage_text>();
        damage_text_template->create_child("Label").add_component<engine::UiLabel>();
        game->m_other_item = &pools.add_component<OtherItem>();
        object.set_active(true);
    }

    void make_camera() {
        engine::SceneObject& object = world.create_object("camera");
        object.set_tag(engine::Camera::main_tag);
        object.add_component<engine::Camera>();
    }

    // Inactive, as a template in the scene is: the bar, the reload bar (hidden) with its
    // caption, the follow and floating-text components; the fort's buttons and caption.
    engine::SceneObject& make_hud_template(const char* name, bool fort) {
        engine::SceneObject& item = world.create_object(name);
        item.set_active(false);
        item.add_component<engine::UiFollowTarget>();
        item.add_component<engine::UiFloatingText>();
        item.create_child("Sprite").add_component<engine::UiProgressBar>();
        engine::SceneObject& reload = item.create_child("reload");
        reload.add_component<engine::UiProgressBar>();
        reload.create_child("Label").add_component<engine::UiLabel>();
        reload.set_active(false);
        if (fort) {
            item.create_child("edit");
            item.create_child("destroy");
            item.create_child("info");
        }
        return item;
    }

    std::unique_ptr<engine::Device> m_device;
};

}  // namespace bulwark::testing
