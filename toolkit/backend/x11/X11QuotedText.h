#pragma once

// Text from outside (a launcher's startup id, a settings manager's names and values, X
// resources) quoted in a message of one line on standard error, whatever it holds: a hostile
// value must neither flood the terminal nor reach it as an escape sequence. Pure, so that it is
// tested without a server.

#include <cstddef>
#include <string>
#include <string_view>

// The length of the well-formed UTF-8 sequence that text starts with, 0 when it starts with
// none (or is empty): the byte ranges of the Unicode standard's table of well-formed
// sequences, which leave out overlong forms, surrogates and values past U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view text);

// The offset of the first byte of text that starts no well-formed UTF-8 sequence, or npos.
std::size_t FirstNonUtf8Byte(std::string_view text);

// text in double quotes: printable characters as they are, '"' and '\' after a backslash, and
// control characters (C0, DEL, C1) and bytes that are not UTF-8 as \xNN. Of a text longer than
// maxBytes only the characters that fit in its first maxBytes, none cut in two, and "..." after
// the closing quote.
std::string QuotedText(std::string_view text, std::size_t maxBytes);
