/*
 * Checks that kept_messages hands its records out again without carrying one use over into the
 * next. take() gives out a message_ptr, and a record becomes available again once nobody holds it.
 * The tests compare raw addresses to tell a reused record from a new one, and expect_fresh() looks
 * at the fields that fill() has set. The last test runs the same cycle through the bus, where
 * post(), the delivery in step() and a handler's share() decide who still holds a record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/message_center.h"
#include "core/message_records.h"
#include "tests/support/core_fixture.h"

namespace bulwark {
namespace {

// Fills every field a handler or the director could read.
void fill(s_message& record) {
    record.m_guid = 7;
    record.m_remove = true;
    record.m_where = "config/lvl.xml line 3";
    record.time = 2.5f;
    record.m_floats.push_back(1.5f);
    record.m_ints.push_back(4);
    record.m_string.push_back("level1,wave2");
    record.m_object.emplace_back(engine::Vec3(1.0f, 2.0f, 3.0f));
    record.m_long.push_back(9);
    record.m_bools.push_back(true);
}

// The type is the one field a reused record keeps, so it is passed in; the others must be back at
// zero or empty.
void expect_fresh(const s_message& record, const std::string& type) {
    EXPECT_EQ(record.m_type, type);
    EXPECT_EQ(record.m_guid, 0);
    EXPECT_FALSE(record.m_remove);
    EXPECT_TRUE(record.m_where.empty());
    EXPECT_EQ(record.time, 0.0f);
    EXPECT_TRUE(record.m_floats.empty());
    EXPECT_TRUE(record.m_ints.empty());
    EXPECT_TRUE(record.m_string.empty());
    EXPECT_TRUE(record.m_object.empty());
    EXPECT_TRUE(record.m_long.empty());
    EXPECT_TRUE(record.m_bools.empty());
}

TEST(KeptMessages, ARecordNobodyHoldsIsHandedOutAgainEmptiedAsANewOne) {
    kept_messages records("show_drone", {.ints = 1}, 1);
    message_ptr first = records.take();
    // A raw pointer does not count as a holder, so the reset below really frees the record.
    s_message* const kept = first.get();
    fill(*first);
    first.reset();
    message_ptr again = records.take();
    EXPECT_EQ(again.get(), kept);
    expect_fresh(*again, "show_drone");
    EXPECT_EQ(records.size(), 1u);
}

TEST(KeptMessages, ARecordStillHeldIsNeverHandedOutTwiceAndOneMoreIsKept) {
    kept_messages records("create_item", {.objects = 1}, 1);
    message_ptr held = records.take();
    message_ptr second = records.take();
    EXPECT_NE(second.get(), held.get());
    expect_fresh(*second, "create_item");
    EXPECT_EQ(records.size(), 2u);
    s_message* const freed = second.get();
    second.reset();
    // The message_ptr returned here is a temporary that dies with the statement, so the next line
    // can get the same record again.
    EXPECT_EQ(records.take().get(), freed);
    EXPECT_EQ(records.take().get(), freed);
    EXPECT_EQ(records.size(), 2u);
}

TEST(KeptMessages, ACopyHandsOutRecordsOfItsOwn) {
    kept_messages records("reload", {}, 2);
    const kept_messages copy(records);
    EXPECT_EQ(copy.size(), 2u);
    message_ptr mine = records.take();
    kept_messages other(copy);
    EXPECT_NE(other.take().get(), mine.get());
}

class KeptMessagesBusTest : public testing::CoreTest {
protected:
    cmessage_center& bus = make_bus();
};

// The bus lets go of a record once it has delivered it; a handler keeping it keeps it from
// being refilled under its feet.
TEST_F(KeptMessagesBusTest, ADeliveredRecordIsFreeAgainUnlessAHandlerKeptIt) {
    testing::Recorder& keeper = make_recorder("keeper");
    std::vector<message_ptr> kept_by_handler;
    keeper.on_message = [&](testing::Recorder&, const s_message& message) {
        if (message.m_ints.front() == 2) {
            kept_by_handler.push_back(message.share());
        }
    };
    bus.add_handle(&keeper);
    kept_messages records("change_remaining_enemy", {.ints = 1}, 1);
    auto post = [&](int value) {
        message_ptr record = records.take();
        record->m_ints.push_back(value);
        s_message* posted = record.get();
        // The address is read before this move, which passes the lambda's hold on the record to
        // the bus.
        cmessage_center::post(std::move(record));
        return posted;
    };
    s_message* first = post(1);
    EXPECT_NE(post(2), first);  // the first waits in the bus
    step();
    // Delivery freed the first record, while the handler still holds the one with value 2. Value 3
    // therefore goes into the first, and the count stays at 2.
    EXPECT_EQ(post(3), first);
    EXPECT_EQ(records.size(), 2u);
    ASSERT_EQ(kept_by_handler.size(), 1u);
    EXPECT_EQ(kept_by_handler[0]->m_ints, std::vector<int>{2});
}

}  // namespace
}  // namespace bulwark
