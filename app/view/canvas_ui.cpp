/*
 * Turns the active canvas objects of a world into a flat list of draw items and works sliders and
 * buttons with the first touch. The collector walks the hierarchy from each root, and list order
 * is drawing order, so a later item lies on top. The pointer builds the same list to find what is
 * under the touch, which keeps hits in line with what is drawn. Between updates it remembers only
 * the pressed object.
 */
#include "app/view/canvas_ui.h"

#include <algorithm>

#include "engine/canvas/canvas.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"

namespace bulwark::view {
namespace {

// Texts may carry bold and italic markup; the canvas draws them plain.
std::string without_markup(std::string text) {
    for (const char* tag : {"<b>", "</b>", "<i>", "</i>"}) {
        const std::string_view t(tag);
        // The search resumes where the erased tag stood, so tags that directly follow one another
        // are all removed.
        for (auto at = text.find(t); at != std::string::npos; at = text.find(t, at)) {
            text.erase(at, t.size());
        }
    }
    return text;
}

class CanvasCollector {
public:
    CanvasCollector(int w, int h) : m_width(w), m_height(h) {}

    void walk(engine::SceneObject& object) {
        // An inactive object hides its whole subtree, since the walk stops before its children.
        if (!object.active_in_hierarchy()) {
            return;
        }
        // A parent is added before its children, so they are drawn over it and are hit first.
        add(object);
        for (const engine::Transform* child : object.transform().children()) {
            walk(child->object());
        }
    }

    std::vector<CanvasDrawItem> take() { return std::move(m_items); }

private:
    void add(engine::SceneObject& object) {
        const auto* rect = object.get_component<engine::CanvasRect>();
        const auto* text = object.get_component<engine::CanvasText>();
        const auto* slider = object.get_component<engine::CanvasSlider>();
        const auto* button = object.get_component<engine::CanvasButton>();
        CanvasDrawItem item;
        item.object = &object;
        if (!rect) {
            if (!text) {
                return;
            }
            // Y grows upwards. On a screen 600 high the first loose text spans 566 to 590 and the
            // second 542 to 566.
            const float top = static_cast<float>(m_height) - 10.0f -
                              static_cast<float>(m_loose_texts) * canvas_line_height;
            item.rect = {10.0f, top - canvas_line_height, static_cast<float>(m_width) - 10.0f, top};
            item.text = without_markup(text->text);
            ++m_loose_texts;
            m_items.push_back(item);
            return;
        }
        item.rect = canvas_rect(*rect, m_width, m_height);
        // An element with a rectangle but no text component shows its object's name.
        item.text = text ? without_markup(text->text) : object.name();
        // An object with both components is listed as a slider.
        if (slider) {
            item.kind = CanvasItemKind::slider;
            item.value = slider->value();
            item.knob = slider->interactable;
        } else if (button) {
            item.kind = CanvasItemKind::button;
        }
        m_items.push_back(item);
    }

    int m_width;
    int m_height;
    int m_loose_texts = 0;
    std::vector<CanvasDrawItem> m_items;
};

}  // namespace

PixelRect canvas_rect(const engine::CanvasRect& rect, int screen_width, int screen_height) {
    const float cx = static_cast<float>(screen_width) * 0.5f + rect.anchored_position.x;
    const float cy = static_cast<float>(screen_height) * 0.5f + rect.anchored_position.y;
    // A negative size counts as zero, so the rectangle never turns inside out. On an 800 by 600
    // screen, position (100, -50) and size 200 by 40 give x 400 to 600 and y 230 to 270.
    const float hw = std::max(rect.size.x, 0.0f) * 0.5f;
    const float hh = std::max(rect.size.y, 0.0f) * 0.5f;
    return {cx - hw, cy - hh, cx + hw, cy + hh};
}

std::vector<CanvasDrawItem> canvas_draw_list(const engine::World& world, int screen_width,
                                             int screen_height) {
    CanvasCollector collector(screen_width, screen_height);
    for (engine::SceneObject* root : world.roots()) {
        collector.walk(*root);
    }
    return collector.take();
}

void CanvasPointer::update(const engine::Input& input, const engine::World& world, int screen_width,
                           int screen_height) {
    if (input.touch_count() == 0) {
        m_pressed = nullptr;
        return;
    }
    const engine::Touch touch = input.touch(0);
    const std::vector<CanvasDrawItem> items = canvas_draw_list(world, screen_width, screen_height);
    // The topmost element under the touch: the one drawn last.
    auto under = std::find_if(items.rbegin(), items.rend(), [&](const CanvasDrawItem& item) {
        // Plain text does not block the touch, so a label drawn over a button leaves it clickable.
        return item.kind != CanvasItemKind::text &&
               item.rect.contains(touch.position.x, touch.position.y);
    });
    engine::SceneObject* hit = under == items.rend() ? nullptr : under->object;
    // The target is fixed when the touch begins; sliding onto another element later does not
    // change it.
    if (touch.phase == engine::TouchPhase::began) {
        m_pressed = hit;
    }
    engine::SceneObject* pressed = m_pressed.get();
    if (!pressed) {
        return;
    }
    // The touch need not stay over the slider to keep moving it. A cancelled touch leaves the
    // value alone.
    if (auto* slider = pressed->get_component<engine::CanvasSlider>();
        slider && slider->interactable && touch.phase != engine::TouchPhase::cancelled) {
        const auto* rect = pressed->get_component<engine::CanvasRect>();
        const PixelRect r = canvas_rect(*rect, screen_width, screen_height);
        // Guards the division. With the slider from x 400 to 600, a touch at 450 sets 0.25.
        if (r.width() > 0.0f) {
            slider->set_value((touch.position.x - r.x0) / r.width());
        }
    }
    // This comes after the slider step, so the position at lift-off still counts. The press is
    // dropped whether or not a button clicked.
    if (touch.phase == engine::TouchPhase::ended) {
        if (auto* button = pressed->get_component<engine::CanvasButton>();
            button && hit == pressed) {
            button->click();
        }
        m_pressed = nullptr;
    }
}

}  // namespace bulwark::view
