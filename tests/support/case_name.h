#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace bulwark::testing {

// A case's description as a test name: each run of characters other than letters and digits
// becomes one underscore, so "tie: later in hierarchy" names the case tie_later_in_hierarchy.
inline std::string case_name(std::string_view text) {
    std::string name;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += c;
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    while (!name.empty() && name.back() == '_') {
        name.pop_back();
    }
    return name;
}

}  // namespace bulwark::testing
