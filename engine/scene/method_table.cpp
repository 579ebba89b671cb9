/*
 * Searches a class's own table before its bases, so a derived entry hides a base entry of the same
 * name.
 */
#include "engine/scene/method_table.h"

namespace engine {

const MethodTable::Entry* MethodTable::find(std::string_view name) const {
    for (const MethodTable* table = this; table; table = table->m_base) {
        for (const Entry& entry : table->m_entries) {
            if (entry.name == name) {
                return &entry;
            }
        }
    }
    return nullptr;
}

MethodTable& MethodTable::add_entry(std::string name,
                                    std::function<void(Component&, const CallArg&)> call) {
    // Growth can move the entries, which invalidates pointers find returned earlier.
    m_entries.push_back(Entry{std::move(name), std::move(call)});
    return *this;
}

}  // namespace engine
