#pragma once

#include "engine/ui/ui_widget.h"

namespace engine {

// A group of widgets: its alpha multiplies every widget below it, and when it clips, nothing
// below it is hit outside its rectangle (the player also draws nothing there). A culled panel
// hides and disables everything below it without touching alphas or active flags.
class UiPanel : public UiWidget {
    BULWARK_COMPONENT(UiPanel)
public:
    bool clipping() const { return m_clipping; }
    void set_clipping(bool clipping) { m_clipping = clipping; }
    bool culled() const { return m_culled; }
    void set_culled(bool culled) { m_culled = culled; }

private:
    bool m_clipping = false;
    bool m_culled = false;
};

}  // namespace engine
