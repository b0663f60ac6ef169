#include "toolkit/text/FontLookup.h"

#include "toolkit/text/InstalledFaces.h"

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The files found so far, by the families tried for the one asked for, the height and the
// desktop's text settings: families tried in the same order (on Linux the window's two, which
// substitute to the same one) ask the system's index once. Definitions may name any family, so they
// are dropped all at once when they reach this many; forgetting one only costs a match the next
// time it is asked for.
constexpr size_t MaxRememberedFiles = 256;
using TFileKey = std::tuple<std::vector<std::string>, int, TTextSettings>;
std::map<TFileKey, TFontFile> FoundFiles;

TFontFile LookUp(const std::string& family, int pixelHeight, const TTextSettings& settings) {
    TFileKey key{FamiliesToTry(family), pixelHeight, settings};
    if (auto found = FoundFiles.find(key); found != FoundFiles.end()) {
        return found->second;
    }
    std::optional<TFontFile> file;
    std::string tried;
    for (const std::string& candidate : std::get<0>(key)) {
        file = MatchInstalledFace(candidate, pixelHeight, settings);
        if (file) {
            break;
        }
        tried += (tried.empty() ? "'" : ", then '") + candidate + "'";
    }
    if (!file) {
        throw std::runtime_error("no font is installed for the family '" + family +
                                 "' (looked for " + tried + "); " + MissingFaceAdvice());
    }
    if (FoundFiles.size() >= MaxRememberedFiles) {
        FoundFiles.clear();
    }
    FoundFiles.emplace(std::move(key), *file);
    return *file;
}

} // namespace

std::string SubstituteFamily(const std::string& family) {
    // The window's faces are those of another desktop; Liberation Sans matches their metrics
    // closely and carries Cyrillic.
    static const std::map<std::string, std::string> substitutes = {
        {"MS Sans Serif", "Liberation Sans"},
        {"Arial Unicode MS", "Liberation Sans"},
    };
    auto found = substitutes.find(family);
    return found == substitutes.end() ? family : found->second;
}

TFontFile FindFontFile(const std::string& family, int pixelHeight, const TTextSettings& settings) {
    AwaitFaceIndex();
    return LookUp(family, pixelHeight, settings);
}

void StartFontLookup() {
    BeginFaceIndex();
}

void ReleaseFontLookup() {
    FoundFiles.clear();
    ReleaseFaceIndex();
}
