#include "battle/drops/drop_pools.h"

#include "core/object_pool.h"
#include "core/other_item.h"
#include "core/sys.h"

namespace bulwark {

namespace {

struct DropsAhead {
    const char* pool;
    int count;
};

constexpr DropsAhead kDropsAhead[] = {
    {"coin", kCoinsAhead},
    {"dia", kDiamondsAhead},
    {"Drone_white", kDronesAhead},
};

}  // namespace

// A pool is made only for a template that is there: one made without would stay empty.
void keep_drops_ahead(sys* game) {
    if (!game || !game->m_other_item) {
        return;
    }
    OtherItem& items = *game->m_other_item;
    for (const DropsAhead& drops : kDropsAhead) {
        if (!items.GetOhter(drops.pool)) {
            continue;
        }
        if (!items.GetItemObjectPool(drops.pool)) {
            items.InitSurvivingObject(drops.pool);
        }
        items.GetItemObjectPool(drops.pool)->KeepCopiesAhead(drops.count);
    }
}

}  // namespace bulwark
