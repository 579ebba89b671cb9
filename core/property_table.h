#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bulwark {

class config;

// One upgrade of the configuration's property table ("property_data"), its values read.
struct property_row {
    // "property_index": the upgrade, a player_property value.
    int id = 0;
    // "property_gold": the price of the first level.
    int gold = 0;
    // "property_max": the highest level.
    int max = 0;
    // "property_icon": the sprite of the page's row.
    std::string icon;
    // "property_name": the language id of the page's row title.
    int name = 0;
};

// The price and the level limit of the upgrade; nullopt when the table has no entry for it,
// or when the entry names no upgrade or its "property_gold" or "property_max" is missing, not
// an integer or (the price) negative. Such an entry is written to the debug log and left out
// rather than failing the purchase that reads it.
std::optional<property_row> property_price_row(const config& tables, int id);

// The page's rows, in the order the entries stand in the file: the entries whose price, limit, icon
// and name all read. Every entry left out is written to the debug log.
std::vector<property_row> property_rows(const config& tables);

}  // namespace bulwark
