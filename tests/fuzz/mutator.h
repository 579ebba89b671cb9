#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace bulwark::fuzz {

// Makes variants of seed texts the way a careless editor or a hostile file would: bytes
// flipped, dropped or repeated, pieces of other seeds spliced in, and numbers swapped for the
// values that break arithmetic (the int bounds, huge counts, infinities, NaN).
class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : m_random(seed) {}

    std::string mutate(const std::vector<std::string>& seeds);

private:
    void mutate_once(std::string& text, const std::vector<std::string>& seeds);
    void replace_number(std::string& text);
    std::size_t below(std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(m_random);
    }

    std::mt19937 m_random;
};

}  // namespace bulwark::fuzz
