/*
 * Drives a demo scene from one pointer and from command strings. At start DemoButtonSet looks up
 * the camera's two drag components, the look rig, the info text and the chains gathered by
 * DemoDataSet, which must be filled by then because the list is copied. AnimatorSet then switches
 * the wind, gives dragging to the camera or the object, and starts an animation whose command is
 * kept in animMode. A timer reads animMode to decide whether the look target is moved or put back.
 */
#include "joint_chains/samples/demo_controls.h"

#include <array>
#include <cmath>

#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/math/scalar.h"
#include "engine/scene/world.h"
#include "joint_chains/chain_math.h"

namespace bulwark {

using engine::DebugLog;
using engine::Vec3;

namespace {

constexpr float look_period = 4.0f;
constexpr float fade_time = 0.5f;
constexpr float pointer_scale = 0.0001f;

// from_rotation is the state faded to when the current mode is RotationF-B, name the one used
// otherwise; look is passed on to the rig's TargetLook.
struct Command {
    const char* name;
    const char* from_rotation;
    bool look;
};

// Keep the size equal to the number of rows: a row left out would be zero-filled, and AnimatorSet
// would compare the command with a null name.
constexpr std::array<Command, 9> commands{{
    {"Jump", "RotationB-FToJump", true},
    {"BaseWait", "RotationB-FToBaseWait", true},
    {"Walk", "RotationB-FToWalk", true},
    {"HipHop", "RotationB-FToHipHop", true},
    {"Run", "RotationB-FToRun", true},
    {"ToStrokeUpward", "RotationB-FToStrokeUpward", true},
    {"WaggleHead", "RotationB-FToWaggleHead", false},
    {"LookRightAndLeft", "RotationB-FToLookRightAndLeft", false},
    {"RotationF-B", "RotationB-FToRotationF-B", false},
}};

// ToStrokeUpward is not listed although its row has look set: TargetLook is on in that mode, but
// the timer does not move the look target for it.
bool is_look_state(const std::string& mode) {
    return mode == "BaseWait" || mode == "Jump" || mode == "HipHop" || mode == "Walk" ||
           mode == "Run";
}

}  // namespace

Pointer read_pointer(const engine::World& world) {
    Pointer p;
    const auto* input = world.find_service<engine::Input>();
    if (!input) {
        return p;
    }
    p.position = input->touch_count() > 0 ? input->touch(0).position : input->mouse_position();
    p.press = input->mouse_button_down(0);
    p.release = input->mouse_button_up(0);
    return p;
}

void DemoDataSet::visit_refs(engine::RefVisitor& v) {
    Component::visit_refs(v);
    v(DataComponent);
    v(chains);
}

void DemoDataSet::on_create() {
    // An empty list keeps the chains already stored; otherwise they are rebuilt, and an object
    // listed twice adds its chains twice.
    if (DataComponent.empty()) {
        return;
    }
    chains.clear();
    for (const auto& entry : DataComponent) {
        if (entry) {
            for (Quiver* chain : entry->get_components<Quiver>()) {
                chains.push_back(chain);
            }
        }
    }
}

void CameraOperation::visit_refs(engine::RefVisitor& v) {
    Component::visit_refs(v);
    v(cam);
}

void CameraOperation::on_start() {
    cam = object().get_component<engine::Camera>();
    oldMousePos = Vec3::zero();
    cameraMode = mouseF = false;
}

void CameraOperation::update() {
    if (!cameraMode) {
        return;
    }
    const Pointer pointer = read_pointer(world());
    const Vec3 p = Vec3(pointer.position.x, pointer.position.y, 1.0f) * pointer_scale;
    if (pointer.press && !mouseF) {
        mouseF = true;
        oldMousePos = p;
    }
    if (pointer.release) {
        if (!mouseF) {
            return;
        }
        mouseF = false;
        oldMousePos = Vec3::zero();
    }
    if (!mouseF || p == oldMousePos) {
        return;
    }
    // The press point stays the reference, so the camera keeps moving by the drag's offset.
    const Vec3 delta = p - oldMousePos;
    // Sideways drags move z, vertical ones y, and x is forced to 0. With a sensibility of 1, a
    // pointer held 500 units from the press point adds 0.05 each frame until a bound stops it.
    // Each MiniPosition value must not exceed its MaxPosition value.
    const Vec3 at = transform().position();
    transform().set_position(
        {0.0f,
         engine::math::clamp(at.y + delta.y * MouseSensibility.y, MiniPosition.y, MaxPosition.y),
         engine::math::clamp(at.z + delta.x * MouseSensibility.x, MiniPosition.z, MaxPosition.z)});
}

void RotationTest::visit_refs(engine::RefVisitor& v) {
    Component::visit_refs(v);
    v(TargetObj);
    v(TestObj);
    v(cam);
}

void RotationTest::on_start() {
    // This mode starts on and CameraOperation's starts off, so drags turn the object until
    // AnimatorSet receives CamOperation. cam must be fetched before turn_step, which uses it to
    // place the pointer.
    RotationTestMode = true;
    cam = object().get_component<engine::Camera>();
    mouseF = false;
    oldmousePos = mousePos = Vec3::zero();
    turn_step();
}

Vec3 RotationTest::pointer_in_world() const {
    if (!cam) {
        return Vec3::zero();
    }
    const Pointer pointer = read_pointer(world());
    return cam->screen_to_world_point({pointer.position.x, pointer.position.y, 1.0f});
}

void RotationTest::update() {
    if (!RotationTestMode) {
        return;
    }
    const Pointer pointer = read_pointer(world());
    if (pointer.press && !mouseF) {
        mouseF = true;
        oldmousePos = pointer_in_world();
    }
    if (pointer.release) {
        if (!mouseF) {
            return;
        }
        mouseF = false;
        oldmousePos = Vec3::zero();
    }
    if (mouseF) {
        turn_step();
    }
}

// During a drag oldmousePos stays at the press point, so the angle is applied again each frame
// even when the pointer rests. Only the y part of the angles is used. TestObj is what turns;
// TargetObj just supplies the pivot, and without it nothing turns.
void RotationTest::turn_step() {
    mousePos = pointer_in_world();
    if (!TargetObj) {
        return;
    }
    const Vec3 delta = (mousePos - oldmousePos) * RotSpeed;
    const engine::Transform& pivot = TargetObj->transform();
    const Vec3 own = transform().position();
    const float a = engine::math::remainder(
        chain_math::turn_angles(pivot.position(), own + delta, own, pivot).y, 360.0f);
    if (TestObj) {
        engine::Transform& t = TestObj->transform();
        t.set_local_rotation(t.local_rotation() * engine::Quat::euler(0.0f, a, 0.0f));
    }
}

const engine::MethodTable& DemoButtonSet::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&Component::method_table())
                                                 .add("AnimatorSet", &DemoButtonSet::AnimatorSet);
    return table;
}

void DemoButtonSet::visit_refs(engine::RefVisitor& v) {
    Component::visit_refs(v);
    v(AnimatorObject);
    v(LookTarget);
    v(TLSObject);
    v(animator);
    v(CamOpe);
    v(RotTes);
    v(infoText);
    v(wind_chains);
    v(ddSst);
    v(camTra);
    v(targetlS);
}

void DemoButtonSet::on_start() {
    LookMode = windOnOff = false;
    expression = 0.0f;
    timeData = world().clock().real_time_since_startup();
    oldLookPos = LookTarget ? LookTarget->transform().position() : Vec3::zero();
    engine::SceneObject* info = world().find_path("CanvasInfo/info");
    infoText = info ? info->get_component<engine::CanvasText>() : nullptr;
    if (!infoText) {
        DebugLog::write("InfoObj Null!");
    }
    if (AnimatorObject) {
        animator = AnimatorObject->get_component<engine::Animator>();
    }
    engine::SceneObject* camera = world().find_with_tag(engine::Camera::main_tag);
    if (camera) {
        CamOpe = camera->get_component<CameraOperation>();
        RotTes = camera->get_component<RotationTest>();
        camTra = camera;
    } else {
        DebugLog::write("CameraObj Null!");
    }
    if (!CamOpe) {
        DebugLog::write("CameraOperation Null!");
    }
    if (!RotTes) {
        DebugLog::write("RotationTest Null!");
    }
    if (TLSObject) {
        // When several rigs have a bone named Head, the last one found is kept.
        for (TargetLookSet* rig : TLSObject->object().get_components<TargetLookSet>()) {
            for (const auto& bone : rig->OperationObj) {
                if (bone && bone->name() == "Head") {
                    targetlS = rig;
                }
            }
        }
    } else {
        DebugLog::write("TLSObject Null!");
    }
    if (engine::SceneObject* events = world().find("DollEventSystem")) {
        ddSst.clear();
        for (DemoDataSet* set : events->get_components<DemoDataSet>()) {
            ddSst.push_back(set);
            if (set->EffectName == "SHEffect") {
                // This copies the list, so chains added to the set later are not reached by the
                // wind switch.
                wind_chains = set->Chains();
            }
        }
    }
}

void DemoButtonSet::update() {
    const float now = world().clock().real_time_since_startup();
    if (now - timeData <= look_period) {
        return;
    }
    // Nearest whole number, halves to even: 1.5 -> 2, 2.5 -> 2, 0.5 -> 0.
    expression = std::nearbyint(world().random().value() * 10.0f);
    timeData = now;
    EyesAnimatorSet();
}

// Runs once per roll, so a new animMode affects the look only at the next one. A random value of
// 0.14 rounds to 1 and does not look; 0.16 rounds to 2 and does. A continuing look places the
// target again at each roll, while LookMode makes the return happen once.
void DemoButtonSet::EyesAnimatorSet() {
    if (is_look_state(animMode)) {
        if (expression > 1.0f) {
            LookEventSet(true);
            LookMode = true;
            return;
        }
    }
    if (LookMode) {
        LookEventSet(false);
        LookMode = false;
    }
}

// A missing object leaves the target where it is, in both directions of the switch. Switching off
// uses the position stored by on_start.
void DemoButtonSet::LookEventSet(bool look) {
    if (!LookTarget || !camTra || !AnimatorObject) {
        return;
    }
    engine::Transform& target = LookTarget->transform();
    if (!look) {
        target.set_position(oldLookPos);
        return;
    }
    const engine::Transform& character = AnimatorObject->transform();
    const Vec3 camera_local = character.inverse_transform_point(camTra->transform().position());
    target.set_position((camera_local - character.position()).normalized() * 3.0f +
                        Vec3(0.0f, 0.8f, 0.0f));
}

// Despite the name, true switches the rig's TargetLook on and false switches it off.
void DemoButtonSet::StopLE(bool on) {
    if (targetlS) {
        targetlS->TargetLook = on;
    }
}

void DemoButtonSet::WindEffectSet(bool on) {
    for (const auto& entry : wind_chains) {
        Quiver* chain = entry.get();
        if (!chain) {
            continue;
        }
        chain->WindOn = on;
        chain->Wind = on ? WindEffectVec : Vec3::zero();
        chain->WindPendulum = on ? WindPendulum : Vec3(0.1f, 0.1f, 0.1f);
        chain->WindSpeed = on ? WindEffectSp : 0.0f;
        chain->QVDataReset();
    }
}

// The string passes through separate steps for wind, drag mode and animation, so WindEffect works
// without an animator. A string that matches no table row leaves animMode as it was.
void DemoButtonSet::AnimatorSet(const std::string& command) {
    if (command == "WindEffect") {
        windOnOff = !windOnOff;
        WindEffectSet(windOnOff);
    }
    // Both components are required, so that a command turns one mode on and the other off
    // together.
    if (CamOpe && RotTes) {
        if (command == "CamOperation") {
            CamOpe->CameraModeF(true);
            RotTes->RotationTestF(false);
            if (infoText) {
                infoText->text = "Camera move by a click and drag in the scene";
            }
        } else if (command == "ObjOperation") {
            CamOpe->CameraModeF(false);
            RotTes->RotationTestF(true);
            if (infoText) {
                infoText->text = "Object rotation by a click and drag in the scene";
            }
        }
    }
    if (!animator) {
        return;
    }
    for (const Command& c : commands) {
        if (command != c.name) {
            continue;
        }
        // animMode still holds the previous command here, so it must be updated after the fade is
        // chosen. From RotationF-B, Jump fades to RotationB-FToJump; a following Walk fades to
        // plain Walk, as animMode is then Jump.
        animator->cross_fade(animMode == "RotationF-B" ? c.from_rotation : c.name, fade_time);
        StopLE(c.look);
        animMode = command;
        return;
    }
}

}  // namespace bulwark
