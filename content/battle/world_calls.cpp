/*
 * Forwards one world to six installers in turn, so that the calls for units, drops, forts,
 * placement, HUD and prompts are all set up by a single start-up call.
 */
#include "content/battle/world_calls.h"

#include "battle/defences/fort_calls.h"
#include "battle/drops/drop_calls.h"
#include "battle/hud/hud_calls.h"
#include "battle/placement/placement_calls.h"
#include "battle/unit_calls.h"
#include "screens/prompt_gui.h"

namespace bulwark::content {

void install_world_calls(engine::World& world) {
    install_battle_unit_calls(world);
    install_battle_drop_calls(world);
    install_battle_fort_calls(world);
    install_battle_placement_calls(world);
    install_battle_hud_calls(world);
    install_screen_prompt_calls(world);
}

}  // namespace bulwark::content
