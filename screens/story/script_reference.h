#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bulwark {

// The pieces of a text between the separators (an empty text gives one empty piece).
std::vector<std::string> split_text(std::string_view text, char separator);

// Starts a level script from a panel: splits the reference ("<file>,<script>") at its commas
// and posts "play_director" in its two-text form, [file, script]. A reference without a comma
// names no script: it is written to the debug log under the panel's name, nothing is posted
// and the result is false, so the panel stays as it is.
bool post_script_reference(std::string_view reference, std::string_view panel);

}  // namespace bulwark
