// Decoding UTF-8 that may be broken: every bad byte reads as U+FFFD and costs one byte.

#include "toolkit/text/Utf8.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct TDecodeCase {
    const char* Name;
    std::string Bytes;
    std::vector<char32_t> Expected;
};

void PrintTo(const TDecodeCase& c, std::ostream* out) {
    *out << c.Name;
}

// Calls NextCodePoint until the text is used up. Each call must move pos forward, which is what
// ends the loop, and must not move it past the end, even when a sequence is cut short.
std::vector<char32_t> Decode(std::string_view text) {
    std::vector<char32_t> points;
    for (size_t pos = 0; pos < text.size();) {
        size_t before = pos;
        points.push_back(NextCodePoint(text, pos));
        EXPECT_GT(pos, before);
        EXPECT_LE(pos, text.size());
    }
    return points;
}

class Utf8Test : public ::testing::TestWithParam<TDecodeCase> {};

TEST_P(Utf8Test, Decodes) {
    EXPECT_EQ(Decode(GetParam().Bytes), GetParam().Expected);
}

constexpr char32_t Bad = ReplacementCharacter;

// A failed sequence costs only its first byte, and the bytes after it are tried afresh: F0 9F 98
// at the end gives three replacements, while D0 before "a" gives one and keeps the "a". C0 AF
// would be an overlong slash, ED A0 80 the surrogate U+D800 and F4 90 80 80 the value U+110000,
// one past the last code point. Literals are split before "a" because a hex escape would take it
// as another digit.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Test,
    ::testing::Values(TDecodeCase{"ascii", "a1 ", {'a', '1', ' '}},
                      TDecodeCase{"cyrillic", "\xD0\x92\xD1\x8B", {0x0412, 0x044B}},
                      TDecodeCase{"three_bytes", "\xE2\x82\xAC", {0x20AC}},
                      TDecodeCase{"four_bytes", "\xF0\x9F\x98\x80", {0x1F600}},
                      TDecodeCase{"stray_continuation",
                                  "\x80"
                                  "a",
                                  {Bad, 'a'}},
                      TDecodeCase{"truncated_at_end", "a\xD0", {'a', Bad}},
                      TDecodeCase{"truncated_four_at_end", "\xF0\x9F\x98", {Bad, Bad, Bad}},
                      TDecodeCase{"lead_without_continuation",
                                  "\xD0"
                                  "a",
                                  {Bad, 'a'}},
                      TDecodeCase{"overlong_slash", "\xC0\xAF", {Bad, Bad}},
                      TDecodeCase{"surrogate", "\xED\xA0\x80", {Bad, Bad, Bad}},
                      TDecodeCase{"beyond_unicode", "\xF4\x90\x80\x80", {Bad, Bad, Bad, Bad}},
                      TDecodeCase{"invalid_lead", "\xFF\xFE", {Bad, Bad}}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
