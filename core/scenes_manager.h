#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace bulwark {

// Loads level scenes while the level director holds, behind the game state's wait panel. Its
// routines span a scene load, so it sits on an object kept across loads; scenes it makes
// from templates become children of that object.
class ScenesManager : public engine::Component {
    BULWARK_COMPONENT(ScenesManager)

public:
    // A load quicker than this much real time keeps the wait panel up a little longer, so
    // that it does not merely flash.
    static constexpr float kQuickLoadSeconds = 1.0f;
    static constexpr float kQuickLoadHold = 0.5f;

    // Real time since start-up when LoadScenes was last called.
    float time = 0.0f;

    // Pauses the director and loads the scene; the empty name loads nothing.
    void LoadScenes(const std::string& scene_name);
    // Destroys every child of this object.
    void DestroyScenes();
    // Makes the template "Scenes/<name>" a child of this object, then hides the wait panel.
    engine::Routine Load(std::string name);

private:
    engine::Routine load_scene(std::string name);
    engine::Routine hold_if_quick();
    static void finish_wait(bool resume_director);
};

}  // namespace bulwark
