/*
 * Flattens the object tree under a UI root into a list of items in the order they are to be
 * painted. A depth-first walk narrows the clip on its way down and turns each sprite, label or
 * filled texture that would show into an item numbered by its place in the walk. The sort then
 * goes by depth and falls back on that number. Items point at the widgets they came from, so a
 * list must not outlive them.
 */
#include "app/view/ui_draw_list.h"

#include <algorithm>

#include "engine/scene/world.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_texture.h"

namespace bulwark::view {
namespace {

class Collector {
public:
    explicit Collector(const engine::UiRoot& root) : m_root(root), m_scale(root.scale()) {}

    // The clip is passed by value: a panel narrows it for its own object and everything below,
    // while siblings still get the parent's.
    void walk(const engine::SceneObject& object, std::optional<PixelRect> clip) {
        if (!object.active_in_hierarchy()) {
            return;
        }
        // Panels come before the widgets, so a panel clips the widgets of its own object whatever
        // the order of the components.
        for (const engine::UiPanel* panel : object.get_components<engine::UiPanel>()) {
            if (!panel->enabled()) {
                continue;
            }
            if (panel->culled()) {
                // A culled panel hides its object's widgets and the whole subtree, not just
                // itself.
                return;
            }
            if (panel->clipping()) {
                const PixelRect r = screen_rect(*panel);
                clip = clip ? intersect(*clip, r) : r;
            }
        }
        for (const auto& component : object.components()) {
            if (const auto* widget = dynamic_cast<const engine::UiWidget*>(component.get())) {
                add(*widget, clip);
            }
        }
        for (const engine::Transform* child : object.transform().children()) {
            walk(child->object(), clip);
        }
    }

    std::vector<UiDrawItem> take() { return std::move(m_items); }

private:
    // Only two opposite corners are mapped, so the result is an upright rectangle.
    PixelRect screen_rect(const engine::UiWidget& widget) const {
        const engine::UiRect r = widget.rect_in(m_root.transform());
        const engine::Vec2 a = m_root.layout_to_screen(r.min);
        const engine::Vec2 b = m_root.layout_to_screen(r.max);
        return {a.x, a.y, b.x, b.y};
    }

    void add(const engine::UiWidget& widget, const std::optional<PixelRect>& clip) {
        UiDrawItem item;
        if (const auto* sprite = dynamic_cast<const engine::UiSprite*>(&widget)) {
            item.kind = UiItemKind::sprite;
            item.rect = fill_from_left(screen_rect(widget), sprite->fill_amount());
            item.grey = engine::ui_clamp01(sprite->material_float("_bw"));
        } else if (dynamic_cast<const engine::UiLabel*>(&widget)) {
            item.kind = UiItemKind::label;
            item.rect = screen_rect(widget);
        } else if (const auto* texture = dynamic_cast<const engine::UiTexture*>(&widget)) {
            // An image that holds no picture (a prop slot emptied) shows nothing, not a tile
            // of its colour.
            if (!texture->file()) {
                return;
            }
            item.kind = UiItemKind::texture;
            item.rect = screen_rect(widget);
        } else {
            return;
        }
        if (!widget.enabled()) {
            return;
        }
        item.color = widget.effective_color();
        // Written as a negation so that a NaN alpha is dropped as well. Of the clips only an empty
        // one drops a widget; otherwise the item carries its clip along.
        if (!(item.color.a > 0.0f) || (clip && clip->empty())) {
            return;
        }
        item.widget = &widget;
        item.clip = clip;
        item.pixels_per_unit = m_scale;
        item.depth = widget.depth();
        // Counts the items kept so far, so skipped widgets leave no gaps.
        item.order = static_cast<int>(m_items.size());
        m_items.push_back(item);
    }

    const engine::UiRoot& m_root;
    float m_scale;
    std::vector<UiDrawItem> m_items;
};

}  // namespace

std::vector<UiDrawItem> ui_draw_list(const engine::UiRoot& root) {
    Collector collector(root);
    collector.walk(root.object(), std::nullopt);
    std::vector<UiDrawItem> items = collector.take();
    sort_for_drawing(items);
    return items;
}

void sort_for_drawing(std::vector<UiDrawItem>& items) {
    // std::sort does not keep equal elements in place, hence the tie-break: depths 5, 2, 5 with
    // orders 0, 1, 2 come out as orders 1, 0, 2.
    std::sort(items.begin(), items.end(), [](const UiDrawItem& a, const UiDrawItem& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    });
}

std::vector<const engine::UiRoot*> ui_roots(const engine::World& world) {
    std::vector<const engine::UiRoot*> roots;
    for (const engine::UiRoot* root : world.find_components<engine::UiRoot>()) {
        if (root->enabled()) {
            roots.push_back(root);
        }
    }
    return roots;
}

}  // namespace bulwark::view
