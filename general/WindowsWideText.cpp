/*
 * Converts between UTF-8 and UTF-16 by calling the same Windows function twice: the first call
 * measures the result, the second fills a string of that size. Both directions settle empty text
 * first and pass their length through one range check.
 */
#include "general/Conversion.h"
#include "general/WideText.h"

#include <climits>
#include <windows.h>

namespace {

int LengthOf(std::size_t size) {
    // The Windows calls take an int, and a larger size would turn into a wrong or negative length.
    if (size > std::size_t(INT_MAX)) {
        throw EConvertError("a text of " + std::to_string(size) +
                            " characters is too long for Windows");
    }
    return static_cast<int>(size);
}

} // namespace

std::wstring WideFromUtf8(std::string_view text) {
    // Zero from the measuring call means failure, so empty text must not reach it.
    if (text.empty()) {
        return {};
    }
    const int length = LengthOf(text.size());
    const int wide =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
    if (wide <= 0) {
        throw EConvertError("the text is not valid UTF-8: " + std::string(text));
    }
    std::wstring result(std::size_t(wide), L'\0');
    // With an explicit length no terminating null is counted: the two bytes of "é" give one wide
    // character.
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, result.data(), wide);
    return result;
}

std::string Utf8FromWide(std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    const int length = LengthOf(text.size());
    const int bytes = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), length,
                                          nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) {
        throw EConvertError("a text from Windows is not valid UTF-16");
    }
    std::string result(std::size_t(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), length, result.data(), bytes,
                        nullptr, nullptr);
    return result;
}
