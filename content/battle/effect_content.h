#pragma once

namespace engine {
class SceneObject;
}

namespace bulwark::content {

// The muzzle flash of a gun, kept hidden under its muzzle: a blinking light, a glow and
// flash variants that face the camera. A gun that shows a copy per shot (copies) gets a flash
// that ends itself; one that holds its flash shown while it fires keeps it.
engine::SceneObject& add_muzzle_flash(engine::SceneObject& muzzle, bool copies);

// The light of a blast: it flares orange and dies out as the blast ages.
void add_explosion_light(engine::SceneObject& blast, float speed);

// The fort gun's flash light, switching on and off while the flash is shown.
void add_gun_light(engine::SceneObject& flash);

}  // namespace bulwark::content
