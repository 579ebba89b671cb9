#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/message.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/world.h"

namespace bulwark {

// The message bus: the one channel through which screens, battle objects, the director and
// the game state talk. Posting never delivers at once; once a frame the pump moves what was
// posted into the pending queue and hands every due message to every registered handler, one
// message at a time, handlers in registration order.
//
// Runs before every other component's update (see execution_order), so that everything
// posted during the previous frame is delivered at the start of this one; the director runs
// right after it.
class cmessage_center : public engine::Component, private engine::DestroyWatch {
    BULWARK_COMPONENT(cmessage_center)

public:
    static constexpr int kExecutionOrder = -200;
    static constexpr std::size_t kMessagesAhead = 128;

    // The live bus; null when there is none.
    static engine::Ref<cmessage_center> _instance;
    static cmessage_center* instance() { return _instance.get(); }
    // Posts to the live bus; without one the message is lost, which is logged. Returns
    // whether a bus took it.
    static bool post(message_ptr message);
    // Registers the handler with (or unregisters it from) the live bus; without one, nothing.
    static void register_handler(IMessage* handler);
    static void unregister_handler(IMessage* handler);

    // Post: the message waits in the inbox until the next pump. Null is ignored.
    void add_message(message_ptr message);
    // Register, once per object (identity); null is ignored. When the handler is a component,
    // the bus holds a Ref to it, so a handler whose object was destroyed is never called, even
    // if it did not unregister.
    void add_handle(IMessage* handler);
    // Unregister every entry of that object; effective at once, also during a pass.
    void remove_handle(IMessage* handler);
    // Room for count handlers, so that those registering in a battle allocate nothing.
    void reserve_handles(std::size_t count);
    std::size_t handle_count() const { return m_handles.size(); }
    void add_net_message(net_message_ptr message);
    // Messages of that type in the pending queue (the inbox is not counted).
    int get_message_num(std::string_view type) const;

    // The pump, once a frame from update: inbox to pending queue, then (unless the game state
    // is loading) the delivery pass and the network pass.
    void handle_message();

    int execution_order() const override { return kExecutionOrder; }

protected:
    void on_create() override;
    void on_destroy() override;
    void update() override;

private:
    struct Handle {
        IMessage* handler = nullptr;
        // Set when the handler is a component: it is called only while this reads non-null
        // and its object is not being destroyed.
        engine::Ref<engine::Component> owner;
        bool owned = false;

        bool callable() const;
    };
    // A handler a delivery calls, and its index in m_handles.
    struct Call {
        IMessage* handler = nullptr;
        std::size_t handle = 0;
    };

    // The passes; private, so that only the pump (which refuses to run within a pass) starts
    // one: a delivery walks m_calls by pointer, which a pass within it could rebuild.
    void message();
    void net_message();
    void deliver(const s_message& message);
    // Works out m_calls again, for the handles and the world's destroy count now.
    void list_calls();
    // During a pass, the handlers destroyed by the call under way are replaced in m_calls
    // at once, as removed ones are: so the walk reads nothing after each call.
    void destroys_moved() override;
    void compact_handles();

    std::vector<message_ptr> m_messages;
    std::vector<net_message_ptr> m_net_messages;
    std::vector<Handle> m_handles;
    std::vector<message_ptr> m_temp_messages;
    // While a pass runs, removed handlers are blanked and compacted afterwards, so that the
    // pass's index walk neither skips nor repeats anyone.
    bool m_in_pass = false;
    bool m_handles_dirty = false;
    // Moves whenever m_handles changes: a registration, a removal, a compaction.
    std::uint64_t m_changes = 0;
    // The callable handles in registration order, as worked out for m_changes and the world's
    // destroy count below; m_calls_handles is the size m_handles had then. A handler stops
    // being callable only when it is removed or something is destroyed, and either replaces it
    // here at once (remove_handle, destroys_moved), so a delivery calls down this range
    // reading nothing else. One registered meanwhile comes after every listed one and is
    // reached once the range is done.
    std::vector<Call> m_calls;
    std::size_t m_calls_handles = 0;
    std::uint64_t m_calls_changes = ~std::uint64_t{0};
    std::uint64_t m_calls_destroys = ~std::uint64_t{0};
};

}  // namespace bulwark
