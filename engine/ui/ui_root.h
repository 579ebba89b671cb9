#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {

// Which layout side is kept whole on every screen.
enum class UiFit {
    height,  // scale = screen height / layout height; the visible width varies
    width,   // scale = screen width / layout width; the visible height varies
};

// The top of a widget tree. Content gives it a fixed layout size; widgets below it place
// themselves in layout units, in the root's local space, with (0, 0) at the screen's centre
// and y up. The root scales that space to the world's Screen (a service; 1280 x 720 when
// absent).
class UiRoot : public Component {
    BULWARK_COMPONENT(UiRoot)
public:
    Vec2 layout_size() const { return m_layout_size; }
    void set_layout_size(Vec2 size) { m_layout_size = size; }
    UiFit fit() const { return m_fit; }
    void set_fit(UiFit fit) { m_fit = fit; }

    Vec2 screen_size() const;
    // Screen pixels per layout unit; 1 when the kept layout side is not positive.
    float scale() const;
    // The screen's extent in layout units.
    Vec2 visible_size() const;

    // Screen pixels (origin bottom-left) to layout units in the root's space, and back.
    Vec2 screen_to_layout(Vec2 screen) const;
    Vec2 layout_to_screen(Vec2 layout) const;
    // The world point on the root's plane under a screen point.
    Vec3 screen_to_world(Vec2 screen) const;

    // The root an object lies under (itself included); null when none.
    static UiRoot* of(const SceneObject& object);

    // How many roots exist in the program, in every world, templates' included: while there is
    // one, a search that found it knows that no other root can come before it.
    static std::size_t count() { return Counted::count.load(std::memory_order_relaxed); }

private:
    // Counts itself in count() from its making (a copy included) to its deletion.
    struct Counted {
        Counted() { count.fetch_add(1, std::memory_order_relaxed); }
        Counted(const Counted&) : Counted() {}
        Counted& operator=(const Counted&) { return *this; }
        ~Counted() { count.fetch_sub(1, std::memory_order_relaxed); }
        static inline std::atomic<std::size_t> count{0};
    };

    float scale_on(Vec2 screen) const;

    Vec2 m_layout_size{1280.0f, 720.0f};
    UiFit m_fit = UiFit::height;
    Counted m_counted;
};

// The root UiRoot::of finds for an object, kept for the next call, for a widget that asks
// every frame for its own object's root. The next call walks up from the object and compares
// each object on the way, and the version of its components, with what the search went
// through: the search runs again when an object on the way moved to another parent, gained or
// lost a component, or was destroyed, or when the root is being destroyed. What it keeps lies
// in the lookup itself, so that the walk reads no memory but the objects'.
class UiRootLookup {
public:
    UiRootLookup() = default;
    // A copy (the widget's, on another object) searches afresh.
    UiRootLookup(const UiRootLookup&) {}
    UiRootLookup& operator=(const UiRootLookup&) {
        m_kept = false;
        return *this;
    }

    // Always the same object: the first step compares it by address.
    UiRoot* of(const SceneObject& object);

private:
    // Ways up longer than this are searched every time.
    static constexpr std::size_t kMostAbove = 4;
    struct Step {
        Ref<const SceneObject> object;
        std::uint64_t components = 0;
    };

    bool still_holds(const SceneObject& object) const;
    void keep(const SceneObject& object, UiRoot* root);

    bool m_kept = false;
    const SceneObject* m_object = nullptr;
    std::uint64_t m_components = 0;
    // The objects above it up to the root's object, or to the top when there was no root.
    std::array<Step, kMostAbove> m_above;
    std::size_t m_above_count = 0;
    Ref<UiRoot> m_root;
    bool m_found = false;
};

}  // namespace engine
