#include "toolkit/forms/ApplicationTitle.h"

#include "general/ThisProgram.h"

#include <cctype>

namespace {

// Windows takes either slash between folders; on Linux a backslash is part of a name.
#ifdef _WIN32
constexpr std::string_view PathSeparators = "\\/";
#else
constexpr std::string_view PathSeparators = "/";
#endif

} // namespace

std::string TitleFromExecutablePath(std::string_view path) {
    std::size_t slash = path.find_last_of(PathSeparators);
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::string title(name.substr(0, name.find('.')));
    // The first character stays as it is; bytes outside ASCII (parts of UTF-8 letters) too.
    for (std::size_t i = 1; i < title.size(); ++i) {
        auto byte = static_cast<unsigned char>(title[i]);
        if (byte < 0x80) {
            title[i] = static_cast<char>(std::tolower(byte));
        }
    }
    return title;
}

std::string TitleOfThisExecutable() {
    return TitleFromExecutablePath(ExecutablePath());
}
