#pragma once

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_toggle.h"

namespace engine {
class Camera;
}

namespace bulwark {

// On release of the left mouse button, a copy of `Effect` where the main camera's ray through
// the mouse hits something, turned like what it hit.
class PlayEffect_onCamera : public engine::Component {
    BULWARK_COMPONENT(PlayEffect_onCamera)
public:
    engine::Ref<engine::SceneObject> Effect;
    void visit_refs(engine::RefVisitor& v) override;

protected:
    void update() override;
};

// Turns its object steadily: `axis` times `rate` degrees a second about its own axes.
class Rotate : public engine::Component {
    BULWARK_COMPONENT(Rotate)
public:
    engine::Vec3 axis{0.0f, 1.0f, 0.0f};
    float rate = 30.0f;

protected:
    void update() override;
};

// Asks for the picture "Icon" of the screen before its first frame (the player saves it in the
// save folder).
class SceneScreenshot : public engine::Component {
    BULWARK_COMPONENT(SceneScreenshot)
public:
    static constexpr const char* kFile = "Icon";

protected:
    void on_start() override;
};

// Recycles tiles that passed behind (local z below -40 moves 120 ahead) and probes them with
// the mouse ray; a held left button drags the probe point relative to `m_unit`.
class terrain : public engine::Component {
    BULWARK_COMPONENT(terrain)
public:
    std::vector<engine::Ref<engine::SceneObject>> m_lists;
    engine::Ref<engine::Camera> m_cam;
    engine::Ref<engine::SceneObject> m_unit;
    engine::Vec3 m_pos;
    engine::Vec3 m_start_pos;
    bool m_mouse_down = false;

    void visit_refs(engine::RefVisitor& v) override;

protected:
    void update() override;
};

// Time-scale keys (A: 1, S: 2, D: 0, on release) and a log of the clocks every frame.
class test1 : public engine::Component {
    BULWARK_COMPONENT(test1)
protected:
    void update() override;
};

// Look-at weights for a character's animator, and the air strike's clip event.
class test2 : public engine::Component, public engine::AnimatorLookAtHandler {
    BULWARK_COMPONENT(test2)
    BULWARK_METHODS()
public:
    engine::Ref<engine::SceneObject> m_lookat;

    void on_animator_look_at(engine::Animator& animator, int layer) override;
    void StartBombing(const std::string& clip);
    void visit_refs(engine::RefVisitor& v) override;

protected:
    void on_start() override;
};

// Records which direction button is held; nothing reads it.
class move_ui : public engine::Component {
    BULWARK_COMPONENT(move_ui)
    BULWARK_METHODS()
public:
    enum MoveType {
        mv_null = 0,
        mv_front = 1,
        mv_back = 2,
        mv_left = 3,
        mv_right = 4,
        mv_fd = 5,
        mv_sx = 6,
        mv_left_rot = 7,
        mv_right_rot = 8,
        mv_up = 9,
        mv_down = 10,
    };
    MoveType m_type = mv_null;
    float m_speed = 0.5f;

    void press(engine::SceneObject* button);
    void release();
};

// A draggable item of the UI toolkit with nothing of its own.
class MyUIDragObject : public engine::UiDragItem {
    BULWARK_COMPONENT(MyUIDragObject)
};

class protocall : public engine::Component {
    BULWARK_COMPONENT(protocall)
public:
    static inline int key1 = 0;
    static inline int key2 = 0;
};

class sound : public engine::Component {
    BULWARK_COMPONENT(sound)
};

class tag : public engine::Component {
    BULWARK_COMPONENT(tag)
public:
    std::string name;
};

}  // namespace bulwark
