#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/object_heap.h"
#include "engine/math/mat4.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace engine {

class SceneObject;

enum class Space { self, world };
// Whether set_parent keeps the world position, rotation and (as far as possible) scale, or
// keeps the local values so that the object moves with its new parent.
enum class KeepWorldPose : bool { no, yes };

// Position, rotation and scale of a scene object in its parent's space, and the hierarchy.
// World values are cached and recomputed lazily: every write marks the object and its
// descendants dirty, and the next read sees the write.
class Transform {
public:
    explicit Transform(SceneObject& owner) : m_object(owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return m_object; }

    // Hierarchy. Children are kept in sibling order; inactive children are included.
    Transform* parent() const { return m_parent; }
    Transform& root();
    int child_count() const { return static_cast<int>(m_children.size()); }
    Transform& child(int index) const { return *m_children[index]; }
    // In the object heap, as the object is: a copy put under a parent (a pool's, a muzzle's)
    // takes its list's room from the heap's free lists.
    using Children = std::vector<Transform*, ObjectHeapAllocator<Transform*>>;
    const Children& children() const { return m_children; }
    // Room for count children, so that copies later put under it do not grow the list.
    void reserve_children(std::size_t count) { m_children.reserve(count); }
    // A child by name or by path ("Sprite/Label"), inactive ones included; null when absent.
    Transform* find(std::string_view path) const;
    bool is_child_of(const Transform& ancestor) const;
    int sibling_index() const;
    void set_sibling_index(int index);
    void set_as_first_sibling() { set_sibling_index(0); }
    void set_as_last_sibling();
    void set_parent(Transform* parent, KeepWorldPose keep = KeepWorldPose::yes);

    // Local pose.
    Vec3 local_position() const { return m_local_position; }
    void set_local_position(Vec3 p);
    Quat local_rotation() const { return m_local_rotation; }
    void set_local_rotation(const Quat& q);
    Vec3 local_scale() const { return m_local_scale; }
    void set_local_scale(Vec3 s);
    Vec3 local_euler_angles() const { return m_local_rotation.euler_angles(); }
    void set_local_euler_angles(Vec3 e) { set_local_rotation(Quat::euler(e)); }

    // World pose.
    Vec3 position() const { return local_to_world().position(); }
    void set_position(Vec3 p);
    Quat rotation() const {
        if (m_dirty) {
            recompute();
        }
        if (m_rotation_stale) {
            recompute_rotation();
        }
        return m_world_rotation;
    }
    void set_rotation(const Quat& q);
    Vec3 euler_angles() const { return rotation().euler_angles(); }
    void set_euler_angles(Vec3 e) { set_rotation(Quat::euler(e)); }
    Vec3 lossy_scale() const;
    void set_position_and_rotation(Vec3 p, const Quat& q);

    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 forward() const { return rotation() * Vec3::forward(); }
    // Turns the object so that its forward axis points along the direction.
    void set_forward(Vec3 direction) { set_rotation(Quat::look_rotation(direction)); }

    // A clean transform answers from its cache; passes that read many poses call these often.
    const Mat4& local_to_world() const {
        if (m_dirty) {
            recompute();
        }
        return m_local_to_world;
    }
    // Kept with the world matrix: UI and physics ask for points in a parent's space every frame.
    const Mat4& world_to_local() const;

    // Points use the full transform; directions the rotation only; vectors rotation and scale.
    Vec3 transform_point(Vec3 p) const { return local_to_world().multiply_point3x4(p); }
    Vec3 inverse_transform_point(Vec3 p) const;
    Vec3 transform_direction(Vec3 d) const { return rotation() * d; }
    Vec3 inverse_transform_direction(Vec3 d) const { return rotation().inverse() * d; }
    Vec3 transform_vector(Vec3 v) const { return local_to_world().multiply_vector(v); }
    Vec3 inverse_transform_vector(Vec3 v) const;

    void translate(Vec3 offset, Space space = Space::self);
    void rotate(Vec3 euler, Space space = Space::self);
    void rotate_around(Vec3 point, Vec3 axis, float degrees);
    void look_at(Vec3 target, Vec3 up = Vec3::up());
    void look_at(const Transform& target, Vec3 up = Vec3::up()) { look_at(target.position(), up); }

    // Changes whenever the world pose may have changed (also through an ancestor), so that
    // systems mirroring transforms (physics) can tell what moved.
    std::uint64_t change_count() const { return m_change_count; }

    // A system mirroring transforms keeps a list of those that moved, so that it need not read
    // every one: a watched transform adds itself to the list once when its change count moves,
    // and again only after the system has taken it off (unlist). Watches count (one unwatch
    // for each watch); a transform destroyed while on the list leaves it.
    void watch_moves(std::vector<Transform*>& list);
    void unwatch_moves();
    // Puts a watched transform on its list now (something about it must be mirrored again).
    void list_as_moved();
    void unlist() { m_listed = false; }

private:
    friend class SceneObject;
    friend class World;

    void mark_dirty();
    // A write of the local pose: the local matrix is made again at the next recompute.
    void local_changed() {
        m_local_stale = true;
        mark_dirty();
    }
    void detach_from_parent();
    void recompute() const;
    void recompute_rotation() const;

    // What a write of the pose and the marking of a moved subtree read and write lie together
    // at the front, so that each transform touched costs a frame as few cache lines as can be:
    // a big battle's frame writes the poses of thousands of them.
    Transform* m_parent = nullptr;
    Children m_children;
    std::uint64_t m_change_count = 0;
    std::vector<Transform*>* m_moved = nullptr;
    int m_watches = 0;
    bool m_listed = false;
    // Whether the world matrix, the local matrix, the inverse and the world rotation are to be
    // made again.
    mutable bool m_dirty = true;
    mutable bool m_local_stale = true;
    mutable bool m_inverse_stale = true;
    mutable bool m_rotation_stale = true;

    Vec3 m_local_position;
    Quat m_local_rotation;
    Vec3 m_local_scale = Vec3::one();

    SceneObject& m_object;
    // The local pose as a matrix, kept while the local pose stays: a parent's move makes the
    // children's world matrices stale but not their local ones.
    mutable Mat4 m_local_matrix;
    mutable Mat4 m_local_to_world;
    mutable Mat4 m_world_to_local;
    // Made when it is first read after a recompute: many read only the position (a trail's
    // point, a shadow's spot).
    mutable Quat m_world_rotation;
};

}  // namespace engine
