#pragma once

namespace engine {

// Routes Bullet's allocations through free lists by size (once; later calls do nothing). It
// runs before main wherever the physics world is linked in, before Bullet has allocated
// anything, since a block must go back to the allocator it came from.
bool install_bullet_memory();

}  // namespace engine
