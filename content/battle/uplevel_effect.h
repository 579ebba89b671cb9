#pragma once

namespace engine {
class SceneObject;
}

namespace bulwark::content {

// The glow the character shows when it buys an upgrade or is revived: a short rising burst of
// golden sparks, gone after a second.
void build_uplevel_effect(engine::SceneObject& root);

}  // namespace bulwark::content
