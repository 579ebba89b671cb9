#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "battle/drops/drop_pools.h"
#include "core/object_pool.h"
#include "tests/battle/drops/drop_fixture.h"

namespace bulwark::testing {
namespace {

struct PoolCase {
    const char* pool;
    int ahead;
};

void PrintTo(const PoolCase& c, std::ostream* out) {
    *out << c.pool;
}

class DropPoolsTest : public DropTest, public ::testing::WithParamInterface<PoolCase> {
protected:
    ObjectPool* pool() const { return game->m_other_item->GetItemObjectPool(GetParam().pool); }
};

// A level's build gives each pool its copies before the battle; they serve the battle's
// heaviest moment, and the next level's build adds none for copies already made.
TEST_P(DropPoolsTest, ALevelsBuildKeepsTheCopiesItsBattleHasOutAtOnce) {
    keep_drops_ahead(game);
    ASSERT_NE(pool(), nullptr);
    const auto ahead = static_cast<std::size_t>(GetParam().ahead);
    EXPECT_EQ(pool()->kept(), ahead);
    for (std::size_t i = 0; i < ahead; ++i) {
        ASSERT_NE(game->GetOhterItem(GetParam().pool), nullptr);
    }
    EXPECT_EQ(pool()->kept(), 0u);
    EXPECT_EQ(pool()->made(), ahead) << "every copy out came from those kept";
    keep_drops_ahead(game);
    EXPECT_EQ(pool()->kept(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Drops, DropPoolsTest,
                         ::testing::Values(PoolCase{"coin", kCoinsAhead},
                                           PoolCase{"dia", kDiamondsAhead},
                                           PoolCase{"Drone_white", kDronesAhead}));

// A pool made for a name with no template would stay empty for the rest of the run.
TEST_F(DropTest, NoPoolIsMadeAheadForADropWithoutTemplate) {
    std::erase_if(game->m_other_item->other_item,
                  [](const auto& item) { return item->name() == "Drone_white"; });
    keep_drops_ahead(game);
    EXPECT_EQ(game->m_other_item->GetItemObjectPool("Drone_white"), nullptr);
    EXPECT_NE(game->m_other_item->GetItemObjectPool("coin"), nullptr);
}

}  // namespace
}  // namespace bulwark::testing
