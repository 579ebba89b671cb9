/*
 * Converts between screen pixels and layout units, and finds the root above an object. The
 * conversions share scale_on and shift the origin between the screen's bottom-left corner and its
 * centre. UiRootLookup::of answers from what keep recorded for as long as still_holds confirms it;
 * otherwise it searches and records again.
 */
#include "engine/ui/ui_root.h"

#include "engine/render/screen.h"
#include "engine/scene/world.h"

namespace engine {

Vec2 UiRoot::screen_size() const {
    const Screen* screen = world().find_service<Screen>();
    const Screen size = screen ? *screen : Screen{};
    return {static_cast<float>(size.width), static_cast<float>(size.height)};
}

// The screen is a service: each call below looks it up once.
float UiRoot::scale() const {
    return scale_on(screen_size());
}

float UiRoot::scale_on(Vec2 screen) const {
    const float kept = m_fit == UiFit::height ? m_layout_size.y : m_layout_size.x;
    // Written as a negated comparison so that a NaN size also ends up at scale 1.
    if (!(kept > 0.0f)) {
        return 1.0f;
    }
    // A 1920 x 1080 screen with a 1280 x 720 layout kept by height gives 1080 / 720 = 1.5.
    return (m_fit == UiFit::height ? screen.y : screen.x) / kept;
}

Vec2 UiRoot::visible_size() const {
    const Vec2 screen = screen_size();
    return screen / scale_on(screen);
}

Vec2 UiRoot::screen_to_layout(Vec2 screen) const {
    const Vec2 size = screen_size();
    // At scale 1.5 on a 1920 x 1080 screen, the top right pixel position (1920, 1080) becomes
    // (960, 540) / 1.5 = (640, 360).
    return (screen - size * 0.5f) / scale_on(size);
}

Vec2 UiRoot::layout_to_screen(Vec2 layout) const {
    const Vec2 size = screen_size();
    return layout * scale_on(size) + size * 0.5f;
}

Vec3 UiRoot::screen_to_world(Vec2 screen) const {
    const Vec2 layout = screen_to_layout(screen);
    return transform().transform_point(Vec3(layout.x, layout.y, 0.0f));
}

UiRoot* UiRoot::of(const SceneObject& object) {
    return object.get_component_in_parent<UiRoot>();
}

UiRoot* UiRootLookup::of(const SceneObject& object) {
    if (still_holds(object)) {
        return m_root.get();
    }
    UiRoot* root = UiRoot::of(object);
    keep(object, root);
    return root;
}

void UiRootLookup::keep(const SceneObject& object, UiRoot* root) {
    m_object = &object;
    m_components = object.component_version();
    m_root = root;
    // Tells a search that found no root from one whose root has gone since, as m_root can read
    // null in both cases.
    m_found = root != nullptr;
    m_above_count = 0;
    m_kept = true;
    const SceneObject* top = root ? &root->object() : nullptr;
    // Records the parents up to and including the root's object. The object's own version is in
    // m_components, so a root on the object itself leaves the list empty.
    for (const SceneObject* o = &object; o != top;) {
        o = o->parent();
        if (!o) {
            break;
        }
        if (m_above_count == kMostAbove) {
            m_kept = false;
            return;
        }
        m_above[m_above_count++] = {o, o->component_version()};
    }
}

bool UiRootLookup::still_holds(const SceneObject& object) const {
    if (!m_kept || &object != m_object || object.component_version() != m_components) {
        return false;
    }
    const SceneObject* o = object.parent();
    for (std::size_t i = 0; i < m_above_count; ++i) {
        const Step& step = m_above[i];
        // A changed component version matters even when the parents are the same: a root added to
        // an object in between would be nearer than the kept one.
        if (!o || o != step.object.get() || o->component_version() != step.components) {
            return false;
        }
        o = o->parent();
    }
    if (m_found) {
        const UiRoot* root = m_root.get();
        return root && !root->is_destroying();
    }
    // Without a root the way led to the top: the top object must not have been given a parent.
    return o == nullptr;
}

}  // namespace engine
