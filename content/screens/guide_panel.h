#pragma once

namespace engine {
class SceneObject;
}

namespace bulwark {
class sys;
}

namespace bulwark::content {

// The tutorial overlay at "Camera/layer3/GameGuideUI" below the UI root, hidden until the
// tutorial script shows it, and the marker of the tutorial's target cell ("item/fort_plane").
void build_guide_overlay(sys& state, engine::SceneObject& ui);

}  // namespace bulwark::content
