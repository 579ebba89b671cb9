#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/physics/capsule_cast_memo.h"

namespace {

using engine::CapsuleCastAnswer;
using engine::CapsuleCastMemo;
using engine::CapsuleCastQuestion;

const btVector3 here(0, 1, 0);

CapsuleCastQuestion question(float along = 0.0f) {
    return {{btVector3(along, 1, 0), 0.4f, 0.5f},
            btVector3(along + 0.1f, 1, 0),
            {btVector3(1, 1, 0.2f), 0.45f, 0.55f},
            1.0f};
}

const CapsuleCastAnswer hit{true, 0.25f, btVector3(-1, 0, 0), btVector3(0.6f, 1, 0.1f)};

// The memo of a mover that made its first move (1) from here, casting once.
CapsuleCastMemo standing_memo() {
    CapsuleCastMemo memo;
    memo.recall(1, here, question(99.0f));
    return memo;
}

void expect_hit(const CapsuleCastAnswer* answer) {
    ASSERT_NE(answer, nullptr);
    EXPECT_TRUE(answer->hit);
    EXPECT_EQ(answer->fraction, hit.fraction);
    EXPECT_EQ(answer->normal, hit.normal);
    EXPECT_EQ(answer->point, hit.point);
}

// An answer lasts while each move asks its question again, a move later each time.
TEST(CapsuleCastMemoTest, AnAnswerLastsWhileEachMoveAsksItAgain) {
    CapsuleCastMemo memo = standing_memo();
    EXPECT_EQ(memo.recall(2, here, question()), nullptr);
    memo.keep(question(), hit);
    // Not in the move that asked it: that move's sweeps each ask something new.
    EXPECT_EQ(memo.recall(2, here, question()), nullptr);
    for (std::uint64_t move = 3; move <= 5; ++move) {
        SCOPED_TRACE(move);
        expect_hit(memo.recall(move, here, question()));
    }
    // Move 6 asked something else, so move 7 knows nothing of the first question.
    EXPECT_EQ(memo.recall(6, here, question(1.0f)), nullptr);
    EXPECT_EQ(memo.recall(7, here, question()), nullptr);
}

// A move that begins elsewhere than the last one did is told nothing and keeps nothing; once
// the mover stands again, its answers last as before.
TEST(CapsuleCastMemoTest, AMoverThatWalksOnIsToldNothing) {
    CapsuleCastMemo memo = standing_memo();
    memo.recall(2, here, question());
    memo.keep(question(), hit);
    const btVector3 on(0, 1, 0.01f);
    EXPECT_EQ(memo.recall(3, on, question()), nullptr);
    memo.keep(question(), hit);
    EXPECT_EQ(memo.recall(4, on, question()), nullptr);
    memo.keep(question(), hit);
    expect_hit(memo.recall(5, on, question()));
}

// What a sweep's callback holds after a cast, to the bit.
struct Callback {
    std::uint32_t fraction;
    std::uint32_t normal[3];
    std::uint32_t point[3];
    bool operator==(const Callback&) const = default;
};

Callback held(const btCollisionWorld::ClosestConvexResultCallback& c) {
    Callback out{std::bit_cast<std::uint32_t>(c.m_closestHitFraction), {}, {}};
    for (int i = 0; i < 3; ++i) {
        out.normal[i] = std::bit_cast<std::uint32_t>(c.m_hitNormalWorld[i]);
        out.point[i] = std::bit_cast<std::uint32_t>(c.m_hitPointWorld[i]);
    }
    return out;
}

// A capsule cast against a standing one, as Bullet answers it and as the memo does when it
// casts and when it remembers, with the nearest hit before as the row says: the callbacks
// hold the same to the bit.
TEST(CapsuleCastMemoTest, ItsAnswersAreBulletsOwn) {
    struct Row {
        const char* what;
        btVector3 other;
        btVector3 motion;
        float closest;
        bool reported;
    };
    const Row rows[] = {
        {"met on the way", btVector3(1, 1, 0.1f), btVector3(0.5f, 0, 0), 1.0f, true},
        {"passed", btVector3(1, 1, 2), btVector3(0.5f, 0, 0), 1.0f, false},
        {"touching at the start", btVector3(0.8505f, 1.2f, 0), btVector3(0.3f, 0, 0.02f), 1.0f,
         true},
        {"a nearer hit found before", btVector3(1, 1, 0.1f), btVector3(0.5f, 0, 0), 0.1f, false},
    };
    btCapsuleShape moving(0.4f, 1.0f);
    btCapsuleShape standing(0.45f, 1.1f);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        btCollisionObject other;
        other.setCollisionShape(&standing);
        other.getWorldTransform().setOrigin(row.other);
        const btTransform from(btMatrix3x3::getIdentity(), here);
        const btTransform to(btMatrix3x3::getIdentity(), here + row.motion);
        const CapsuleCastQuestion asked{
            {from.getOrigin(), 0.4f, 0.5f}, to.getOrigin(), {row.other, 0.45f, 0.55f}, row.closest};
        const auto sweep = [&] {
            btCollisionWorld::ClosestConvexResultCallback c(from.getOrigin(), to.getOrigin());
            c.m_closestHitFraction = row.closest;
            return c;
        };
        auto bullet = sweep();
        btCollisionWorld::objectQuerySingle(&moving, from, to, &other, &standing,
                                            other.getWorldTransform(), bullet, 0.0f);
        // Bullet reports only a hit nearer than the nearest before.
        EXPECT_EQ(bullet.m_closestHitFraction < row.closest, row.reported);
        CapsuleCastMemo memo = standing_memo();
        for (std::uint64_t move = 2; move <= 3; ++move) {
            SCOPED_TRACE(move == 2 ? "cast" : "remembered");
            auto ours = sweep();
            memo.cast(move, here, asked, moving, from, to, other, ours);
            EXPECT_TRUE(held(ours) == held(bullet));
            EXPECT_EQ(ours.m_hitCollisionObject, bullet.m_hitCollisionObject);
        }
    }
}

// A question the last move kept is answered from memory, not cast again: here the memory
// holds an answer no cast of this question would give.
TEST(CapsuleCastMemoTest, AQuestionAskedAgainIsNotCast) {
    btCapsuleShape moving(0.4f, 1.0f);
    btCapsuleShape far_off(0.45f, 1.1f);
    btCollisionObject other;
    other.setCollisionShape(&far_off);
    other.getWorldTransform().setOrigin(btVector3(40, 1, 0));
    const btTransform from(btMatrix3x3::getIdentity(), here);
    const btTransform to(btMatrix3x3::getIdentity(), here + btVector3(0.5f, 0, 0));
    CapsuleCastMemo memo = standing_memo();
    memo.recall(2, here, question());
    memo.keep(question(), hit);
    btCollisionWorld::ClosestConvexResultCallback sweep(from.getOrigin(), to.getOrigin());
    memo.cast(3, here, question(), moving, from, to, other, sweep);
    EXPECT_TRUE(sweep.hasHit());
    EXPECT_EQ(sweep.m_hitCollisionObject, &other);
    EXPECT_EQ(sweep.m_closestHitFraction, hit.fraction);
}

// Each row changes one thing the cast reads, by the least it can: the memo answers none.
TEST(CapsuleCastMemoTest, AnyBitOfTheQuestionMakesItAnother) {
    const auto next = [](float& v) { v = std::nextafter(v, 2.0f * v + 1.0f); };
    struct Row {
        const char* what;
        std::function<void(CapsuleCastQuestion&)> change;
    };
    const Row rows[] = {
        {"from", [&](CapsuleCastQuestion& q) { next(q.mover.centre.m_floats[0]); }},
        {"to", [&](CapsuleCastQuestion& q) { next(q.to.m_floats[1]); }},
        {"other's centre", [&](CapsuleCastQuestion& q) { next(q.other.centre.m_floats[2]); }},
        {"the fourth lane", [](CapsuleCastQuestion& q) { q.mover.centre.m_floats[3] = 1.0f; }},
        {"a zero's sign", [](CapsuleCastQuestion& q) { q.to.m_floats[2] = -0.0f; }},
        {"mover's radius", [&](CapsuleCastQuestion& q) { next(q.mover.radius); }},
        {"mover's half segment", [&](CapsuleCastQuestion& q) { next(q.mover.half_segment); }},
        {"other's radius", [&](CapsuleCastQuestion& q) { next(q.other.radius); }},
        {"other's half segment", [&](CapsuleCastQuestion& q) { next(q.other.half_segment); }},
        {"nearest hit before", [](CapsuleCastQuestion& q) { q.closest = 0.5f; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CapsuleCastQuestion asked = question();
        row.change(asked);
        EXPECT_FALSE(engine::same_question(asked, question()));
        CapsuleCastMemo memo = standing_memo();
        memo.recall(2, here, question());
        memo.keep(question(), hit);
        EXPECT_EQ(memo.recall(3, here, asked), nullptr);
    }
}

// A move of more casts than there is room for keeps its first ones; a miss is kept as well.
TEST(CapsuleCastMemoTest, AMoveKeepsAsManyAsThereIsRoomFor) {
    CapsuleCastMemo memo = standing_memo();
    for (std::size_t i = 0; i <= CapsuleCastMemo::room; ++i) {
        const CapsuleCastQuestion q = question(static_cast<float>(i));
        memo.recall(2, here, q);
        memo.keep(q, i == 0 ? hit : CapsuleCastAnswer{});
    }
    for (std::size_t i = 0; i <= CapsuleCastMemo::room; ++i) {
        SCOPED_TRACE(i);
        const CapsuleCastAnswer* answer = memo.recall(3, here, question(static_cast<float>(i)));
        ASSERT_EQ(answer != nullptr, i < CapsuleCastMemo::room);
        if (answer) {
            EXPECT_EQ(answer->hit, i == 0);
        }
    }
}

}  // namespace
