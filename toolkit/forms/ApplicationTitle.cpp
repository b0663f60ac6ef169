/*
 * Turns the running program's path, which Linux gives through /proc/self/exe, into a title by
 * cutting out the file name and lowering its letters.
 */
#include "toolkit/forms/ApplicationTitle.h"

#include <cctype>
#include <climits>
#include <unistd.h>

std::string TitleFromExecutablePath(std::string_view path) {
    std::size_t slash = path.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Without a dot find gives npos, and substr then keeps the whole name.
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
    char path[PATH_MAX];
    // readlink writes no terminating zero, so the length it returns marks the end.
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return TitleFromExecutablePath(
        length > 0 ? std::string_view(path, static_cast<std::size_t>(length)) : std::string_view());
}
