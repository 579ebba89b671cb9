#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/base/log.h"

namespace engine {

// Runs f at a dispatch boundary: an exception it throws is written to the debug log and
// swallowed, so the frame goes on. Returns false when f threw. `where` names the boundary: a
// text, or a callable returning one (built only when something was thrown, so the common path
// allocates nothing).
template <class Where, class F>
bool guarded(Where&& where, F&& f) noexcept {
    auto describe = [&]() -> std::string {
        if constexpr (std::is_invocable_v<Where>) {
            return std::string(where());
        } else {
            return std::string(where);
        }
    };
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        DebugLog::write("exception in " + describe() + ": " + e.what());
    } catch (...) {
        DebugLog::write("exception in " + describe() + ": unknown");
    }
    return false;
}

}  // namespace engine
