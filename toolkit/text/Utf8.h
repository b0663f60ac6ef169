#pragma once

// Reading UTF-8 one code point at a time. Text comes from the window definition and from number
// conversion, but the reader never trusts it: a byte sequence that is not well-formed UTF-8
// (a stray continuation byte, a truncated sequence at the end, an overlong form, a surrogate, a
// value past U+10FFFF) reads as U+FFFD and costs exactly one byte, so no input reads past the end
// of the text or swallows the characters after a bad byte.

#include <cstddef>
#include <string_view>

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// The code point that starts at pos, which moves past it. pos must be below text.size().
char32_t NextCodePoint(std::string_view text, std::size_t& pos);
