/*
 * Runs the title screen: the start reads the saved records and volume, and each update writes the
 * records out as text. Page switching, map choice, deletion and quitting are registered by name in
 * the method table. Choosing a map saves the slider's volume before the scene changes, because the
 * player's start reads it back from the preferences.
 */
#include "samples/shooter2d/menu.h"

#include "engine/canvas/canvas.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/services/device.h"
#include "samples/shooter2d/shooter_common.h"

namespace bulwark::shooter2d {

// Built once, on the first call, on top of Component's table. A method that is not added here has
// no entry under its name.
const engine::MethodTable& Menu::method_table() {
    static const engine::MethodTable table = [] {
        engine::MethodTable t(&Component::method_table());
        t.add("SetPage", &Menu::SetPage);
        t.add("PlayMap", &Menu::PlayMap);
        t.add("DeleteHighscore", &Menu::DeleteHighscore);
        t.add("QuitGame", &Menu::QuitGame);
        return t;
    }();
    return table;
}

void Menu::visit_refs(engine::RefVisitor& v) {
    Component::visit_refs(v);
    v(menuPage);
    v(playPage);
    v(optionsPage);
    v(highscoreText);
    v(volumeSlider);
}

void Menu::on_start() {
    auto* prefs = world().find_service<engine::PrefStore>();
    if (!prefs) {
        return;
    }
    highscore = prefs->get_int("Highscore", 0);
    highestWave = prefs->get_int("Highest Wave", 0);
    // The player's volume is kept: full volume only until one has been chosen.
    const float volume = prefs->has_key("Volume") ? prefs->get_float("Volume", 0.0f) : 1.0f;
    if (engine::CanvasSlider* slider = volumeSlider.get()) {
        slider->set_value(volume);
    }
}

void Menu::update() {
    if (engine::CanvasText* t = highscoreText.get()) {
        t->text = "Highscore: " + std::to_string(highscore) +
                  "\nHighest Wave: " + std::to_string(highestWave);
    }
}

// Compares the name with each page, so showing one hides the other two; an unknown name hides all
// three.
void Menu::SetPage(const std::string& page) {
    const std::pair<const char*, engine::SceneObject*> pages[] = {
        {"menu", menuPage.get()}, {"play", playPage.get()}, {"options", optionsPage.get()}};
    for (const auto& [name, object] : pages) {
        if (object) {
            object->set_active(page == name);
        }
    }
}

void Menu::PlayMap(const std::string& map) {
    // The numbers index kSceneNames. Any other map name gives -1 and leaves before the volume is
    // stored.
    const int scene = map == "grass" ? 1 : map == "road" ? 2 : -1;
    if (scene < 0) {
        return;
    }
    if (auto* prefs = world().find_service<engine::PrefStore>()) {
        prefs->set_float("Volume", volumeSlider.get() ? volumeSlider.get()->value() : 1.0f);
    }
    load_scene(world(), scene);
}

void Menu::DeleteHighscore() {
    if (auto* prefs = world().find_service<engine::PrefStore>()) {
        prefs->set_int("Highscore", 0);
        prefs->set_int("Highest Wave", 0);
    }
    // The fields are cleared along with the store because on_start reads it just once; update
    // would otherwise go on showing the old records.
    highscore = 0;
    highestWave = 0;
}

void Menu::QuitGame() {
    if (auto* device = world().find_service<engine::Device>()) {
        device->quit();
    }
}

}  // namespace bulwark::shooter2d
