#pragma once

// Text between the program's UTF-8 and the UTF-16 that Windows' own functions take (their W
// forms), for file names, titles and messages. Windows only.
//
// Error policy: text that is not valid UTF-8 (or UTF-16) raises EConvertError naming the
// direction; nothing is replaced silently.

#include <string>
#include <string_view>

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);
