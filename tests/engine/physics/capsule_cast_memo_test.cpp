#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/physics/capsule_cast_memo.h"

namespace {

using engine::CapsuleCastAnswer;
using engine::CapsuleCastMemo;
using engine::CapsuleCastQuestion;

CapsuleCastQuestion question(float along = 0.0f) {
    return {btVector3(along, 1, 0),
            btVector3(along + 0.1f, 1, 0),
            btVector3(1, 1, 0.2f),
            0.4f,
            0.5f,
            0.45f,
            0.55f,
            1.0f};
}

const CapsuleCastAnswer hit{true, 0.25f, btVector3(-1, 0, 0), btVector3(0.6f, 1, 0.1f)};

// An answer lasts while each move asks its question again, a move later each time.
TEST(CapsuleCastMemoTest, AnAnswerLastsWhileEachMoveAsksItAgain) {
    CapsuleCastMemo memo;
    EXPECT_EQ(memo.recall(1, question()), nullptr);
    memo.keep(question(), hit);
    // Not in the move that asked it: that move's sweeps each ask something new.
    EXPECT_EQ(memo.recall(1, question()), nullptr);
    for (std::uint64_t move = 2; move <= 4; ++move) {
        SCOPED_TRACE(move);
        const CapsuleCastAnswer* again = memo.recall(move, question());
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(again->hit);
        EXPECT_EQ(again->fraction, hit.fraction);
        EXPECT_EQ(again->normal, hit.normal);
        EXPECT_EQ(again->point, hit.point);
    }
    // Move 5 asked something else, so move 6 knows nothing of the first question.
    EXPECT_EQ(memo.recall(5, question(1.0f)), nullptr);
    EXPECT_EQ(memo.recall(6, question()), nullptr);
}

// Each row changes one thing the cast reads, by the least it can: the memo answers none.
TEST(CapsuleCastMemoTest, AnyBitOfTheQuestionMakesItAnother) {
    const auto next = [](float& v) { v = std::nextafter(v, 2.0f * v + 1.0f); };
    struct Row {
        const char* what;
        std::function<void(CapsuleCastQuestion&)> change;
    };
    const Row rows[] = {
        {"from", [&](CapsuleCastQuestion& q) { next(q.from.m_floats[0]); }},
        {"to", [&](CapsuleCastQuestion& q) { next(q.to.m_floats[1]); }},
        {"other's centre", [&](CapsuleCastQuestion& q) { next(q.other_centre.m_floats[2]); }},
        {"the fourth lane", [](CapsuleCastQuestion& q) { q.from.m_floats[3] = 1.0f; }},
        {"a zero's sign", [](CapsuleCastQuestion& q) { q.to.m_floats[2] = -0.0f; }},
        {"mover's radius", [&](CapsuleCastQuestion& q) { next(q.mover_radius); }},
        {"mover's half segment", [&](CapsuleCastQuestion& q) { next(q.mover_half_segment); }},
        {"other's radius", [&](CapsuleCastQuestion& q) { next(q.other_radius); }},
        {"other's half segment", [&](CapsuleCastQuestion& q) { next(q.other_half_segment); }},
        {"nearest hit before", [](CapsuleCastQuestion& q) { q.closest = 0.5f; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CapsuleCastQuestion asked = question();
        row.change(asked);
        EXPECT_FALSE(engine::same_question(asked, question()));
        CapsuleCastMemo memo;
        memo.recall(1, question());
        memo.keep(question(), hit);
        EXPECT_EQ(memo.recall(2, asked), nullptr);
    }
}

// A move of more casts than there is room for keeps its first ones; a miss is kept as well.
TEST(CapsuleCastMemoTest, AMoveKeepsAsManyAsThereIsRoomFor) {
    CapsuleCastMemo memo;
    for (std::size_t i = 0; i <= CapsuleCastMemo::room; ++i) {
        const CapsuleCastQuestion q = question(static_cast<float>(i));
        memo.recall(1, q);
        memo.keep(q, i == 0 ? hit : CapsuleCastAnswer{});
    }
    for (std::size_t i = 0; i <= CapsuleCastMemo::room; ++i) {
        SCOPED_TRACE(i);
        const CapsuleCastAnswer* answer = memo.recall(2, question(static_cast<float>(i)));
        ASSERT_EQ(answer != nullptr, i < CapsuleCastMemo::room);
        if (answer) {
            EXPECT_EQ(answer->hit, i == 0);
        }
    }
}

}  // namespace
