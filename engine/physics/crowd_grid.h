#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// One upright shape in a CrowdGrid: where its centre stands on the level (x, z), how far it
// reaches across, and the order it was made in; then its centre's height, how far its core
// reaches up and down from there (a capsule's half segment) and whether it blocks others
// (solid), which the grid keeps for its users, so that a crowd check reads them with the rest.
struct CrowdMember {
    void* owner = nullptr;
    std::uint64_t serial = 0;
    float x = 0.0f;
    float z = 0.0f;
    float radius = 0.0f;
    float y = 0.0f;
    float half_height = 0.0f;
    bool solid = true;
};

// Upright shapes kept by the square cell of the level their centre stands in, each cell's in
// the order they were made. A crowd check walks the few cells around a member and meets the
// members there in that order, whatever order they moved in, so that it can stop as soon as it
// knows its answer: in a pile where each zombie overlaps hundreds of others, the first one in
// the way already blocks a move. Cells are hashed into a fixed table (its lists sorted by
// serial, cells that share a bucket told apart by their coordinates); a cell is at least four
// times the largest radius placed, so that a member's neighbours lie within two by two cells.
// The members lie side by side in one array, so that a walk through a pile stays in the cache;
// a removed member's slot is taken by the next one placed, and the array grows only when more
// are placed at once than ever before.
class CrowdGrid {
public:
    using Slot = std::uint32_t;
    static constexpr Slot no_slot = ~Slot{0};
    // Room for a battle's controllers, so that placing them rarely grows the array.
    static constexpr std::size_t slot_room = 1024;

    CrowdGrid();

    // Puts the member in the grid (slot no_slot) or moves the one in the slot to the cell its
    // x and z now stand in; returns its slot. Members are told apart by serial: no two placed
    // members may share one.
    Slot place(Slot slot, const CrowdMember& member);
    void remove(Slot slot);
    const CrowdMember& member(Slot slot) const { return m_slots[slot].member; }

    // Calls visit(other) for every other member whose centre lies within the member's radius
    // plus the largest radius placed of the member's centre along x and along z (all that could
    // overlap it), in the order of their serials, until visit returns false; no_slot meets
    // none. Visit must not place or remove members.
    template <class Visit>
    void visit_neighbours(Slot slot, Visit&& visit) const {
        walk<false>(slot, 0.0f, visit);
    }

    // As visit_neighbours, but passes over the members whose centre stands on exactly the
    // member's own spot (there is no direction apart from them), a run of them next to each
    // other in a cell's order in one step: zombies spawned onto a standing one stay on its spot.
    template <class Visit>
    void visit_neighbours_apart(Slot slot, Visit&& visit) const {
        walk<true>(slot, 0.0f, visit);
    }

    // As visit_neighbours (or visit_neighbours_apart, when apart), for a member that may go as
    // far as extra from its centre before it meets the other: all that could touch it on its
    // way. The few cells walked hold them only as far as reaches(extra) says. Returns whether
    // it passed over any member on the member's own spot (never, unless apart).
    template <class Visit>
    bool visit_along(Slot slot, float extra, bool apart, Visit&& visit) const {
        return apart ? walk<true>(slot, extra, visit) : walk<false>(slot, extra, visit);
    }
    bool reaches(float extra) const { return extra >= 0.0f && extra <= m_cell * 0.25f; }

    // Calls visit(member) for every member whose centre lies within its radius of the level box
    // from (x0, z0) to (x1, z1) along x and along z (all that could reach into it), in no
    // particular order. A box over more cells than the grid has slots (a target search's range
    // among a few controllers) walks the slots rather than its cells. Visit must not place or
    // remove members.
    template <class Visit>
    void visit_within(float x0, float z0, float x1, float z1, Visit&& visit) const;

    float cell_size() const { return m_cell; }

private:
    static constexpr std::size_t bucket_count = 4096;
    // Two by two as a rule; three by three leaves room for a range whose ends round outwards,
    // and for one widened by a quarter cell (reaches).
    static constexpr std::size_t max_cells = 9;

    // A member's whole record fits a cache line (64 bytes): a walk through a pile reads many.
    struct Entry {
        CrowdMember member;
        std::int32_t cell_x = 0;
        std::int32_t cell_z = 0;
        Slot next = no_slot;
        Slot prev = no_slot;
        // The first member after this one in its bucket's list that stands on another spot.
        Slot run_end = no_slot;
        // no_slot while the slot is free (next then chains the free slots).
        std::uint32_t bucket = no_slot;
    };
    static_assert(sizeof(Entry) <= 64);

    struct Range {
        std::int64_t x0, x1, z0, z1;
        bool holds(const Entry& e) const {
            return e.cell_x >= x0 && e.cell_x <= x1 && e.cell_z >= z0 && e.cell_z <= z1;
        }
    };

    std::int64_t cell_of(float v) const;
    static std::uint32_t bucket_of(std::int64_t cell_x, std::int64_t cell_z);
    void link(Slot slot);
    void unlink(Slot slot);
    static bool same_spot(const Entry& a, const Entry& b) {
        return a.member.x == b.member.x && a.member.z == b.member.z;
    }
    // Sets the slot's run end from the member after it, then the run ends of the members on
    // one spot just before it.
    void mend_runs_at(Slot slot);
    // Sets the run ends of the members on one spot ending at prev, next following them.
    void mend_runs_before(Slot prev, Slot next);
    // Makes the cells wide enough for the radius, placing every member again.
    void widen(float radius);
    Range range_around(const CrowdMember& member, float extra) const;
    // The heads of the distinct buckets of the range's cells; returns how many.
    std::size_t heads(const Range& range, std::array<Slot, max_cells>& out) const;
    // Returns whether it passed over any member on the member's spot.
    template <bool apart, class Visit>
    bool walk(Slot slot, float extra, Visit& visit) const;

    std::vector<Slot> m_buckets;
    std::vector<Entry> m_slots;
    Slot m_free = no_slot;
    float m_cell;
    float m_largest_radius = 0.0f;
};

template <class Visit>
void CrowdGrid::visit_within(float x0, float z0, float x1, float z1, Visit&& visit) const {
    auto within = [&](const CrowdMember& m) {
        return m.x >= x0 - m.radius && m.x <= x1 + m.radius && m.z >= z0 - m.radius &&
               m.z <= z1 + m.radius;
    };
    const Range range{cell_of(x0 - m_largest_radius), cell_of(x1 + m_largest_radius),
                      cell_of(z0 - m_largest_radius), cell_of(z1 + m_largest_radius)};
    // Compared as doubles: a box across the border cells spans more cells than an int counts.
    const double cells = (static_cast<double>(range.x1 - range.x0) + 1.0) *
                         (static_cast<double>(range.z1 - range.z0) + 1.0);
    if (!(cells <= static_cast<double>(m_slots.size()))) {
        for (const Entry& e : m_slots) {
            if (e.bucket != no_slot && within(e.member)) {
                visit(e.member);
            }
        }
        return;
    }
    for (std::int64_t x = range.x0; x <= range.x1; ++x) {
        for (std::int64_t z = range.z0; z <= range.z1; ++z) {
            for (Slot at = m_buckets[bucket_of(x, z)]; at != no_slot; at = m_slots[at].next) {
                const Entry& e = m_slots[at];
                if (e.cell_x == x && e.cell_z == z && within(e.member)) {
                    visit(e.member);
                }
            }
        }
    }
}

template <bool apart, class Visit>
bool CrowdGrid::walk(Slot slot, float extra, Visit& visit) const {
    bool passed_any = false;
    if (slot == no_slot) {
        return passed_any;
    }
    const CrowdMember& self = m_slots[slot].member;
    const Range range = range_around(self, extra);
    std::array<Slot, max_cells> at{};
    const std::size_t lists = heads(range, at);
    const float reach = self.radius + m_largest_radius + extra;
    // A merge of the buckets' lists by serial, each list's next serial kept at hand (the end of
    // a list as the largest).
    constexpr std::uint64_t ended = ~std::uint64_t{0};
    std::array<std::uint64_t, max_cells> serial_at{};
    for (std::size_t i = 0; i < lists; ++i) {
        serial_at[i] = at[i] == no_slot ? ended : m_slots[at[i]].member.serial;
    }
    for (;;) {
        // The list with the smallest next serial, and the smallest of the others' (bound): the
        // list is walked on up to there before the lists are compared again, since in a pile
        // most of the members met in a row lie in one cell's list.
        std::size_t next = 0;
        std::uint64_t bound = ended;
        for (std::size_t i = 1; i < lists; ++i) {
            if (serial_at[i] < serial_at[next]) {
                bound = serial_at[next];
                next = i;
            } else {
                bound = std::min(bound, serial_at[i]);
            }
        }
        if (lists == 0 || serial_at[next] == ended) {
            return passed_any;
        }
        while (serial_at[next] < bound) {
            const Slot here = at[next];
            const Entry& e = m_slots[here];
            const bool passed_over = apart && e.member.x == self.x && e.member.z == self.z;
            at[next] = passed_over ? e.run_end : e.next;
            serial_at[next] = at[next] == no_slot ? ended : m_slots[at[next]].member.serial;
            // The run passed over may be the mover's own alone (a run ends where its member
            // is), or hold others on its spot.
            passed_any = passed_any || (passed_over && (here != slot || e.run_end != e.next));
            if (passed_over || here == slot || !range.holds(e)) {
                continue;
            }
            const CrowdMember& other = e.member;
            if (other.x - self.x < reach && self.x - other.x < reach && other.z - self.z < reach &&
                self.z - other.z < reach && !visit(other)) {
                return passed_any;
            }
        }
    }
}

}  // namespace engine
