/*
 * Hashes members by cell into buckets, each a doubly linked list through one slot array, sorted by
 * serial. Placing or removing a member relinks it and then mends the run ends, which let a walk
 * skip members stacked on one spot. For a query, range_around picks the cells and heads turns them
 * into the lists that walk merges.
 */
#include "engine/physics/crowd_grid.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The smallest cell, whatever the radii: zombies and the character are about 0.4 to 0.5 across.
constexpr float smallest_cell = 2.0f;

// Coordinates beyond this are kept in the border cells (a position that ran away must not
// overflow the cell's index, which an entry keeps in 32 bits).
constexpr float farthest_cell = 1e9f;

}  // namespace

CrowdGrid::CrowdGrid() : m_buckets(bucket_count, no_slot), m_cell(smallest_cell) {
    m_slots.reserve(slot_room);
}

// Floor keeps cells even across zero: with a cell of 2, 5 falls in cell 2 and -0.5 in cell -1. NaN
// needs its own answer because clamp would pass it on to an undefined integer conversion.
std::int64_t CrowdGrid::cell_of(float v) const {
    const float cell = std::floor(v / m_cell);
    if (std::isnan(cell)) {
        return 0;
    }
    return static_cast<std::int64_t>(std::clamp(cell, -farthest_cell, farthest_cell));
}

// Negative cells wrap to large unsigned values, so the remainder is always a valid bucket.
// Different cells can share one, which is why walks also compare the cell coordinates.
std::uint32_t CrowdGrid::bucket_of(std::int64_t cell_x, std::int64_t cell_z) {
    const auto x = static_cast<std::uint64_t>(cell_x) * 73856093u;
    const auto z = static_cast<std::uint64_t>(cell_z) * 19349663u;
    return static_cast<std::uint32_t>((x ^ z) % bucket_count);
}

CrowdGrid::Slot CrowdGrid::place(Slot slot, const CrowdMember& member) {
    // Must come before cell_of, since widening changes the cell size. A radius of 0.5 still fits a
    // cell of 2; 0.6 widens it to 2.4.
    if (member.radius * 4.0f > m_cell) {
        widen(member.radius);
    }
    // Never shrinks, even when the largest member is removed.
    m_largest_radius = std::max(m_largest_radius, member.radius);
    const std::int64_t cell_x = cell_of(member.x);
    const std::int64_t cell_z = cell_of(member.z);
    if (slot == no_slot) {
        if (m_free != no_slot) {
            slot = m_free;
            m_free = m_slots[slot].next;
        } else {
            slot = static_cast<Slot>(m_slots.size());
            m_slots.emplace_back();
        }
    } else if (cell_x == m_slots[slot].cell_x && cell_z == m_slots[slot].cell_z) {
        // Within one cell the list order depends on the serial alone, so the entry stays linked
        // and only its runs can change. The member must therefore keep its serial.
        Entry& e = m_slots[slot];
        const bool moved = e.member.x != member.x || e.member.z != member.z;
        e.member = member;
        if (moved) {
            mend_runs_at(slot);
        }
        return slot;
    } else {
        unlink(slot);
    }
    // Taken only now, because emplace_back may have moved the array.
    Entry& e = m_slots[slot];
    e.member = member;
    e.cell_x = static_cast<std::int32_t>(cell_x);
    e.cell_z = static_cast<std::int32_t>(cell_z);
    link(slot);
    return slot;
}

// The slot must hold a placed member, as a free one has no bucket to unlink from.
void CrowdGrid::remove(Slot slot) {
    unlink(slot);
    m_slots[slot].next = m_free;
    m_free = slot;
}

// Into its bucket's list after the members made before it.
void CrowdGrid::link(Slot slot) {
    Entry& e = m_slots[slot];
    e.bucket = bucket_of(e.cell_x, e.cell_z);
    Slot before = no_slot;
    Slot after = m_buckets[e.bucket];
    // Placing serial 5 between 3 and 9 stops with before at 3 and after at 9.
    while (after != no_slot && m_slots[after].member.serial < e.member.serial) {
        before = after;
        after = m_slots[after].next;
    }
    e.prev = before;
    e.next = after;
    (before != no_slot ? m_slots[before].next : m_buckets[e.bucket]) = slot;
    if (after != no_slot) {
        m_slots[after].prev = slot;
    }
    mend_runs_at(slot);
}

void CrowdGrid::unlink(Slot slot) {
    Entry& e = m_slots[slot];
    (e.prev != no_slot ? m_slots[e.prev].next : m_buckets[e.bucket]) = e.next;
    if (e.next != no_slot) {
        m_slots[e.next].prev = e.prev;
    }
    // Taking a member out can join equal spots on either side of it into one run.
    mend_runs_before(e.prev, e.next);
    e.prev = no_slot;
    e.next = no_slot;
    e.bucket = no_slot;
}

// Run ends are worked out from back to front. If A and B share a spot and C stands elsewhere, B
// ends at C, and A then copies that end from B.
void CrowdGrid::mend_runs_at(Slot slot) {
    Entry& e = m_slots[slot];
    e.run_end = e.next;
    if (e.next != no_slot && same_spot(m_slots[e.next], e)) {
        e.run_end = m_slots[e.next].run_end;
    }
    mend_runs_before(e.prev, slot);
}

void CrowdGrid::mend_runs_before(Slot prev, Slot next) {
    if (prev == no_slot) {
        return;
    }
    const Entry& last = m_slots[prev];
    Slot end = next;
    if (next != no_slot && same_spot(m_slots[next], last)) {
        end = m_slots[next].run_end;
    }
    // A run's members share their run end: one already right is all of them.
    if (last.run_end == end) {
        return;
    }
    for (Slot at = prev; at != no_slot && same_spot(m_slots[at], last); at = m_slots[at].prev) {
        m_slots[at].run_end = end;
    }
}

void CrowdGrid::widen(float radius) {
    m_cell = radius * 4.0f;
    // The old links are void once the buckets are emptied; link rebuilds them in serial order,
    // whatever the slot order. Free slots are skipped, or their chain through next would be lost.
    std::fill(m_buckets.begin(), m_buckets.end(), no_slot);
    for (Slot slot = 0; slot < m_slots.size(); ++slot) {
        Entry& e = m_slots[slot];
        if (e.bucket != no_slot) {
            e.cell_x = static_cast<std::int32_t>(cell_of(e.member.x));
            e.cell_z = static_cast<std::int32_t>(cell_of(e.member.z));
            link(slot);
        }
    }
}

CrowdGrid::Range CrowdGrid::range_around(const CrowdMember& member, float extra) const {
    // A neighbour's own radius is not known yet, so the largest stands in. With a cell of 2 and
    // radii of 0.5, a member at x = 3 reaches from 2 to 4, which is cells 1 and 2.
    const float reach = member.radius + m_largest_radius + extra;
    return {cell_of(member.x - reach), cell_of(member.x + reach), cell_of(member.z - reach),
            cell_of(member.z + reach)};
}

std::size_t CrowdGrid::heads(const Range& range, std::array<Slot, max_cells>& out) const {
    std::array<std::uint32_t, max_cells> seen{};
    std::size_t count = 0;
    for (std::int64_t x = range.x0; x <= range.x1 && count < max_cells; ++x) {
        for (std::int64_t z = range.z0; z <= range.z1 && count < max_cells; ++z) {
            const std::uint32_t bucket = bucket_of(x, z);
            // A bucket shared by two cells is listed once, or the walk would meet its members
            // twice. Searching only the first count entries keeps the zero filling from passing
            // for bucket 0.
            if (std::find(seen.begin(), seen.begin() + count, bucket) == seen.begin() + count) {
                seen[count] = bucket;
                out[count++] = m_buckets[bucket];
            }
        }
    }
    return count;
}

}  // namespace engine
