/*
 * Keeps a tree of poses in which the local position, rotation and scale are the truth and the
 * world values are caches made from them. A setter stores the local value and calls mark_dirty,
 * which flags the subtree; a later read runs recompute, which brings the parents up to date first
 * and then multiplies the matrices. World setters convert through the parent and end in the local
 * setters. Moves in the hierarchy keep m_parent, the parent's list and the world's roots in step.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <cstring>

#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

// Whether a new value is the one held to the bit (so -0 against 0 is a change, and a NaN held
// is no change when it comes again): a set that changes nothing marks nothing moved.
template <class Value>
bool same_bits(const Value& a, const Value& b) {
    return std::memcmp(&a, &b, sizeof(Value)) == 0;
}

}  // namespace

Transform& Transform::root() {
    Transform* t = this;
    while (t->m_parent) {
        t = t->m_parent;
    }
    return *t;
}

Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (at) {
        std::size_t slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first child of that name is taken for good: with two siblings named A of which only
        // the second holds B, the path A/B gives null.
        for (Transform* child : at->m_children) {
            if (child->m_object.name() == segment) {
                next = child;
                break;
            }
        }
        at = next;
        if (slash == std::string_view::npos) {
            break;
        }
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(at == this ? nullptr : at);
}

// A transform counts as a child of itself here, which lets set_parent refuse both itself and its
// descendants with one test.
bool Transform::is_child_of(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

int Transform::sibling_index() const {
    if (!m_parent) {
        const auto& roots = m_object.world().roots();
        auto it = std::find(roots.begin(), roots.end(), &m_object);
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    const auto& list = m_parent->m_children;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

template <class List, class T>
static void move_to(List& list, T* item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) {
        return;
    }
    list.erase(it);
    // The index counts places after the item has been taken out: moving A in [A, B, C] to 2 leaves
    // [B, C], so 2 is the end and the result is [B, C, A].
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, item);
}

void Transform::set_sibling_index(int index) {
    if (m_parent) {
        move_to(m_parent->m_children, this, index);
    } else if (!m_object.is_prototype()) {
        move_to(m_object.world().m_roots, &m_object, index);
    }
}

void Transform::set_as_last_sibling() {
    set_sibling_index(m_parent ? m_parent->child_count()
                               : static_cast<int>(m_object.world().roots().size()));
}

void Transform::detach_from_parent() {
    if (m_parent) {
        std::erase(m_parent->m_children, this);
        m_parent = nullptr;
    } else if (!m_object.is_prototype()) {
        std::erase(m_object.world().m_roots, &m_object);
    }
}

void Transform::set_parent(Transform* parent, KeepWorldPose keep) {
    if (parent == m_parent) {
        return;
    }
    // A link to itself or to a descendant would close a loop, and the walks up m_parent would not
    // end.
    if (parent && parent->is_child_of(*this)) {
        DebugLog::write("set_parent refused: '" + parent->m_object.name() + "' lies below '" +
                        m_object.name() + "'");
        return;
    }
    Vec3 world_position = position();
    Quat world_rotation = rotation();
    Vec3 world_scale = lossy_scale();
    detach_from_parent();
    m_parent = parent;
    if (parent) {
        parent->m_children.push_back(this);
    } else if (!m_object.is_prototype() && !m_object.is_destroying()) {
        m_object.world().m_roots.push_back(&m_object);
    }
    if (keep == KeepWorldPose::yes) {
        if (parent) {
            Vec3 ps = parent->lossy_scale();
            // A parent scaled to zero on an axis has no inverse there, so the world scale is
            // stored as it is. Otherwise a world scale of 2 under a parent scaled 4 becomes a
            // local 0.5.
            auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
            m_local_position = parent->inverse_transform_point(world_position);
            m_local_rotation = parent->rotation().inverse() * world_rotation;
            m_local_scale = {divide(world_scale.x, ps.x), divide(world_scale.y, ps.y),
                             divide(world_scale.z, ps.z)};
        } else {
            m_local_position = world_position;
            m_local_rotation = world_rotation;
            m_local_scale = world_scale;
        }
        m_local_stale = true;
    }
    mark_dirty();
    SceneObject* up = m_object.parent();
    bool active = m_object.active_self() && (!up || up->active_in_hierarchy());
    // Activity is inherited, so a move below an inactive parent, or out from one, has to run the
    // hooks for the change.
    if (active != m_object.active_in_hierarchy()) {
        m_object.world().set_active_in_hierarchy(m_object, active);
    }
}

void Transform::set_local_position(Vec3 p) {
    if (same_bits(p, m_local_position)) {
        return;
    }
    m_local_position = p;
    local_changed();
}

void Transform::set_local_rotation(const Quat& q) {
    const Quat n = q.normalized();
    if (same_bits(n, m_local_rotation)) {
        return;
    }
    m_local_rotation = n;
    local_changed();
}

void Transform::set_local_scale(Vec3 s) {
    if (same_bits(s, m_local_scale)) {
        return;
    }
    m_local_scale = s;
    local_changed();
}

Transform::~Transform() {
    if (m_listed && m_moved) {
        std::erase(*m_moved, this);
    }
}

void Transform::watch_moves(std::vector<Transform*>& list) {
    m_moved = &list;
    ++m_watches;
}

void Transform::unwatch_moves() {
    if (m_watches > 0 && --m_watches == 0) {
        if (m_listed && m_moved) {
            std::erase(*m_moved, this);
        }
        m_moved = nullptr;
        m_listed = false;
    }
}

void Transform::list_as_moved() {
    if (m_moved && !m_listed) {
        m_listed = true;
        m_moved->push_back(this);
    }
}

void Transform::mark_dirty() {
    // Counted and listed even when already dirty, since this transform was written again. The
    // descendants are then passed over until a read has cleaned this one; reading a descendant's
    // world matrix does so, because recompute cleans the whole chain above it.
    ++m_change_count;
    list_as_moved();
    if (m_dirty) {
        return;  // a dirty transform's descendants are dirty already
    }
    m_dirty = true;
    for (Transform* child : m_children) {
        child->mark_dirty();
    }
}

void Transform::recompute() const {
    if (!m_dirty) {
        return;
    }
    if (m_local_stale) {
        m_local_matrix = Mat4::trs(m_local_position, m_local_rotation, m_local_scale);
        m_local_stale = false;
    }
    if (m_parent) {
        // The parent is brought up to date first, which keeps the invariant that a clean transform
        // has clean ancestors; the early return in mark_dirty depends on it.
        m_parent->recompute();
        m_local_to_world = m_parent->m_local_to_world * m_local_matrix;
    } else {
        m_local_to_world = m_local_matrix;
    }
    m_dirty = false;
    m_rotation_stale = true;
    m_inverse_stale = true;
}

// Runs on a clean transform: the local rotations up the chain are those its matrix was made
// from, so the rotation comes out as it would have with the matrix.
void Transform::recompute_rotation() const {
    m_world_rotation =
        m_parent ? (m_parent->rotation() * m_local_rotation).normalized() : m_local_rotation;
    m_rotation_stale = false;
}

const Mat4& Transform::world_to_local() const {
    recompute();
    if (m_inverse_stale) {
        m_world_to_local = m_local_to_world.inverse();
        m_inverse_stale = false;
    }
    return m_world_to_local;
}

void Transform::set_position(Vec3 p) {
    set_local_position(m_parent ? m_parent->inverse_transform_point(p) : p);
}

void Transform::set_rotation(const Quat& q) {
    set_local_rotation(m_parent ? m_parent->rotation().inverse() * q : q);
}

void Transform::set_position_and_rotation(Vec3 p, const Quat& q) {
    set_position(p);
    set_rotation(q);
}

Vec3 Transform::lossy_scale() const {
    // Multiplied axis by axis without regard to rotation, so for a turned child under an unevenly
    // scaled parent it is an approximation. It is not cached: each call walks up to the root.
    Vec3 s = m_local_scale;
    return m_parent ? Vec3::scale(m_parent->lossy_scale(), s) : s;
}

Vec3 Transform::inverse_transform_point(Vec3 p) const {
    return world_to_local().multiply_point3x4(p);
}

Vec3 Transform::inverse_transform_vector(Vec3 v) const {
    return world_to_local().multiply_vector(v);
}

void Transform::translate(Vec3 offset, Space space) {
    // A self offset is turned but not scaled: (1, 0, 0) moves an object scaled 3 by one unit, not
    // three.
    set_position(position() + (space == Space::self ? transform_direction(offset) : offset));
}

void Transform::rotate(Vec3 euler, Space space) {
    Quat turn = Quat::euler(euler);
    if (space == Space::self) {
        // Multiplied on the right, the turn is about the object's own axes; on the left, as below,
        // about the world's.
        set_local_rotation(m_local_rotation * turn);
    } else {
        set_rotation(turn * rotation());
    }
}

void Transform::rotate_around(Vec3 point, Vec3 axis, float degrees) {
    Quat turn = Quat::angle_axis(degrees, axis);
    // Turns the arm from the point to the object: half a turn about y through the origin takes (1,
    // 0, 0) to (-1, 0, 0).
    set_position(point + turn * (position() - point));
    set_rotation(turn * rotation());
}

void Transform::look_at(Vec3 target, Vec3 up) {
    Vec3 direction = target - position();
    if (direction == Vec3::zero()) {
        return;
    }
    set_rotation(Quat::look_rotation(direction, up));
}

}  // namespace engine
