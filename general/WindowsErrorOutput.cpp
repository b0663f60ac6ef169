#include "general/ErrorOutput.h"
#include "general/WideText.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <windows.h>

namespace {

std::string Formatted(const char* format, std::va_list arguments) {
    std::va_list measuring{};
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length < 0) {
        // A format the runtime cannot apply: the format itself says most of what was meant.
        return format;
    }
    std::string text(std::size_t(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, arguments);
    text.resize(std::size_t(length));
    return text;
}

// The text as UTF-16; text that is not UTF-8 is shown as far as it is ASCII, since the error
// output is the last place to report anything.
std::wstring Wide(const std::string& text) {
    try {
        return WideFromUtf8(text);
    } catch (const std::exception&) {
        std::wstring ascii;
        for (const char c : text) {
            ascii += static_cast<unsigned char>(c) < 0x80 ? wchar_t(c) : L'?';
        }
        return ascii;
    }
}

// True once the line is written to standard error.
bool WriteToStandardError(const std::string& line) {
    HANDLE output = GetStdHandle(STD_ERROR_HANDLE);
    if (output == nullptr || output == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD mode = 0;
    DWORD written = 0;
    if (GetConsoleMode(output, &mode) != FALSE) {
        const std::wstring wide = Wide(line);
        return WriteConsoleW(output, wide.data(), DWORD(wide.size()), &written, nullptr) != FALSE &&
               written == wide.size();
    }
    return WriteFile(output, line.data(), DWORD(line.size()), &written, nullptr) != FALSE &&
           written == line.size();
}

} // namespace

void WriteErrorLine(const char* format, ...) {
    std::va_list arguments{};
    va_start(arguments, format);
    const std::string line = Formatted(format, arguments) + "\n";
    va_end(arguments);
    if (!WriteToStandardError(line)) {
        OutputDebugStringW(Wide(line).c_str());
    }
}
