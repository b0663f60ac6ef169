#include "general/ThisProgram.h"
#include "general/WideText.h"

#include <cstdlib>
#include <windows.h>

std::string ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0) {
            return {};
        }
        // A path that fills the buffer has been cut short.
        if (length < path.size()) {
            path.resize(length);
            return Utf8FromWide(path);
        }
        path.resize(path.size() * 2);
    }
}

const char* ProgramName() {
    static const std::string name = [] {
        const std::string path = ExecutablePath();
        std::string file = path.substr(path.find_last_of("\\/") + 1);
        const std::size_t dot = file.rfind('.');
        if (dot != std::string::npos && dot > 0) {
            file.resize(dot);
        }
        return file.empty() ? std::string("evens") : file;
    }();
    return name.c_str();
}

void RemoveEnvironmentVariable(const char* name) {
    // An empty value takes the variable out of the environment.
    _putenv_s(name, "");
}
