#pragma once

// The convex cast's answers between upright capsules, kept from a controller's last move;
// nothing outside engine/physics and its tests includes this.

#include <btBulletCollisionCommon.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/physics/upright_capsules.h"

namespace engine {

// What one cast of a moving upright capsule against another standing one asks. Neither pose
// is ever turned, so their centres and sizes, and the nearest hit the sweep had found before
// (the cast reports only a nearer one), are all that Bullet's cast reads.
struct CapsuleCastQuestion {
    UprightCapsule mover;  // where the sweep begins
    btVector3 to;          // where the mover's centre would end
    UprightCapsule other;
    float closest = 1.0f;
};

// What the cast reported: nothing, or a hit at the fraction of the way, with its normal and
// point in the world.
struct CapsuleCastAnswer {
    bool hit = false;
    float fraction = 1.0f;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
};

// Whether the two questions are the same to the bit, so that the cast would answer both alike
// (two zeros of opposite sign are not the same).
bool same_question(const CapsuleCastQuestion& a, const CapsuleCastQuestion& b);

// One controller's casts against the others, from its last move that cast any and the one it
// makes now. In a pile most of a crowd pushes from the same spot the same way against
// neighbours that stand where they stood, frame after frame, and the cast is a pure function
// of its question: a question its last move asked gets Bullet's answer to it, to the bit,
// without the cast. A move of more casts than room keeps the first ones. Only a mover that
// begins its move where it began the last is asked of it: one that walks on would only fill
// it with questions no later move asks.
class CapsuleCastMemo {
public:
    // Casts the mover's shape (the question's capsule) from one pose to the other against the
    // other controller into the sweep's callback, as Bullet's objectQuerySingle does: from
    // memory where the last move asked the same, else by the cast, whose answer is kept. move
    // and start: the move's number and where it began (see recall).
    void cast(std::uint64_t move, const btVector3& start, const CapsuleCastQuestion& question,
              const btConvexShape& mover, const btTransform& from, const btTransform& to,
              btCollisionObject& other, btCollisionWorld::ClosestConvexResultCallback& sweep);

    // The answer the last move kept for the question, or null; one found is kept for this move
    // too. move tells the moves apart: one not seen before begins a new move from start, and
    // the one before becomes the last.
    const CapsuleCastAnswer* recall(std::uint64_t move, const btVector3& start,
                                    const CapsuleCastQuestion& question);
    // Keeps the cast's answer to a question of the move last recalled in, where there is room
    // and the move began where the last one did.
    void keep(const CapsuleCastQuestion& question, const CapsuleCastAnswer& answer);

    static constexpr std::size_t room = 6;

private:
    struct Kept {
        CapsuleCastQuestion question;
        CapsuleCastAnswer answer;
    };
    struct Move {
        std::array<Kept, room> casts;
        std::size_t count = 0;
    };

    std::array<Move, 2> m_moves;
    std::size_t m_now = 0;  // the move being made, in m_moves; the other is the last
    std::uint64_t m_move = 0;
    btVector3 m_start{0, 0, 0};
    bool m_still = false;  // the move being made began where the last one did
};

}  // namespace engine
