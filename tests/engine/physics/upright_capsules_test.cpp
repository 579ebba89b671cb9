#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/upright_capsules.h"

namespace {

using engine::UprightCapsule;

// Whether Bullet's own cast of the moving capsule along d meets the standing one.
bool bullet_meets(const UprightCapsule& mover, const btVector3& d, const UprightCapsule& other) {
    btCapsuleShape moving(mover.radius, 2.0f * mover.half_segment);
    btCapsuleShape standing(other.radius, 2.0f * other.half_segment);
    btCollisionObject object;
    object.setCollisionShape(&standing);
    object.getWorldTransform().setOrigin(other.centre);
    btTransform from = btTransform::getIdentity();
    from.setOrigin(mover.centre);
    btTransform to = from;
    to.setOrigin(mover.centre + d);
    btCollisionWorld::ClosestConvexResultCallback result(from.getOrigin(), to.getOrigin());
    btCollisionWorld::objectQuerySingle(&moving, from, to, &object, &standing,
                                        object.getWorldTransform(), result, 0.0f);
    return result.hasHit();
}

// The separation of the two with the mover's centre at `at`, from its definition.
float separation_at(const UprightCapsule& mover, const btVector3& at, const UprightCapsule& other) {
    const float gap = std::max(
        std::fabs(at.y() - other.centre.y()) - mover.half_segment - other.half_segment, 0.0f);
    const float level = btVector3(at.x() - other.centre.x(), 0, at.z() - other.centre.z()).length();
    return std::sqrt(level * level + gap * gap) - mover.radius - other.radius;
}

// A zombie's capsule swept past another's from every side and height, towards it, past it,
// along it and away, level or falling, from far off and from touching it.
template <class Check>
void for_each_sweep(Check check) {
    const UprightCapsule other{btVector3(0.3f, 1.0f, -0.2f), 0.45f, 0.5f};
    for (const btVector3 dir : {btVector3(1, 0, 0), btVector3(0.6f, -0.05f, 0.8f),
                                btVector3(-0.3f, 0.2f, 1), btVector3(0, -1, 0.1f)}) {
        const btVector3 way = dir.normalized();
        const btVector3 side = way.cross(btVector3(0, 1, 0)).safeNormalize();
        for (const float across :
             {-1.2f, -0.8505f, -0.6f, 0.0f, 0.4f, 0.849f, 0.85095f, 0.8515f, 0.9f}) {
            for (const float up : {-2.2f, -1.5f, -0.9f, 0.0f, 0.7f, 1.6f, 2.4f}) {
                for (const float back : {2.0f, 0.85f, 0.5f, -0.5f, -1.5f}) {
                    for (const float length : {0.02f, 1.0f, 4.0f}) {
                        const UprightCapsule mover{
                            other.centre + side * across + btVector3(0, up, 0) - way * back, 0.4f,
                            0.55f};
                        check(mover, way * length, other,
                              "across " + std::to_string(across) + ", up " + std::to_string(up) +
                                  ", back " + std::to_string(back) + ", over " +
                                  std::to_string(length));
                    }
                }
            }
        }
    }
}

// The least separation along the path is what a fine walk along it finds.
TEST(UprightCapsulesTest, TheLeastSeparationIsTheLeastAlongThePath) {
    for_each_sweep([](const UprightCapsule& mover, const btVector3& d, const UprightCapsule& other,
                      const std::string& at) {
        float walked = separation_at(mover, mover.centre, other);
        for (int i = 1; i <= 2000; ++i) {
            walked = std::min(
                walked,
                separation_at(mover, mover.centre + d * (static_cast<float>(i) / 2000.0f), other));
        }
        const float least = engine::least_separation(mover, d, other);
        EXPECT_LE(least, walked + 1e-5f) << at;
        EXPECT_GE(least, walked - d.length() / 1000.0f - 1e-5f) << at;
    });
}

// Every sweep told to miss misses under Bullet's cast, and many of those Bullet's cast misses
// that pass within 1 cm of the other are told so (not those that start inside it, or pass
// within a hair of the cast's touch).
TEST(UprightCapsulesTest, ASweepToldToMissMissesUnderBulletsCast) {
    int misses = 0;
    int told = 0;
    for_each_sweep([&](const UprightCapsule& mover, const btVector3& d, const UprightCapsule& other,
                       const std::string& at) {
        const bool meets = bullet_meets(mover, d, other);
        const bool surely_misses = engine::surely_misses(mover, d, other);
        EXPECT_FALSE(meets && surely_misses) << at;
        if (!meets && engine::least_separation(mover, d, other) < 0.01f) {
            ++misses;
            told += surely_misses ? 1 : 0;
        }
    });
    EXPECT_GT(misses, 100);
    EXPECT_GT(told, misses / 3);
}

// From beside the other, within the cast's touch of it: a step away, or away and along, is told
// to miss; one along it only, or towards it, is left to the cast; and so is any from inside it.
TEST(UprightCapsulesTest, AStepFromTouchingIsToldToMissOnlyWhenItLeaves) {
    const UprightCapsule other{btVector3(0, 1, 0), 0.4f, 0.55f};
    struct Row {
        const char* name;
        float gap;
        btVector3 step;
        bool told;
    };
    for (const Row row : {Row{"away", 0.0005f, {0, 0, 0.02f}, true},
                          Row{"away and along", 0.0005f, {0.02f, 0, 0.005f}, true},
                          Row{"along", 0.0005f, {0.02f, 0, 0}, false},
                          Row{"towards", 0.0005f, {0, 0, -0.02f}, false},
                          Row{"away from inside", -0.01f, {0, 0, 0.02f}, false}}) {
        const UprightCapsule mover{btVector3(0, 1, 0.8f + row.gap), 0.4f, 0.55f};
        EXPECT_EQ(engine::surely_misses(mover, row.step, other), row.told) << row.name;
        if (row.told) {
            EXPECT_FALSE(bullet_meets(mover, row.step, other)) << row.name;
        }
    }
}

}  // namespace
