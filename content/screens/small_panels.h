#pragma once

namespace engine {
class LivesManager;
class SceneObject;
}  // namespace engine

namespace bulwark {
class sys;
}

namespace bulwark::content {

// The small panels under the UI root, laid out for a 1280 x 720 layout, each built hidden.

// The prompt toast "prompt" (text at "Sprite/Label"), drawn above everything and never in the
// way of a touch, as the game state's toast; also hands the screens' side of the prompt calls
// to the game state.
void build_prompt_toast(sys& state, engine::SceneObject& ui);
// The one-button box "single_box" and the confirm box "double_box": a text at "Sprite/Label"
// over a dimmed screen that keeps touches off whatever lies behind.
engine::SceneObject& build_single_box(engine::SceneObject& ui);
engine::SceneObject& build_double_box(engine::SceneObject& ui);
// The shop "shop": the gold at hand and the ad item at "frame/items/ad" (its button "buy",
// its lock "lock" with the countdown "lock/time").
engine::SceneObject& build_shop_panel(engine::SceneObject& ui);
// The lives panel "player_life", told by the lives manager when its lives or its time text
// change.
engine::SceneObject& build_player_life_panel(engine::SceneObject& ui, engine::LivesManager* lives);

}  // namespace bulwark::content
