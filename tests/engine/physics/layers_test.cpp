#include <gtest/gtest.h>

#include "engine/physics/layers.h"

using engine::every_layer_except;
using engine::layer_bit;
using engine::LayerMask;
using engine::Layers;

namespace {

Layers battlefield(int enemy, int fort, int terrain, int player) {
    Layers layers;
    if (enemy >= 0)
        layers.set_name(enemy, "enemy");
    if (fort >= 0)
        layers.set_name(fort, "fort");
    if (terrain >= 0)
        layers.set_name(terrain, "terrain");
    if (player >= 0)
        layers.set_name(player, "player");
    return layers;
}

TEST(LayerBit, ShiftCountIsTakenModulo32) {
    struct Case {
        int layer;
        LayerMask bit;
    };
    // Worked by hand: n & 31 in two's complement.
    const Case cases[] = {{0, 1u},  {5, 32u},          {31, 0x80000000u}, {32, 1u},
                          {33, 2u}, {-1, 0x80000000u}, {-3, 0x20000000u}, {-32, 1u}};
    for (const Case& c : cases) {
        EXPECT_EQ(layer_bit(c.layer), c.bit) << "layer " << c.layer;
    }
}

TEST(Layers, NamesMapBothWaysAndMissingNamesAreMinusOne) {
    Layers layers = battlefield(8, 9, -1, -1);
    EXPECT_EQ(layers.name_to_layer("Default"), 0);
    EXPECT_EQ(layers.name_to_layer("enemy"), 8);
    EXPECT_EQ(layers.name_to_layer("terrain"), -1);
    EXPECT_EQ(layers.layer_to_name(9), "fort");
    EXPECT_EQ(layers.layer_to_name(3), "");
    EXPECT_EQ(layers.layer_to_name(40), "");
    EXPECT_EQ(layers.mask("terrain"), 0x80000000u);
    EXPECT_EQ(layers.mask_of({"enemy", "fort", "terrain"}), 0x300u);
}

TEST(Layers, OutOfRangeIndexIsIgnored) {
    Layers layers;
    layers.set_name(32, "nowhere");
    layers.set_name(-1, "nowhere");
    EXPECT_EQ(layers.name_to_layer("nowhere"), -1);
}

// The battlefield's queries, each worked out by hand from the layer numbers.
struct MaskCase {
    const char* what;
    int enemy, fort, terrain, player;
    LayerMask aim;     // every layer except "enemy"
    LayerMask bullet;  // bit ((mask enemy) + (mask fort)) % 32
    LayerMask decal;   // bit (mask terrain) % 32
    LayerMask blast;   // every layer except (player + fort + enemy) % 32
};

const MaskCase mask_cases[] = {
    // Named layers 5 and above: 256 + 512 = 768, 768 % 32 = 0; 1024 % 32 = 0; 11 + 9 + 8 = 28.
    {"all at 5 or above", 8, 9, 10, 11, 0xFFFFFEFFu, 1u, 1u, ~(1u << 28)},
    // enemy 1, fort 2: 2 + 4 = 6 -> bit 6; terrain 3: 8 -> bit 8; 1 + 2 + 4 = 7.
    {"low layers", 1, 2, 3, 4, 0xFFFFFFFDu, 1u << 6, 1u << 8, ~(1u << 7)},
    // enemy 3, fort 4: 8 + 16 = 24; terrain 2: 4; player 20: 20 + 4 + 3 = 27.
    {"mixed", 3, 4, 2, 20, 0xFFFFFFF7u, 1u << 24, 1u << 4, ~(1u << 27)},
    // Missing names are -1: masks 0x80000000 each, their sum wraps to 0; -3 wraps to bit 29.
    {"none named", -1, -1, -1, -1, 0x7FFFFFFFu, 1u, 1u, ~(1u << 29)},
    // Missing enemy (0x80000000) plus fort 4 (16) = 0x80000010, % 32 = 16; -1 + 4 + 30 = 33.
    {"enemy missing", -1, 4, 12, 30, 0x7FFFFFFFu, 1u << 16, 1u, ~(1u << 1)},
};

TEST(LayerMasks, BattlefieldRulesFollowTheWraparoundArithmetic) {
    for (const MaskCase& c : mask_cases) {
        Layers l = battlefield(c.enemy, c.fort, c.terrain, c.player);
        LayerMask aim = every_layer_except(l.name_to_layer("enemy"));
        LayerMask bullet = layer_bit(static_cast<int>((l.mask("enemy") + l.mask("fort")) % 32u));
        LayerMask decal = layer_bit(static_cast<int>(l.mask("terrain") % 32u));
        int sum = l.name_to_layer("player") + l.name_to_layer("fort") + l.name_to_layer("enemy");
        LayerMask blast = every_layer_except(sum % 32);
        EXPECT_EQ(aim, c.aim) << c.what;
        EXPECT_EQ(bullet, c.bullet) << c.what;
        EXPECT_EQ(decal, c.decal) << c.what;
        EXPECT_EQ(blast, c.blast) << c.what;
    }
}

}  // namespace
