/*
 * Cuts a reference at its commas and posts the first two pieces as a request to play a script,
 * telling the caller whether anything was posted.
 */
#include "screens/story/script_reference.h"

#include "core/message_center.h"
#include "core/message_types.h"
#include "engine/base/log.h"

namespace bulwark {

std::vector<std::string> split_text(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        // Without a further separator the length exceeds what is left, and substr cuts it to the
        // rest. A closing separator yields a last empty piece.
        pieces.emplace_back(text.substr(start, at - start));
        if (at == std::string_view::npos) {
            return pieces;
        }
        start = at + 1;
    }
}

bool post_script_reference(std::string_view reference, std::string_view panel) {
    const std::vector<std::string> pieces = split_text(reference, ',');
    if (pieces.size() < 2) {
        engine::DebugLog::write(std::string(panel) + ": the script reference \"" +
                                std::string(reference) + "\" has no comma; nothing started");
        return false;
    }
    message_ptr message = make_message(msg::play_director);
    // Further pieces are dropped: "a,b,c" posts "a" and "b".
    message->m_string = {pieces[0], pieces[1]};
    cmessage_center::post(std::move(message));
    return true;
}

}  // namespace bulwark
