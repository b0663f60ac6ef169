#include "toolkit/backend/x11/X11CursorTheme.h"

#include "toolkit/backend/x11/X11XSettings.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool IsSeparator(char c) {
    return c == ',' || c == ';';
}

// The depth-first walk through the themes, as the library's recursion goes, with the themes on
// the present way (to find a loop) and those whose every way is known to end (to walk each once).
class TThemeWalk {
public:
    TThemeWalk(const std::vector<std::string>& folders, const TCursorIndexReader& readIndex)
        : FFolders(folders), FReadIndex(readIndex) {}

    // The theme, named by the index.theme of the way's last theme in namedIn (the folder).
    std::optional<TCursorThemeFault> Visit(const std::string& theme, const std::string& namedIn) {
        const bool again = std::find(FWay.begin(), FWay.end(), theme) != FWay.end();
        if (again || FWay.size() >= MaxCursorThemeDepth) {
            TCursorThemeFault fault{FWay, namedIn, !again};
            fault.Chain.push_back(theme);
            return fault;
        }
        if (FEnded.contains(theme)) {
            return std::nullopt;
        }
        for (const std::string& folder : FFolders) {
            const std::optional<std::string> inherits = FReadIndex(IndexFile(folder, theme));
            if (!inherits) {
                continue;
            }
            FWay.push_back(theme);
            for (const std::string& next : InheritedThemes(*inherits)) {
                if (auto fault = Visit(next, folder)) {
                    return fault;
                }
            }
            FWay.pop_back();
            // Only the first index that inherits counts.
            break;
        }
        FEnded.insert(theme);
        return std::nullopt;
    }

private:
    const std::vector<std::string>& FFolders;
    const TCursorIndexReader& FReadIndex;
    std::vector<std::string> FWay;
    std::set<std::string> FEnded;
};

} // namespace

std::string IndexFile(const std::string& folder, const std::string& theme) {
    return folder + "/" + theme + "/index.theme";
}

std::optional<std::vector<std::string>> CursorThemeFolders(const char* cursorPath,
                                                           const char* home) {
    if (home == nullptr) {
        return std::nullopt;
    }
    const std::string_view path = cursorPath != nullptr ? cursorPath : DefaultCursorPath;
    std::vector<std::string> folders;
    for (std::size_t start = 0;;) {
        const std::size_t end = std::min(path.find(':', start), path.size());
        const std::string_view folder = path.substr(start, end - start);
        if (folder.starts_with('~')) {
            folders.push_back(std::string(home).append(folder.substr(1)));
        } else {
            folders.emplace_back(folder);
        }
        if (end == path.size()) {
            return folders;
        }
        start = end + 1;
    }
}

std::optional<std::string> InheritsOfLine(std::string_view line) {
    constexpr std::string_view Key = "Inherits";
    if (!line.starts_with(Key)) {
        return std::nullopt;
    }
    std::size_t at = Key.size();
    while (at < line.size() && line[at] == ' ') {
        ++at;
    }
    if (at == line.size() || line[at] != '=') {
        return std::nullopt;
    }
    std::string joined;
    for (++at; at < line.size();) {
        while (at < line.size() && (IsBlank(line[at]) || IsSeparator(line[at]))) {
            ++at;
        }
        if (at == line.size()) {
            break;
        }
        if (!joined.empty()) {
            joined += ':';
        }
        while (at < line.size() && !IsBlank(line[at]) && !IsSeparator(line[at])) {
            joined += line[at++];
        }
    }
    return joined;
}

std::vector<std::string> InheritedThemes(std::string_view joined) {
    std::vector<std::string> themes{std::string(joined)};
    for (std::size_t colon = joined.find(':'); colon != std::string_view::npos;
         colon = joined.find(':', colon + 1)) {
        themes.emplace_back(joined.substr(colon + 1));
    }
    return themes;
}

// Only a regular file is read, opened so that opening cannot wait: the library reads a theme's
// index.theme only where the pointer's file is missing, so a FIFO there may be one it never
// opens, and the walk must not wait on it either.
std::optional<std::string> ReadCursorIndexInherits(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return std::nullopt;
    }
    struct stat status {};
    std::FILE* opened = nullptr;
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        (opened = ::fdopen(descriptor, "r")) == nullptr) {
        ::close(descriptor);
        return std::nullopt;
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(opened, &std::fclose);
    std::array<char, 8192> line{};
    while (std::fgets(line.data(), int(line.size()), file.get()) != nullptr) {
        if (auto inherits = InheritsOfLine(line.data())) {
            return inherits;
        }
    }
    return std::nullopt;
}

std::string TCursorThemeFault::File() const {
    return IndexFile(Folder, Chain.size() > 1 ? Chain[Chain.size() - 2] : "");
}

// The names are quoted and the folder is not: a theme's name may come from any program on the
// display, a folder only from the program's own environment.
std::string TCursorThemeFault::Message() const {
    const std::string& last = Chain.back();
    const std::string& namer = Chain[Chain.size() - 2];
    std::string text;
    if (TooDeep) {
        text = "the cursor theme " + QuotedXSetting(Chain.front()) +
               " inherits through more than " + std::to_string(MaxCursorThemeDepth) + " themes";
    } else if (namer == last) {
        text = "the cursor theme " + QuotedXSetting(last) + " inherits itself";
    } else {
        const auto first = std::find(Chain.begin(), Chain.end(), last);
        text = "the cursor themes";
        for (auto theme = first; theme + 1 != Chain.end(); ++theme) {
            text += (theme == first ? " " : ", ") + QuotedXSetting(*theme);
        }
        text += " inherit each other in a loop";
    }
    return text + ": the line Inherits in the index.theme of " + QuotedXSetting(namer) + " in " +
           Folder + " names " + QuotedXSetting(last) +
           "; the pointers are the core cursor font's until that line is corrected";
}

std::optional<TCursorThemeFault> FindCursorThemeFault(const std::vector<std::string>& folders,
                                                      const std::vector<std::string>& startThemes,
                                                      const TCursorIndexReader& readIndex) {
    TThemeWalk walk(folders, readIndex);
    for (const std::string& theme : startThemes) {
        if (auto fault = walk.Visit(theme, "")) {
            return fault;
        }
    }
    return std::nullopt;
}
