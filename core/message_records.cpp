/*
 * Hands out message records again by reference count: one that only the list holds is emptied and
 * returned, and when none is free the list grows by one.
 */
#include "core/message_records.h"

#include <algorithm>

namespace bulwark {

namespace {

// Empties the record as make_message makes it; the lists keep their room.
void empty(s_message& record) {
    record.m_guid = 0;
    record.m_remove = false;
    record.m_where.clear();
    record.time = 0.0f;
    record.m_floats.clear();
    record.m_ints.clear();
    record.m_string.clear();
    record.m_object.clear();
    record.m_long.clear();
    record.m_bools.clear();
}

}  // namespace

kept_messages::kept_messages(std::string_view type, message_shape shape, std::size_t ahead)
    : m_type(type), m_shape(shape) {
    m_records.reserve(ahead);
    for (std::size_t i = 0; i < ahead; ++i) {
        make_record();
    }
}

// Copies the count reached, not the starting one: a list begun with 2 and grown to 3 gives 3 new
// records.
kept_messages::kept_messages(const kept_messages& other)
    : kept_messages(other.m_type, other.m_shape, other.m_records.size()) {}

message_ptr kept_messages::take() {
    // A count of 1 is the list's own pointer; the one returned makes it 2, so the next take passes
    // over it.
    auto free = std::find_if(m_records.begin(), m_records.end(),
                             [](const message_ptr& record) { return record.use_count() == 1; });
    if (free == m_records.end()) {
        make_record();
        return m_records.back();
    }
    // Until this point a free record still holds its last payload.
    empty(**free);
    return *free;
}

void kept_messages::make_record() {
    message_ptr record = make_message(m_type);
    record->m_ints.reserve(m_shape.ints);
    record->m_floats.reserve(m_shape.floats);
    record->m_string.reserve(m_shape.strings);
    record->m_object.reserve(m_shape.objects);
    record->m_bools.reserve(m_shape.bools);
    m_records.push_back(std::move(record));
}

}  // namespace bulwark
