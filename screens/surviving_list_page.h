#pragma once

#include "engine/scene/component.h"

namespace bulwark {

// A page component with nothing to do: it has no fields and no behaviour.
class SurvivingListPage : public engine::Component {
    BULWARK_COMPONENT(SurvivingListPage)
};

}  // namespace bulwark
