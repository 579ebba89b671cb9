#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/vec.h"
#include "engine/physics/collision.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace bulwark {

class FortBase;

// Beside the edit camera (the rig's child "FortEditCam"): while edit mode is on, the defence
// or survivor being placed follows the finger cell by cell over the battlefield grid, and a
// tap on a confirmed defence offers it for demolition. It also finds the nearest free cell for
// a new object.
//
// Cells are 2 x 2 with odd centres; a dragged object keeps to x in [-5, 5] and z in [-19, 19]
// and ignores a finger beyond |x| 6 or |z| 20.
class ModelDrage : public engine::Component {
    BULWARK_COMPONENT(ModelDrage)

public:
    static constexpr float kFingerLimitX = 6.0f;
    static constexpr float kFingerLimitZ = 20.0f;
    static constexpr float kCellLimitX = 5.0f;
    static constexpr float kCellLimitZ = 19.0f;
    static constexpr float kGroundRayLength = 50.0f;
    static constexpr float kProbeHeight = 5.0f;
    // What the field's ground is tagged.
    static constexpr const char* kGroundTag = "terrain";

    engine::Ref<engine::Camera> cam;
    // The object that drags move; stays set after edit mode ends.
    engine::Ref<engine::SceneObject> go;
    // The tag of the defences and survivors standing on the field.
    std::string btnTag;
    engine::Vec3 screenSpace;
    // The current press is dragging: no new pick while it is held.
    bool isDrage = false;
    engine::Vec3 lodPos;
    bool isEditModel = false;
    engine::Vec3 m_fort_rect;
    std::vector<engine::Vec3> m_fort_liat;
    bool m_contain = false;
    engine::Ref<FortBase> temp_obj;

    void visit_refs(engine::RefVisitor& v) override;

    void SetFort(engine::SceneObject* obj);
    engine::Vec3 GetContainFortPos(engine::Vec3 pos, engine::Vec3 rect);
    bool PointIsNull(engine::Vec3 p);
    std::vector<engine::Vec3> geibagedian(engine::Vec3 p);
    engine::SceneObject* GetFort() const { return go.get(); }
    engine::SceneObject* GetDestroy() const;

    // One grid coordinate of a ground point: the odd whole number of the cell holding it, a
    // coordinate in (2k, 2k + 2] giving 2k + 1.
    static float snap_to_cell(float coordinate);

    // The point of the field's ground that the eye sees at the screen pixel, within reach:
    // whatever stands in front of it or reaches under it (a unit, a defence's box) neither
    // hides nor replaces it. None off the field. Hits go into the buffer.
    static std::optional<engine::Vec3> ground_under(engine::World& world, const engine::Camera& eye,
                                                    engine::Vec2 pixel, float reach,
                                                    std::vector<engine::RaycastHit>& hits);

protected:
    void on_start() override;
    void update() override;

private:
    engine::Camera* camera();
    engine::Vec3 Search(engine::Vec3 p);
    // Returns false when the frame ends at the pick.
    bool pick(engine::Vec2 pointer);
    void drag(engine::Vec2 pointer);
    // A defence, survivor or anything else the tag marks as taken stands on the cell (other
    // than the object excepted): a probe straight down at the cell, which no unit in the camera's
    // line of sight can stop.
    bool cell_taken(engine::Vec3 cell, const engine::SceneObject* except);
    // The press started on a button on the screen (not a build-list cell): it belongs to it.
    bool pressing_ui_button() const;
    void hide_hud_of(engine::SceneObject* object);

    std::vector<engine::RaycastHit> m_hits;
};

}  // namespace bulwark
