#include "engine/physics/capsule_cast_memo.h"

#include <bit>

namespace engine {

namespace {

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

}  // namespace

bool same_question(const CapsuleCastQuestion& a, const CapsuleCastQuestion& b) {
    return same_bits(a.other_centre, b.other_centre) && same_bits(a.from, b.from) &&
           same_bits(a.to, b.to) && same_bits(a.closest, b.closest) &&
           same_bits(a.mover_radius, b.mover_radius) &&
           same_bits(a.mover_half_segment, b.mover_half_segment) &&
           same_bits(a.other_radius, b.other_radius) &&
           same_bits(a.other_half_segment, b.other_half_segment);
}

const CapsuleCastAnswer* CapsuleCastMemo::recall(std::uint64_t move,
                                                 const CapsuleCastQuestion& question) {
    if (move != m_move) {
        m_move = move;
        m_now = 1 - m_now;
        m_moves[m_now].count = 0;
    }
    const Move& last = m_moves[1 - m_now];
    for (std::size_t i = 0; i < last.count; ++i) {
        const Kept& kept = last.casts[i];
        if (same_question(kept.question, question)) {
            // Kept again, for the next move: a pile asks the same frame after frame.
            keep(kept.question, kept.answer);
            return &kept.answer;
        }
    }
    return nullptr;
}

void CapsuleCastMemo::keep(const CapsuleCastQuestion& question, const CapsuleCastAnswer& answer) {
    Move& now = m_moves[m_now];
    if (now.count < room) {
        now.casts[now.count++] = {question, answer};
    }
}

}  // namespace engine
