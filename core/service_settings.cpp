/*
 * Looks up one attribute in the services asset on each call, and turns every way of finding
 * nothing into one log line and an empty text.
 */
#include "core/service_settings.h"

#include <optional>

#include "engine/base/log.h"
#include "engine/res/assets.h"
#include "engine/scene/world.h"

namespace bulwark {
namespace {
constexpr const char* kAsset = "config/services";
}  // namespace

std::string read_service_setting(const engine::World& world, const char* element,
                                 const char* attribute) {
    const auto* assets = world.find_service<engine::Assets>();
    std::optional<engine::XmlDocument> document = assets ? assets->xml(kAsset) : std::nullopt;
    std::optional<std::string> value;
    if (document) {
        value = document->root().child(element).attribute(attribute);
    }
    // An attribute that is present but empty is reported the same way as a missing one.
    if (!value || value->empty()) {
        engine::DebugLog::write(std::string("services: no ") + element + " " + attribute + " in " +
                                kAsset);
        return {};
    }
    return *value;
}

}  // namespace bulwark
