/*
 * Turns the text entries of the configuration's property table into typed rows. Both public
 * functions go through price_row, which checks the id, the price and the limit; property_rows then
 * asks for an icon and a name as well, so an upgrade can have a price row and still be absent from
 * the page. A value that does not read costs only its own entry, with one log line for the first
 * check that failed.
 */
#include "core/property_table.h"

#include "core/config.h"
#include "core/parse.h"
#include "engine/base/log.h"

namespace bulwark {

namespace {

// Both ends count: ids 1 to 7 pass price_row, while 0 and 8 are left out.
constexpr int kFirstUpgrade = 1;
constexpr int kLastUpgrade = 7;

std::optional<std::string> value_at(const config::entry& entry, std::string_view key) {
    auto it = entry.find(key);
    if (it == entry.end()) {
        return std::nullopt;
    }
    return it->second;
}

void leave_out(int id, const std::string& why) {
    engine::DebugLog::write("config: property_data " + std::to_string(id) + " " + why +
                            "; left out");
}

// The integer at the key, else nullopt with the reason logged.
std::optional<int> int_at(const config::entry& entry, int id, std::string_view key) {
    const std::optional<std::string> text = value_at(entry, key);
    if (!text) {
        leave_out(id, "has no " + std::string(key));
        return std::nullopt;
    }
    const std::optional<int> value = parse_int(*text);
    if (!value) {
        leave_out(id, "has " + std::string(key) + " \"" + *text + "\", not an integer");
    }
    return value;
}

// Fills id, gold and max only; icon and name keep their defaults until property_rows sets them.
std::optional<property_row> price_row(const config::entry& entry, int id) {
    if (id < kFirstUpgrade || id > kLastUpgrade) {
        leave_out(id, "names no upgrade");
        return std::nullopt;
    }
    const std::optional<int> gold = int_at(entry, id, "property_gold");
    if (!gold) {
        return std::nullopt;
    }
    // A price of 0 passes; -1 leaves the entry out.
    if (*gold < 0) {
        leave_out(id, "has a negative property_gold");
        return std::nullopt;
    }
    const std::optional<int> max = int_at(entry, id, "property_max");
    if (!max) {
        return std::nullopt;
    }
    property_row row;
    row.id = id;
    row.gold = *gold;
    row.max = *max;
    return row;
}

}  // namespace

std::optional<property_row> property_price_row(const config& tables, int id) {
    const config::table& list = tables.get_property_list();
    auto it = list.find(id);
    // An id absent from the table gives nullopt without a log line, unlike an entry that fails a
    // check.
    return it == list.end() ? std::nullopt : price_row(it->second, id);
}

std::vector<property_row> property_rows(const config& tables) {
    std::vector<property_row> rows;
    for (const int id : tables.get_property_order()) {
        const config::entry& entry = tables.get_property_list().at(id);
        std::optional<property_row> row = price_row(entry, id);
        if (!row) {
            continue;
        }
        const std::optional<std::string> icon = value_at(entry, "property_icon");
        // An icon that is present but empty counts as missing.
        if (!icon || icon->empty()) {
            leave_out(id, "has no property_icon");
            continue;
        }
        const std::optional<int> name = int_at(entry, id, "property_name");
        if (!name) {
            continue;
        }
        row->icon = *icon;
        row->name = *name;
        rows.push_back(std::move(*row));
    }
    return rows;
}

}  // namespace bulwark
