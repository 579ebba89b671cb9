#include "core/message_center.h"

#include <algorithm>
#include <string>

#include "core/sys.h"
#include "engine/base/guard.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

// Takes the place of a handler removed while a delivery walks the calls, so that the walk need
// not check each entry before calling it.
class RemovedHandler final : public IMessage {
public:
    void message(const s_message&) override {}
};
RemovedHandler g_removed_handler;

}  // namespace

engine::Ref<cmessage_center> cmessage_center::_instance;

bool cmessage_center::post(message_ptr message) {
    if (cmessage_center* bus = instance()) {
        bus->add_message(std::move(message));
        return true;
    }
    if (message) {
        engine::DebugLog::write("no message bus: \"" + message->m_type + "\" is lost");
    }
    return false;
}

void cmessage_center::on_create() {
    if (cmessage_center* live = instance(); live && live != this) {
        world().destroy(object());
        return;
    }
    _instance = this;
    world().add_destroy_watch(*this);
    // Room for the messages of a busy frame (a crowd dying at once), so that posting them
    // allocates nothing; both lists, as the pump swaps them.
    m_temp_messages.reserve(kMessagesAhead);
    m_messages.reserve(kMessagesAhead);
}

void cmessage_center::on_destroy() {
    if (instance() == this) {
        _instance = nullptr;
        world().remove_destroy_watch(*this);
    }
}

void cmessage_center::update() {
    handle_message();
}

void cmessage_center::add_message(message_ptr message) {
    if (message) {
        m_temp_messages.push_back(std::move(message));
    }
}

bool cmessage_center::Handle::callable() const {
    if (!handler) {
        return false;
    }
    if (!owned) {
        return true;
    }
    engine::Component* component = owner.get();
    return component && !component->object().is_destroying();
}

void cmessage_center::register_handler(IMessage* handler) {
    if (cmessage_center* bus = instance()) {
        bus->add_handle(handler);
    }
}

void cmessage_center::unregister_handler(IMessage* handler) {
    if (cmessage_center* bus = instance()) {
        bus->remove_handle(handler);
    }
}

void cmessage_center::add_handle(IMessage* handler) {
    if (!handler) {
        return;
    }
    // An entry whose component is gone is stale: a new handler may have its address.
    for (Handle& handle : m_handles) {
        if (handle.owned && !handle.owner) {
            handle.handler = nullptr;
            m_handles_dirty = true;
            ++m_changes;
        }
    }
    compact_handles();
    auto same = [handler](const Handle& h) { return h.handler == handler; };
    if (std::any_of(m_handles.begin(), m_handles.end(), same)) {
        return;
    }
    Handle handle;
    handle.handler = handler;
    if (auto* component = dynamic_cast<engine::Component*>(handler)) {
        handle.owner = component;
        handle.owned = true;
    }
    m_handles.push_back(std::move(handle));
    ++m_changes;
    if (!m_in_pass) {
        // Grown with the handles, so that working the calls out again allocates nothing; a
        // walk holds pointers into it, so never during a pass (list_calls grows it then).
        m_calls.reserve(m_handles.capacity());
    }
}

void cmessage_center::reserve_handles(std::size_t count) {
    m_handles.reserve(count);
    if (!m_in_pass) {
        m_calls.reserve(m_handles.capacity());
    }
}

void cmessage_center::remove_handle(IMessage* handler) {
    if (!handler) {
        return;
    }
    for (Handle& handle : m_handles) {
        if (handle.handler == handler) {
            handle.handler = nullptr;
            m_handles_dirty = true;
            ++m_changes;
        }
    }
    // Effective at once for a walk under way: its range is not worked out again before it
    // ends unless something is destroyed.
    for (Call& call : m_calls) {
        if (call.handler == handler) {
            call.handler = &g_removed_handler;
        }
    }
    compact_handles();
}

void cmessage_center::compact_handles() {
    if (m_in_pass || !m_handles_dirty) {
        return;
    }
    std::erase_if(m_handles, [](const Handle& h) { return h.handler == nullptr; });
    m_handles_dirty = false;
    ++m_changes;
}

void cmessage_center::add_net_message(net_message_ptr message) {
    if (message) {
        m_net_messages.push_back(std::move(message));
    }
}

int cmessage_center::get_message_num(std::string_view type) const {
    return static_cast<int>(
        std::count_if(m_messages.begin(), m_messages.end(),
                      [type](const message_ptr& m) { return m && m->m_type == type; }));
}

void cmessage_center::handle_message() {
    if (m_in_pass) {
        return;  // a handler pumping the bus again would deliver out of order
    }
    if (m_messages.empty()) {
        m_messages.swap(m_temp_messages);
    } else {
        m_messages.insert(m_messages.end(), std::make_move_iterator(m_temp_messages.begin()),
                          std::make_move_iterator(m_temp_messages.end()));
        m_temp_messages.clear();
    }
    if (sys* game = sys::instance(); game && game->m_is_loading) {
        return;
    }
    message();
    net_message();
}

void cmessage_center::message() {
    const float dt = world().clock().delta_time();
    m_in_pass = true;
    // Compacting in place: delivered messages leave a null slot behind the read position, so
    // get_message_num during a pass sees exactly the messages still pending.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_messages.size(); ++i) {
        message_ptr& slot = m_messages[i];
        if (slot->time > 0.0f) {
            slot->time -= dt;
            if (kept != i) {
                m_messages[kept] = std::move(slot);
            }
            ++kept;
            continue;
        }
        // The slot keeps the message alive through its delivery: nothing changes m_messages
        // during a pass, since the pump refuses to run within one.
        deliver(*slot);
        slot.reset();
    }
    m_messages.resize(kept);
    m_in_pass = false;
    compact_handles();
}

void cmessage_center::deliver(const s_message& message) {
    if (engine::Trace::active()) {
        engine::Trace::record("bus", engine::JsonObject()
                                         .field("type", message.m_type)
                                         .field("ints", message.m_ints)
                                         .field("floats", message.m_floats)
                                         .field("strings", message.m_string)
                                         .field("bools", message.m_bools));
    }
    // The first handle, by index in m_handles, not yet offered this message.
    std::size_t next = 0;
    for (;;) {
        if (m_calls_changes != m_changes || m_calls_destroys != world().destroy_count()) {
            list_calls();
        }
        const Call* call = m_calls.data();
        const Call* const end = call + m_calls.size();
        if (next > 0) {
            call = std::lower_bound(call, end, next,
                                    [](const Call& c, std::size_t i) { return c.handle < i; });
        }
        for (; call != end; ++call) {
            IMessage* handler = call->handler;
            engine::guarded([&] { return "bus handler for \"" + message.m_type + "\""; },
                            [&] { handler->message(message); });
        }
        if (m_calls_changes == m_changes) {
            break;
        }
        // Whoever registered during the walk comes after every handle listed then.
        next = m_calls_handles;
    }
}

void cmessage_center::destroys_moved() {
    if (!m_in_pass) {
        return;  // the next delivery works its calls out again from the destroy count
    }
    for (Call& call : m_calls) {
        if (!m_handles[call.handle].callable()) {
            call.handler = &g_removed_handler;
        }
    }
}

void cmessage_center::list_calls() {
    m_calls.reserve(m_handles.capacity());
    m_calls.clear();
    for (std::size_t i = 0; i < m_handles.size(); ++i) {
        if (m_handles[i].callable()) {
            m_calls.push_back(Call{m_handles[i].handler, i});
        }
    }
    m_calls_handles = m_handles.size();
    m_calls_changes = m_changes;
    m_calls_destroys = world().destroy_count();
}

void cmessage_center::net_message() {
    m_in_pass = true;
    for (std::size_t m = 0; m < m_net_messages.size(); ++m) {
        const net_message_ptr current = m_net_messages[m];
        for (std::size_t i = 0; i < m_handles.size(); ++i) {
            const Handle handle = m_handles[i];
            if (!handle.callable()) {
                continue;
            }
            engine::guarded([&] { return "bus network handler for \"" + current->m_des + "\""; },
                            [&] { handle.handler->net_message(*current); });
        }
    }
    m_net_messages.clear();
    m_in_pass = false;
    compact_handles();
}

}  // namespace bulwark
