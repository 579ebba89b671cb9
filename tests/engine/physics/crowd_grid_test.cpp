#include "engine/physics/crowd_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "tests/support/case_name.h"

using engine::CrowdGrid;
using engine::CrowdMember;

namespace {

constexpr float radius = 0.5f;

struct Spot {
    float x, z;
};

// Members of radius 0.5 with serials 1, 2, ... placed in reverse order (so that the lists
// cannot owe their order to the placing), and what the one at `from` meets, by serial.
std::vector<std::uint64_t> met_from(CrowdGrid& grid, const std::vector<Spot>& spots, Spot from) {
    for (std::size_t i = spots.size(); i-- > 0;) {
        grid.place(CrowdGrid::no_slot, {nullptr, i + 1, spots[i].x, spots[i].z, radius});
    }
    const CrowdGrid::Slot self =
        grid.place(CrowdGrid::no_slot, {nullptr, 1000, from.x, from.z, radius});
    std::vector<std::uint64_t> met;
    grid.visit_neighbours(self, [&](const CrowdMember& other) {
        met.push_back(other.serial);
        return true;
    });
    return met;
}

// The cells are 2 wide (four times the largest radius); a neighbour is within 1 (the two
// radii) along x and along z.
struct NeighbourCase {
    const char* name;
    std::vector<Spot> others;
    Spot from;
    std::vector<std::uint64_t> met;
};

class CrowdGridNeighbours : public ::testing::TestWithParam<NeighbourCase> {};

TEST_P(CrowdGridNeighbours, MeetsThoseWithinReachInTheOrderTheyWereMade) {
    const NeighbourCase& c = GetParam();
    CrowdGrid grid;
    EXPECT_EQ(met_from(grid, c.others, c.from), c.met);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrowdGridNeighbours,
    ::testing::Values(
        NeighbourCase{"one cell", {{0.5f, 0.5f}, {1.2f, 0.9f}, {0.9f, 1.4f}}, {1, 1}, {1, 2, 3}},
        NeighbourCase{"across a cell border",
                      {{1.9f, 0.5f}, {2.1f, 0.5f}, {2.9f, 0.5f}},
                      {2.05f, 0.5f},
                      {1, 2, 3}},
        NeighbourCase{"across a corner of four cells",
                      {{1.8f, 1.8f}, {2.2f, 1.8f}, {1.8f, 2.2f}, {2.2f, 2.2f}},
                      {2, 2},
                      {1, 2, 3, 4}},
        NeighbourCase{"beyond reach, along either axis or across a border",
                      {{0, 0}, {1.01f, 0}, {0, -1.01f}, {-1.5f, 0.2f}},
                      {0, 0},
                      {1}},
        NeighbourCase{"below zero and across it",
                      {{0.3f, 0.3f}, {-2.1f, -0.2f}, {-1.1f, -0.9f}},
                      {-0.2f, -0.2f},
                      {1, 3}},
        NeighbourCase{"on the very spot", {{3, 3}, {3, 3}}, {3, 3}, {1, 2}},
        // Cells 4096 apart share a bucket of the table; they are told apart.
        NeighbourCase{"far apart", {{0, 0}, {8192, 0}, {0, 8192}, {-8192, -8192}}, {0, 0}, {1}}),
    [](const auto& case_info) { return bulwark::testing::case_name(case_info.param.name); });

TEST(CrowdGrid, AMemberMovedAcrossACellBorderIsMetWhereItNowStands) {
    CrowdGrid grid;
    const auto walker = grid.place(CrowdGrid::no_slot, {nullptr, 1, 1.5f, 0, radius});
    const auto left = grid.place(CrowdGrid::no_slot, {nullptr, 2, 1.0f, 0, radius});
    const auto right = grid.place(CrowdGrid::no_slot, {nullptr, 3, 3.4f, 0, radius});
    auto count = [&](CrowdGrid::Slot from) {
        int met = 0;
        grid.visit_neighbours(from, [&](const CrowdMember& other) {
            met += other.serial == 1 ? 1 : 0;
            return true;
        });
        return met;
    };
    EXPECT_EQ(count(left), 1);
    EXPECT_EQ(count(right), 0);
    for (float x = 1.6f; x < 3.0f; x += 0.1f) {
        grid.place(walker, {nullptr, 1, x, 0, radius});
    }
    ASSERT_GT(grid.member(walker).x, 2.5f);
    EXPECT_EQ(count(left), 0);
    EXPECT_EQ(count(right), 1);
}

TEST(CrowdGrid, ARemovedMemberIsNotMetAndItsSlotIsTakenAgain) {
    CrowdGrid grid;
    const auto self = grid.place(CrowdGrid::no_slot, {nullptr, 1, 0, 0, radius});
    const auto gone = grid.place(CrowdGrid::no_slot, {nullptr, 2, 0.3f, 0, radius});
    grid.place(CrowdGrid::no_slot, {nullptr, 3, 0.6f, 0, radius});
    grid.remove(gone);
    std::vector<std::uint64_t> met;
    grid.visit_neighbours(self, [&](const CrowdMember& other) {
        met.push_back(other.serial);
        return true;
    });
    EXPECT_EQ(met, (std::vector<std::uint64_t>{3}));
    EXPECT_EQ(grid.place(CrowdGrid::no_slot, {nullptr, 4, 0.2f, 0, radius}), gone);
}

TEST(CrowdGrid, AVisitThatReturnsFalseMeetsNoMore) {
    CrowdGrid grid;
    const auto self = grid.place(CrowdGrid::no_slot, {nullptr, 1, 0, 0, radius});
    for (std::uint64_t serial = 2; serial <= 4; ++serial) {
        grid.place(CrowdGrid::no_slot, {nullptr, serial, 0.1f, 0, radius});
    }
    std::vector<std::uint64_t> met;
    grid.visit_neighbours(self, [&](const CrowdMember& other) {
        met.push_back(other.serial);
        return met.size() < 2;
    });
    EXPECT_EQ(met, (std::vector<std::uint64_t>{2, 3}));
}

// The wide one (radius 3) stands in the second cell of 2 from the small one; they overlap, and
// only cells widened to 12 put them within two by two cells of each other.
TEST(CrowdGrid, AWiderMemberWidensTheCellsAndKeepsEveryNeighbour) {
    CrowdGrid grid;
    const auto small = grid.place(CrowdGrid::no_slot, {nullptr, 1, 0, 0, radius});
    grid.place(CrowdGrid::no_slot, {nullptr, 2, 1.9f, 0, radius});
    const auto wide = grid.place(CrowdGrid::no_slot, {nullptr, 3, 3.2f, 0, 3.0f});
    EXPECT_GE(grid.cell_size(), 12.0f);
    std::vector<std::uint64_t> met;
    grid.visit_neighbours(small, [&](const CrowdMember& other) {
        met.push_back(other.serial);
        return true;
    });
    EXPECT_EQ(met, (std::vector<std::uint64_t>{2, 3}));
    met.clear();
    grid.visit_neighbours(wide, [&](const CrowdMember& other) {
        met.push_back(other.serial);
        return true;
    });
    EXPECT_EQ(met, (std::vector<std::uint64_t>{1, 2}));
}

TEST(CrowdGrid, PositionsThatRanAwayStayInTheBorderCells) {
    CrowdGrid grid;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const auto a = grid.place(CrowdGrid::no_slot, {nullptr, 1, nan, 0, radius});
    const auto b = grid.place(CrowdGrid::no_slot, {nullptr, 2, inf, -inf, radius});
    const auto c = grid.place(CrowdGrid::no_slot, {nullptr, 3, 1e30f, 1e30f, radius});
    int met = 0;
    for (const auto slot : {a, b, c}) {
        grid.visit_neighbours(slot, [&](const CrowdMember&) { return ++met > 0; });
    }
    EXPECT_EQ(met, 0);
    grid.remove(b);
    grid.place(c, {nullptr, 3, 0, 0, radius});
}

std::vector<std::uint64_t> met_apart(const CrowdGrid& grid, CrowdGrid::Slot from) {
    std::vector<std::uint64_t> met;
    grid.visit_neighbours_apart(from, [&](const CrowdMember& other) {
        met.push_back(other.serial);
        return true;
    });
    return met;
}

TEST(CrowdGrid, AVisitApartPassesOverThoseOnTheVerySpotOnly) {
    CrowdGrid grid;
    const auto self = grid.place(CrowdGrid::no_slot, {nullptr, 1, 0.5f, 0.5f, radius});
    grid.place(CrowdGrid::no_slot, {nullptr, 2, 0.5f, 0.5f, radius});
    grid.place(CrowdGrid::no_slot, {nullptr, 3, 0.5f, 0.5f, radius});
    grid.place(CrowdGrid::no_slot, {nullptr, 4, 0.5f, 0.50001f, radius});
    grid.place(CrowdGrid::no_slot, {nullptr, 5, 0.5f, 0.5f, radius});
    grid.place(CrowdGrid::no_slot, {nullptr, 6, 2.5f, 0.5f, radius});
    grid.place(CrowdGrid::no_slot, {nullptr, 7, 0.5f, 0.5f, radius});
    EXPECT_EQ(met_apart(grid, self), (std::vector<std::uint64_t>{4}));
}

// Members walk between a few spots of two cells (so that runs on one spot form, break and form
// again), and some are taken away and placed again; after every step, what a visit apart meets
// from each member is what the full visit meets off its spot.
TEST(CrowdGrid, AVisitApartMeetsWhatTheFullVisitMeetsOffTheSpotWhileMembersMove) {
    const std::vector<Spot> spots{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.7f, 0.5f}, {1.9f, 0.5f},
                                  {2.1f, 0.5f}, {2.1f, 0.5f}, {0.5f, 0.5f}};
    constexpr std::size_t members = 12;
    CrowdGrid grid;
    std::vector<CrowdGrid::Slot> slots(members, CrowdGrid::no_slot);
    std::uint32_t state = 7;
    auto next = [&state](std::uint32_t below) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % below;
    };
    for (int step = 0; step < 400; ++step) {
        const std::size_t i = next(members);
        if (slots[i] != CrowdGrid::no_slot && next(5) == 0) {
            grid.remove(slots[i]);
            slots[i] = CrowdGrid::no_slot;
        } else {
            const Spot at = spots[next(static_cast<std::uint32_t>(spots.size()))];
            slots[i] = grid.place(slots[i], {nullptr, i + 1, at.x, at.z, radius});
        }
        for (const auto from : slots) {
            if (from == CrowdGrid::no_slot) {
                continue;
            }
            const CrowdMember& self = grid.member(from);
            std::vector<std::uint64_t> off_the_spot;
            grid.visit_neighbours(from, [&](const CrowdMember& other) {
                if (other.x != self.x || other.z != self.z) {
                    off_the_spot.push_back(other.serial);
                }
                return true;
            });
            ASSERT_EQ(met_apart(grid, from), off_the_spot) << "step " << step;
        }
    }
}

}  // namespace

namespace {

// A member on its way meets those within the two radii and the way of it, across the cells
// that takes, up to a quarter cell (0.5 here); the grid says when it cannot reach so far.
TEST(CrowdGrid, AVisitAlongMeetsThoseTheWayBringsWithinReach) {
    CrowdGrid grid;
    const std::vector<Spot> others = {{1.3f, 0}, {1.45f, 0}, {1.6f, 0}, {0, -1.45f}};
    for (std::size_t i = 0; i < others.size(); ++i) {
        grid.place(CrowdGrid::no_slot, {nullptr, i + 1, others[i].x, others[i].z, radius});
    }
    const CrowdGrid::Slot self = grid.place(CrowdGrid::no_slot, {nullptr, 1000, 0, 0, radius});
    const auto met_along = [&](float extra) {
        std::vector<std::uint64_t> met;
        grid.visit_along(self, extra, false, [&](const CrowdMember& other) {
            met.push_back(other.serial);
            return true;
        });
        return met;
    };
    EXPECT_EQ(met_along(0.0f), (std::vector<std::uint64_t>{}));
    EXPECT_EQ(met_along(0.4f), (std::vector<std::uint64_t>{1}));
    EXPECT_EQ(met_along(0.5f), (std::vector<std::uint64_t>{1, 2, 4}));
    EXPECT_TRUE(grid.reaches(0.5f));
    EXPECT_FALSE(grid.reaches(0.51f));
    EXPECT_FALSE(grid.reaches(-1.0f));
}

}  // namespace

namespace {

// A visit within a box meets each member whose centre lies within its radius (0.5) of the box,
// once, whether it walks the box's cells (a box narrower than the grid holds members) or, for a
// box wider than that, the members themselves.
TEST(CrowdGrid, AVisitWithinABoxMeetsEachMemberThatReachesIntoIt) {
    CrowdGrid grid;
    // A row along x, 0.75 apart (serials 1 to 12, x 0 to 8.25), one that ran away, one in the
    // cell at (1, 1), whose list is also the one of the cell at (-1, -1), and one removed.
    for (std::uint64_t i = 0; i < 12; ++i) {
        grid.place(CrowdGrid::no_slot, {nullptr, i + 1, 0.75f * static_cast<float>(i), 0, radius});
    }
    grid.place(CrowdGrid::no_slot, {nullptr, 13, 1e30f, 0, radius});
    grid.place(CrowdGrid::no_slot, {nullptr, 14, 3, 3, radius});
    grid.remove(grid.place(CrowdGrid::no_slot, {nullptr, 15, 1, 1, radius}));
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float x0, z0, x1, z1;
        std::vector<std::uint64_t> met;
    };
    const Case cases[] = {
        {"within one cell", 0.3f, -0.2f, 1.1f, 0.2f, {1, 2, 3}},
        {"across cell borders", 1.9f, 0.4f, 4.1f, 0.6f, {3, 4, 5, 6, 7}},
        {"just past a cell border", 2.0f, -0.1f, 2.1f, 0.1f, {3, 4}},
        {"over cells that share a list", -1.5f, -1.5f, 3.4f, 3.4f, {1, 2, 3, 4, 5, 6, 14}},
        {"beside the row", 3.0f, 0.6f, 4.0f, 1.0f, {}},
        {"past its end", 8.5f, -1.0f, 12.0f, 1.0f, {12}},
        {"wider than the grid holds members",
         -1e6f,
         -1e6f,
         1e6f,
         1e6f,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14}},
        {"everywhere", -inf, -inf, inf, inf, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint64_t> met;
        grid.visit_within(c.x0, c.z0, c.x1, c.z1,
                          [&](const CrowdMember& member) { met.push_back(member.serial); });
        std::sort(met.begin(), met.end());
        EXPECT_EQ(met, c.met) << c.name;
    }
}

}  // namespace
