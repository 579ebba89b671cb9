#pragma once

#include <string>

#include "engine/scene/component.h"

namespace engine {
class CanvasSlider;
class CanvasText;
}  // namespace engine

namespace bulwark::shooter2d {

// The sample's title scene: the pages "menu", "play" and "options", the high score and the
// volume.
class Menu : public engine::Component {
    BULWARK_COMPONENT(Menu)
    BULWARK_METHODS()
public:
    int highscore = 0;
    int highestWave = 0;
    engine::Ref<engine::SceneObject> menuPage;
    engine::Ref<engine::SceneObject> playPage;
    engine::Ref<engine::SceneObject> optionsPage;
    engine::Ref<engine::CanvasText> highscoreText;
    engine::Ref<engine::CanvasSlider> volumeSlider;

    void SetPage(const std::string& page);
    // "grass" or "road".
    void PlayMap(const std::string& map);
    void DeleteHighscore();
    void QuitGame();

    void visit_refs(engine::RefVisitor& v) override;

protected:
    void on_start() override;
    void update() override;
};

}  // namespace bulwark::shooter2d
