/*
 * Pins down which texts count as numbers. Each text goes through both forms of the parser:
 * parse_int and parse_float answer with an empty optional where to_int and to_float throw
 * std::invalid_argument, so the two forms cannot drift apart unnoticed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "core/parse.h"

namespace bulwark {
namespace {

struct IntCase {
    const char* text;
    std::optional<int> value;
};

TEST(Parse, IntegersNeedTheWholeTextToBeADecimalInteger) {
    // 2147483647 is the largest 32-bit int. One more must give no value instead of wrapping or
    // being clamped.
    const IntCase cases[] = {
        {"0", 0},
        {"42", 42},
        {"-7", -7},
        {"+3", 3},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"null", std::nullopt},
        {"", std::nullopt},
        {"12a", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"1.5", std::nullopt},
        {"+-1", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const IntCase& c : cases) {
        // Adds the text to a failure message, which would otherwise not say which case of the loop
        // failed.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_int(c.text), c.value);
        if (c.value) {
            EXPECT_EQ(to_int(c.text), *c.value);
        } else {
            EXPECT_THROW(to_int(c.text), std::invalid_argument);
        }
    }
}

struct FloatCase {
    const char* text;
    std::optional<float> value;
};

TEST(Parse, FloatsAreDecimalFractionsWithAPoint) {
    // The accepted values are exact in binary, so plain equality is enough.
    const FloatCase cases[] = {
        {"0.5", 0.5f},         {"-19", -19.0f},        {"1.25", 1.25f},
        {".5", 0.5f},          {"+2.5", 2.5f},         {"null", std::nullopt},
        {"", std::nullopt},    {"1,5", std::nullopt},  {"inf", std::nullopt},
        {"nan", std::nullopt}, {"2.5s", std::nullopt},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_float(c.text), c.value);
        if (c.value) {
            EXPECT_EQ(to_float(c.text), *c.value);
        } else {
            EXPECT_THROW(to_float(c.text), std::invalid_argument);
        }
    }
}

}  // namespace
}  // namespace bulwark
