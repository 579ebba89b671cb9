#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/guide_calls.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class World;
}

namespace bulwark {

// The tutorial overlay: a mask that frames what the player must touch, a pointing hand, a
// text and a go-on label, driven by the "GameGuide" parts of the tutorial script. A click on
// its buttons runs the action the script set, which releases the script again.
class GameGuideUI : public engine::Component {
    BULWARK_COMPONENT(GameGuideUI)
    BULWARK_METHODS()

public:
    // Where the mask is placed: on a UI object, on a scene object, or where it last was.
    enum class MoveTag { UI = 1, Obj = 2, Pos = 3 };

    static constexpr const char* kMaskPath = "Container/Mask";
    static constexpr const char* kHandPath = "Hand";
    static constexpr const char* kTextPath = "Text";
    static constexpr const char* kNextPath = "Text/ClickNext";
    // The button whose click runs the main action.
    static constexpr const char* kMainButton = "Mian";
    // The battle HUD below the UI root; UI targets below it are on the HUD.
    static constexpr const char* kHudRoot = "battle_ui";
    static constexpr const char* kHudPath = "battle_ui/";
    // The pages below the UI root that cover the field and the HUD.
    static constexpr const char* kArsenalPage = "weapon_list";
    static constexpr const char* kPropertyPage = "property";
    // The delay of a scheduled action.
    static constexpr float kActionDelay = 0.01f;

    // Each found below the overlay on first use when the scene left it empty.
    engine::Ref<engine::SceneObject> m_mask;
    engine::Ref<engine::SceneObject> m_hand;
    engine::Ref<engine::SceneObject> m_text;
    engine::Ref<engine::SceneObject> m_next_ui;
    // Root of the UI targets of "MoveMask"; the overlay's parent when the scene left it empty.
    engine::Ref<engine::SceneObject> m_ui_root;
    std::string m_action;
    std::string m_other_action;
    // UI units per screen pixel, from the layout width of the overlay's UI.
    float _scale_x = 0.0f;
    float m_layout_width = 640.0f;
    bool isClose = false;
    // Sizes the lit hole of the mask to a UI target's size in layout units, or back to the
    // scene's own size (a zero size); the scene's layout sets it.
    std::function<void(engine::SceneObject& mask, engine::Vec2 size)> m_fit_hole;

    void visit_refs(engine::RefVisitor& v) override;
    void on_start() override;
    // Keeps the mask and the hand on the target while a step waits: the camera follows the
    // character and the HUD's anchored corners move when the window changes shape.
    void late_update() override;

    // Runs the overlay command of the list's first word; any other word does nothing here.
    void GameGuide(const std::vector<std::string>& args);
    void OnClick(engine::SceneObject* pressed);
    // The press and release of the frame. In a step that waits for what it frames to be used
    // rather than tapped (a UI target and no action), they press and release that target, or
    // the nearest object above it that takes presses, so that a finger in the frame holds the
    // stick.
    void OnPress(engine::SceneObject* pressed);
    void OnRelease(engine::SceneObject* pressed);
    void MoveMask(int tag, const std::string& target, float scale, float x, float y);
    void ShowHand(float rotate, float x, float y);
    void ShowText(int id, float x, float y);
    void ShowNextUI(int id);
    void HideGuideUI(bool close);
    void RunFuntion();
    void RunOtherFuntion();
    void SetGuideFuntion(const std::string& action);
    // The overlay action that releases the level script, the character and the zombies.
    void ContinueDirector();

private:
    void set_scale();
    void place_mask();
    // A step that frames the field or the HUD closes the pages that would cover it and shows
    // the HUD (while something is being placed, only when the step frames the HUD).
    void show_field(bool hud_target);
    engine::SceneObject* child(engine::Ref<engine::SceneObject>& field, const char* path);
    // Sets the pivot of the mask's parent widget, keeping the widget where it is.
    void set_container_pivot(float x, float y);
    // Schedules the named action and clears it; a name that names no action does nothing.
    void run(std::string& action);
    void press_held(bool pressed);

    // What the mask frames and its offset from it; the tap in the frame also presses a UI
    // target, so that a step that points at a button does what the button does.
    engine::Ref<engine::SceneObject> m_target;
    MoveTag m_target_kind = MoveTag::Pos;
    engine::Vec2 m_target_offset;
    // What the frame's press went on to, so that its release reaches the same object.
    engine::Ref<engine::SceneObject> m_held;
};

// What the game state asks of the tutorial overlay.
class screen_guide_calls : public guide_calls {
public:
    bool find_overlay(sys& game) override;
    void GameGuide(sys& game, const std::vector<std::string>& args) override;
    void close_overlay(sys& game) override;
};

// Hands the screens' side of the tutorial to the game state of the world.
void install_screen_guide_calls(engine::World& world);

}  // namespace bulwark
