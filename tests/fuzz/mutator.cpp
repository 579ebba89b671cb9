/*
 * Turns a randomly chosen seed text into a mutant through one to eight small edits, each applied
 * to the result of the one before. All choices draw on the one generator, so adding or reordering
 * a draw changes every later mutant.
 */
#include "tests/fuzz/mutator.h"

#include <array>
#include <cctype>

namespace bulwark::fuzz {
namespace {

// The order matters: replace_number() draws only from the first twelve entries, up to "nan", so
// that a number gives way to a number.
constexpr std::array<const char*, 22> kTokens = {
    "2147483647", "-2147483648", "4294967296", "100000000", "-1",   "0",  "1e30", "1e300",
    "-1e300",     "inf",         "-inf",       "nan",       "0x10", "\"", "<",    ">",
    "&amp;",      "<![CDATA[",   "]]>",        "\n",        "#",    ","};

}  // namespace

std::string Mutator::mutate(const std::vector<std::string>& seeds) {
    // The seeds must not be empty, since below(0) gives 0 and this would still index the list.
    std::string text = seeds[below(seeds.size())];
    const std::size_t rounds = 1 + below(8);
    for (std::size_t i = 0; i < rounds; ++i) {
        mutate_once(text, seeds);
    }
    return text;
}

void Mutator::mutate_once(std::string& text, const std::vector<std::string>& seeds) {
    // The place may be the very end of the text, which suits insertion but has no byte to flip.
    const std::size_t at = below(text.size() + 1);
    switch (below(7)) {
        case 0:
            if (at < text.size()) {
                text[at] = static_cast<char>(text[at] ^ (1 << below(8)));
            }
            break;
        case 1:
            text.erase(at, below(16) + 1);
            break;
        case 2: {
            const std::size_t length = below(32) + 1;
            // Repeats a piece in front of itself: "abcd" at 1 with length 2 becomes "abcbcd".
            text.insert(at, text.substr(at, length));
            break;
        }
        case 3:
            text.insert(at, kTokens[below(kTokens.size())]);
            break;
        case 4: {
            const std::string& other = seeds[below(seeds.size())];
            const std::size_t from = below(other.size());
            text.insert(at, other.substr(from, below(256) + 1));
            break;
        }
        case 5:
            text.insert(at, 1, static_cast<char>(below(256)));
            break;
        default:
            replace_number(text);
            break;
    }
}

// Replaces the digits around a random place with one of the breaking values.
void Mutator::replace_number(std::string& text) {
    // Gives up after 64 misses, so a text with few digits may stay as it was.
    std::size_t at = below(text.size());
    for (std::size_t tries = 0; tries < 64 && at < text.size(); ++tries, at = below(text.size())) {
        if (!std::isdigit(static_cast<unsigned char>(text[at]))) {
            continue;
        }
        std::size_t start = at;
        while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1]))) {
            --start;
        }
        std::size_t end = at;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
            ++end;
        }
        // Signs and points aren't digits, so "-12.5" hit at the 1 can become "--1.5".
        text.replace(start, end - start, kTokens[below(12)]);
        return;
    }
}

}  // namespace bulwark::fuzz
