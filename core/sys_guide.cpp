// The tutorial operations of sys: the "GameGuide" sub-commands of the game state, the target
// cell the player drags the object being placed to, and the two tutorial intermissions. Every
// "GameGuide" list then goes on to the overlay.

#include <string>
#include <vector>

#include "core/drop_calls.h"
#include "core/fort_calls.h"
#include "core/guide_calls.h"
#include "core/message_center.h"
#include "core/message_types.h"
#include "core/parse.h"
#include "core/sys.h"
#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

constexpr const char* kFortPlane = "item/fort_plane";
constexpr float kGuideCheckPeriod = 1.0f;
// How far the character must walk in the gold step: a step or two on the stick, more than a
// blast's shove.
constexpr float kGuideCoinWalk = 2.0f;

void set_edit_hud(engine::SceneObject& target, bool on) {
    if (auto* calls = target.world().find_service<fort_calls>()) {
        calls->set_edit_hud(target, on);
    }
}

void post_next(const std::string& next) {
    message_ptr m = make_message(msg::play_director);
    m->m_string.push_back(next);
    cmessage_center::post(m);
}

}  // namespace

void sys::GameGuide(const std::vector<std::string>& args) {
    auto* overlay = world().find_service<guide_calls>();
    if (!m_GameGuideUI.target() && overlay) {
        overlay->find_overlay(*this);
    }
    const std::string word = args.empty() ? std::string() : args[0];
    engine::Trace::record("guide", engine::JsonObject().field("command", word));
    if (word == "StartGuide") {
        isGuide = true;
    } else if (word == "EndGuide") {
        isGuide = false;
    } else if (word == "SetCoinDirector") {
        SetCoinDirector();
    } else if (word == "SetCoinWalk") {
        SetCoinWalk();
    } else if (word == "SetMoveTagetPos") {
        std::optional<float> x = args.size() > 3 ? parse_float(args[1]) : std::nullopt;
        std::optional<float> y = args.size() > 3 ? parse_float(args[2]) : std::nullopt;
        std::optional<float> z = args.size() > 3 ? parse_float(args[3]) : std::nullopt;
        if (!x || !y || !z) {
            engine::DebugLog::write("sys: GameGuide SetMoveTagetPos needs the numbers x, y, z");
            return;
        }
        SetMoveTagetPos(*x, *y, *z);
    }
    if (overlay) {
        overlay->GameGuide(*this, args);
    }
}

void sys::SetCoinDirector() {
    if (auto* drops = world().find_service<drop_calls>()) {
        drops->SetCoinDirector(world());
    }
}

void sys::SetCoinWalk() {
    if (auto* drops = world().find_service<drop_calls>()) {
        drops->SetCoinReceive(world());
    }
    if (!m_player) {
        engine::DebugLog::write("sys: GameGuide SetCoinWalk without a character");
        return;
    }
    isGuideCoinWalk = true;
    GuideCoinWalked = false;
    GuideCoinWalkFrom = m_player->transform().position();
}

// A new target replaces an earlier one that was never reached, marker and all: its object
// gets its edit buttons back, and only one marker is ever on the field.
void sys::SetMoveTagetPos(float x, float y, float z) {
    if (GuideMoveTagetObj && GuideMoveTagetObj.get() != m_now_edit_fort.get() &&
        GuideMoveTagetObj.get() != m_now_edit_surviving.get()) {
        set_edit_hud(*GuideMoveTagetObj, true);
    }
    GuideMoveTagetObj = nullptr;
    if (GuideFortPlaneObj) {
        world().destroy(*GuideFortPlaneObj);
        GuideFortPlaneObj = nullptr;
    }
    engine::SceneObject* target =
        m_now_edit_fort ? m_now_edit_fort.get() : m_now_edit_surviving.get();
    if (!target) {
        isGuideMoveTagetObj = false;
        return;
    }
    GuideMoveTagetObj = target;
    set_edit_hud(*target, false);
    GuideMoveTagetPos = engine::Vec3(x, y, z);
    isGuideMoveTagetObj = true;
    engine::SceneObject* plane = world().templates().get(kFortPlane);
    if (!plane) {
        engine::DebugLog::write(std::string("sys: no resource ") + kFortPlane);
        return;
    }
    GuideFortPlaneObj = &world().instantiate(*plane, GuideMoveTagetPos, engine::Quat::identity());
    GuideFortPlaneObj->transform().set_local_scale(engine::Vec3(1.0f, 1.0f, 1.0f));
}

void sys::GuideDefineFort() {
    DefineFort(GuideMoveTagetObj.get());
}

void sys::update() {
    CheckGuideMoveTaget();
    CheckGuideCoinWalk();
}

// Placed objects stand on whole cell coordinates, so the comparison is exact.
void sys::CheckGuideMoveTaget() {
    if (!isGuideMoveTagetObj || !GuideMoveTagetObj) {
        return;
    }
    engine::SceneObject& target = *GuideMoveTagetObj;
    const engine::Vec3 at = target.transform().position();
    if (at.x != GuideMoveTagetPos.x || at.z != GuideMoveTagetPos.z) {
        return;
    }
    m_pause = false;
    engine::Trace::record("guide", engine::JsonObject().field("resume", "target"));
    DefineFort(&target);
    set_edit_hud(target, true);
    // Re-enabling the buttons shows the HUD again; a confirmed defence offers nothing to
    // confirm or cancel.
    HideFortHUD(target);
    isGuideMoveTagetObj = false;
    if (GuideFortPlaneObj) {
        world().destroy(*GuideFortPlaneObj);
    }
    GuideFortPlaneObj = nullptr;
}

void sys::CheckGuideCoinWalk() {
    if (!isGuideCoinWalk || !m_player) {
        return;
    }
    const engine::Vec3 at = m_player->transform().position();
    const engine::Vec3 from = GuideCoinWalkFrom;
    const float walked = engine::Vec3(at.x - from.x, 0.0f, at.z - from.z).magnitude();
    GuideCoinWalked = GuideCoinWalked || walked >= kGuideCoinWalk;
    if (!GuideCoinWalked || AnyPickupOnField()) {
        return;
    }
    m_pause = false;
    isGuideCoinWalk = false;
    engine::Trace::record("guide", engine::JsonObject().field("resume", "walk"));
}

engine::Routine sys::GuideIntermission(int time, bool is_boss, std::string next) {
    co_await engine::wait_seconds(kGuideCheckPeriod);
    for (const auto& unit : m_units) {
        if (unit && unit->name() != "player") {
            start_routine(GuideIntermission(time, is_boss, next));
            co_return;
        }
    }
    post_next(next);
}

engine::Routine sys::GuideGlodIntermission(int time, bool is_boss, std::string next) {
    co_await engine::wait_seconds(kGuideCheckPeriod);
    if (AnyPickupOnField()) {
        start_routine(GuideGlodIntermission(time, is_boss, next));
        co_return;
    }
    post_next(next);
}

}  // namespace bulwark
