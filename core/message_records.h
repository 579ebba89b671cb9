#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/message.h"

namespace bulwark {

// The room a record's payload lists are made with, so that filling a record taken again
// allocates nothing.
struct message_shape {
    std::size_t ints = 0;
    std::size_t floats = 0;
    std::size_t strings = 0;
    std::size_t objects = 0;
    std::size_t bools = 0;
};

// The records of one bus message type that a sender posts again and again, made ahead instead
// of one per post. A record is handed out again once nobody else holds it (the bus delivered it
// and no handler kept it with share()), emptied as make_message makes one, so that every
// handler reads what a fresh record would carry. Only while every kept record is still held is
// one more made, and kept.
class kept_messages {
public:
    // ahead records of the type, each with the shape's room.
    kept_messages(std::string_view type, message_shape shape, std::size_t ahead = 2);
    // A copy keeps records of its own: a record held by two owners would never be free.
    kept_messages(const kept_messages& other);
    kept_messages& operator=(const kept_messages&) = delete;

    // A record of the type with an empty payload and no delay, ready to be filled and posted.
    message_ptr take();
    // Records made so far, free or held.
    std::size_t size() const { return m_records.size(); }

private:
    void make_record();

    std::string m_type;
    message_shape m_shape;
    std::vector<message_ptr> m_records;
};

}  // namespace bulwark
