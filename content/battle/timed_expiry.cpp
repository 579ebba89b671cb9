#include "content/battle/timed_expiry.h"

#include "engine/scene/world.h"

namespace bulwark::content {

void timed_expiry::on_start() {
    world().destroy(object(), m_seconds);
}

}  // namespace bulwark::content
