#pragma once

namespace engine {
class SceneObject;
}

namespace bulwark::content {

// The upgrade page "property", hidden until the HUD's upgrade button opens it: the title
// "background/slogan/slogan", the gold at hand "background/res/gold/label", the scroll view
// "background/scroll" with its grid "Grid" and its hint "Sprite", the row template
// "background/item" (its "title", "icon/Sprite", "icon/level", and the button "buy" with its
// price "buy/price") and the close button "background/close".
engine::SceneObject& build_property_page_panel(engine::SceneObject& ui);

}  // namespace bulwark::content
