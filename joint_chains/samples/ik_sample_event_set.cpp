/*
 * Connects the controls of an IK scene to the objects they act on. Creation resolves the
 * components and stores the holders' start rotations, update applies the slider values each frame,
 * and two methods registered by name handle the button presses. An object or component that is not
 * there just disables its own control.
 */
#include "joint_chains/samples/ik_sample_event_set.h"

#include "engine/scene/world.h"

namespace bulwark {

const engine::MethodTable& IKSampleEventSet::method_table() {
    static const engine::MethodTable table =
        engine::MethodTable(&Component::method_table())
            .add("StartMLPSet", &IKSampleEventSet::StartMLPSet)
            .add("StopRigidbody", &IKSampleEventSet::StopRigidbody);
    return table;
}

void IKSampleEventSet::visit_refs(engine::RefVisitor& v) {
    Component::visit_refs(v);
    v(MLPaObj);
    v(MLPbObj);
    v(OpaObj);
    v(OpbObj);
    v(sliderA);
    v(sliderB);
    v(OpcObj);
    v(mlpa);
    v(mlpb);
    v(slia);
    v(slib);
    v(rig);
}

void IKSampleEventSet::on_create() {
    mplaf = mplbf = false;
    if (MLPaObj) {
        mlpa = MLPaObj->get_component<MoveLPosSet>();
    }
    if (MLPbObj) {
        mlpb = MLPbObj->get_component<MoveLPosSet>();
    }
    if (OpaObj) {
        oldqa = OpaObj->transform().rotation();
    }
    if (OpbObj) {
        oldqb = OpbObj->transform().rotation();
    }
    if (sliderA) {
        slia = sliderA->get_component<engine::CanvasSlider>();
    }
    if (sliderB) {
        slib = sliderB->get_component<engine::CanvasSlider>();
    }
    if (OpcObj) {
        rig = OpcObj->get_component<engine::Rigidbody>();
    }
}

void IKSampleEventSet::update() {
    // A slider at 0.5 leaves its holder at its start rotation; 0 and 1 turn it by -20 and 20.
    if (OpaObj && slia) {
        // The turn is built on the stored start rotation, not the current one, so it does not add
        // up over frames: a slider held at 0.75 stays at 10 degrees.
        OpaObj->transform().set_rotation(
            oldqa * engine::Quat::euler(engine::Vec3(0, 40, 0) * (slia->value() - 0.5f)));
    }
    if (OpbObj && slib) {
        OpbObj->transform().set_rotation(
            oldqb * engine::Quat::euler(engine::Vec3(0, 40, 0) * (slib->value() - 0.5f)));
    }
}

void IKSampleEventSet::StopRigidbody() {
    if (rig) {
        rig->set_use_gravity(!rig->use_gravity());
    }
}

// The flags start false whatever StartMPS holds, so the first press asks for extension and the
// next for return. MoveLPosSet::update picks the value up.
void IKSampleEventSet::StartMLPSet(bool second) {
    if (second) {
        if (mlpb) {
            mplbf = !mplbf;
            mlpb->StartMPS = mplbf;
        }
    } else if (mlpa) {
        mplaf = !mplaf;
        mlpa->StartMPS = mplaf;
    }
}

}  // namespace bulwark
