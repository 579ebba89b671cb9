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
}

void cmessage_center::on_destroy() {
    if (instance() == this) {
        _instance = nullptr;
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
            handle.live = false;
            m_handles_dirty = true;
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
    handle.live = handle.callable();
    m_handles.push_back(std::move(handle));
}

void cmessage_center::remove_handle(IMessage* handler) {
    if (!handler) {
        return;
    }
    for (Handle& handle : m_handles) {
        if (handle.handler == handler) {
            handle.handler = nullptr;
            handle.live = false;
            m_handles_dirty = true;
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
        message_ptr current = slot;
        deliver(*current);
        m_messages[i].reset();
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
    // The count is read again before every call: a handler registered during the pass
    // already receives this message.
    const engine::World& w = world();
    for (std::size_t i = 0; i < m_handles.size(); ++i) {
        // A handler stops being callable only when something is destroyed (its component
        // goes, or its object starts going), so the checks run again only after the world's
        // destroy count moved, a handler's call included: a pass over many handlers would
        // otherwise follow each one's reference and object before its call.
        if (w.destroy_count() != m_destroys_seen) {
            refresh_live();
        }
        // Only the pointer is kept across the call: a handler registering another may move the
        // list, and copying the entry would copy its Ref for every call.
        if (!m_handles[i].live) {
            continue;
        }
        IMessage* handler = m_handles[i].handler;
        engine::guarded([&] { return "bus handler for \"" + message.m_type + "\""; },
                        [&] { handler->message(message); });
    }
}

void cmessage_center::refresh_live() {
    for (Handle& handle : m_handles) {
        handle.live = handle.callable();
    }
    m_destroys_seen = world().destroy_count();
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
