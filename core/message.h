#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace bulwark {

struct s_message;
using message_ptr = std::shared_ptr<s_message>;

// One entry of a message's object payload. Which kind sits at which position is fixed by the
// message type (see message_types.h): a scene object, a component, a position, or another
// message that the receiver is to post later.
using message_object = std::variant<engine::Ref<engine::SceneObject>,
                                    engine::Ref<engine::Component>, engine::Vec3, message_ptr>;

// A bus message, or a level-script part (the director keeps those in its own lists). Always
// held through message_ptr: the bus queue, a handler that posts it again later and a dialog
// waiting for a click may all refer to the same record.
struct s_message : std::enable_shared_from_this<s_message> {
    // Level-script parts only: the order index among the timed parts of the script.
    std::int64_t m_guid = 0;
    // Level-script parts only: set once the part has run.
    bool m_remove = false;
    // Level-script parts only: the file and line the part was read from, for messages.
    std::string m_where;
    std::string m_type;
    // Seconds before delivery, counted down by the bus in scaled time; for a script part, its
    // delay after the script was loaded.
    float time = 0.0f;
    std::vector<float> m_floats;
    std::vector<std::int32_t> m_ints;
    std::vector<std::string> m_string;
    std::vector<message_object> m_object;
    std::vector<std::int64_t> m_long;
    std::vector<bool> m_bools;

    // The shared record behind a delivered message, for a handler that keeps it to post it
    // again. Throws std::bad_weak_ptr for a record that no message_ptr owns.
    message_ptr share() const { return std::const_pointer_cast<s_message>(shared_from_this()); }
};

// An empty message of the given type, ready to be filled and posted.
inline message_ptr make_message(std::string_view type) {
    auto message = std::make_shared<s_message>();
    message->m_type = std::string(type);
    return message;
}

// A message of the network pass. Nothing in the game creates one.
struct s_net_message {
    std::string m_des;
    float time = 0.0f;
    std::vector<std::uint8_t> m_byte;
};
using net_message_ptr = std::shared_ptr<s_net_message>;

// A bus handler. Each handler receives every message and picks out its own types by comparing
// m_type exactly; it must return normally from every message, whatever its type and payload.
class IMessage {
public:
    virtual ~IMessage() = default;
    virtual void message(const s_message& message) = 0;
    virtual void net_message(const s_net_message&) {}
};

}  // namespace bulwark
