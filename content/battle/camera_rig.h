#pragma once

namespace engine {
class World;
}  // namespace engine

namespace bulwark::content {

// The battle camera rig "cam_control" (kept from the start scene, else made here) with its
// child "FortEditCam", which carries the main camera and the drag component, following the
// character; and the grid overlay that edit mode shows over the placement cells.
void build_camera_rig(engine::World& world);

}  // namespace bulwark::content
