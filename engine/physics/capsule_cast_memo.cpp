/*
 * Answers a repeated capsule cast from memory. cast() first asks recall(), which searches what the
 * move before kept; on a miss Bullet sweeps the shape and keep() stores the outcome, hit or not.
 * Two buffers take turns: the move being made fills one while the other is read, and a changed
 * move number swaps them.
 */
#include "engine/physics/capsule_cast_memo.h"

#include <bit>

namespace engine {

namespace {

// Unlike ==, this also lets a NaN match the same NaN.
bool same_bits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// All four lanes: Bullet's vector sums carry the fourth along.
bool same_bits(const btVector3& a, const btVector3& b) {
    for (int i = 0; i < 4; ++i) {
        if (!same_bits(a.m_floats[i], b.m_floats[i])) {
            return false;
        }
    }
    return true;
}

bool same_bits(const UprightCapsule& a, const UprightCapsule& b) {
    return same_bits(a.centre, b.centre) && same_bits(a.radius, b.radius) &&
           same_bits(a.half_segment, b.half_segment);
}

}  // namespace

bool same_question(const CapsuleCastQuestion& a, const CapsuleCastQuestion& b) {
    return same_bits(a.other, b.other) && same_bits(a.mover, b.mover) && same_bits(a.to, b.to) &&
           same_bits(a.closest, b.closest);
}

void CapsuleCastMemo::cast(std::uint64_t move, const btVector3& start,
                           const CapsuleCastQuestion& question, const btConvexShape& mover,
                           const btTransform& from, const btTransform& to, btCollisionObject& other,
                           btCollisionWorld::ClosestConvexResultCallback& sweep) {
    if (const CapsuleCastAnswer* answer = recall(move, start, question)) {
        if (answer->hit) {
            // The object is the caller's; the memory holds no pointer to it. The kept normal is
            // already in world space, hence the true below.
            btCollisionWorld::LocalConvexResult result(&other, nullptr, answer->normal,
                                                       answer->point, answer->fraction);
            sweep.addSingleResult(result, true);
        }
        return;
    }
    // The question's closest must equal the sweep's fraction before this call, as the hit is
    // judged against it: with closest 0.6, a fraction of 0.4 afterwards is a hit, while 0.6 left
    // unchanged is none.
    btCollisionWorld::objectQuerySingle(&mover, from, to, &other, other.getCollisionShape(),
                                        other.getWorldTransform(), sweep, 0.0f);
    // The cast reports a hit only nearer than the nearest before.
    const bool hit = sweep.m_closestHitFraction < question.closest;
    keep(question,
         {hit, sweep.m_closestHitFraction, sweep.m_hitNormalWorld, sweep.m_hitPointWorld});
}

const CapsuleCastAnswer* CapsuleCastMemo::recall(std::uint64_t move, const btVector3& start,
                                                 const CapsuleCastQuestion& question) {
    if (move != m_move) {
        m_move = move;
        // Compared before m_start is overwritten. After a walk, the first move from a new spot
        // keeps nothing, the second from there keeps its casts, and the third can find them.
        m_still = same_bits(start, m_start);
        m_start = start;
        m_now = 1 - m_now;
        m_moves[m_now].count = 0;
    }
    if (!m_still) {
        return nullptr;
    }
    const Move& last = m_moves[1 - m_now];
    for (std::size_t i = 0; i < last.count; ++i) {
        const Kept& kept = last.casts[i];
        if (same_question(kept.question, question)) {
            // Kept again, for the next move: a pile asks the same frame after frame.
            keep(kept.question, kept.answer);
            // Points into the last move's buffer, which the next new move empties and refills.
            return &kept.answer;
        }
    }
    return nullptr;
}

void CapsuleCastMemo::keep(const CapsuleCastQuestion& question, const CapsuleCastAnswer& answer) {
    Move& now = m_moves[m_now];
    if (m_still && now.count < room) {
        now.casts[now.count++] = {question, answer};
    }
}

}  // namespace engine
