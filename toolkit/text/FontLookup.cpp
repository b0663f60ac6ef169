#include "toolkit/text/FontLookup.h"

#include "toolkit/text/FontPattern.h"
#include "toolkit/text/FontconfigStart.h"

#include <fontconfig/fontconfig.h>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

namespace {

struct TPatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using TPattern = std::unique_ptr<FcPattern, TPatternDeleter>;

const FcChar8* AsFc(const std::string& text) {
    return reinterpret_cast<const FcChar8*>(text.c_str());
}

bool HasFamily(FcPattern* pattern, const std::string& family) {
    FcChar8* name = nullptr;
    for (int n = 0; FcPatternGetString(pattern, FC_FAMILY, n, &name) == FcResultMatch; ++n) {
        if (FcStrCmpIgnoreCase(name, AsFc(family)) == 0) {
            return true;
        }
    }
    return false;
}

std::optional<TFontFile> Match(const std::string& family, int pixelHeight,
                               const TTextSettings& settings) {
    RequireMatchMemory(family);
    TPattern pattern(FcPatternCreate());
    if (!pattern) {
        throw std::bad_alloc();
    }
    RaiseIfOutOfMemory(FcPatternAddString(pattern.get(), FC_FAMILY, AsFc(family)));
    RaiseIfOutOfMemory(FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, pixelHeight));
    AddTextSettings(pattern.get(), settings);
    RaiseIfOutOfMemory(FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern));
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    TPattern match(FcFontMatch(nullptr, pattern.get(), &result));
    if (!match && result == FcResultOutOfMemory) {
        throw std::bad_alloc();
    }
    if (!match || !HasFamily(match.get(), family)) {
        return std::nullopt;
    }
    FcChar8* file = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
        return std::nullopt;
    }
    int index = 0;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    return TFontFile{reinterpret_cast<const char*>(file), index, family,
                     ReadFaceRendering(match.get())};
}

// The files found so far, by the family looked for after substitution, the height and the
// desktop's text settings: families that substitute to the same one (the window's two) ask
// fontconfig once. Definitions may name any family, so they are dropped all at once when they
// reach this many; forgetting one only costs a match the next time it is asked for.
constexpr size_t MaxRememberedFiles = 256;
std::map<std::tuple<std::string, int, TTextSettings>, TFontFile> FoundFiles;

TFontFile LookUp(const std::string& family, int pixelHeight, const TTextSettings& settings) {
    std::string wanted = SubstituteFamily(family);
    std::tuple<std::string, int, TTextSettings> key{wanted, pixelHeight, settings};
    if (auto found = FoundFiles.find(key); found != FoundFiles.end()) {
        return found->second;
    }
    std::optional<TFontFile> file = Match(wanted, pixelHeight, settings);
    if (!file) {
        file = Match(FallbackFamily, pixelHeight, settings);
    }
    if (!file) {
        throw std::runtime_error("no font is installed for the family '" + family +
                                 "' (looked for '" + wanted + "' and then '" + FallbackFamily +
                                 "'); install fonts-liberation2 or fonts-dejavu-core");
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
    AwaitFontconfig();
    return LookUp(family, pixelHeight, settings);
}

void StartFontLookup() {
    BeginFontconfigStart();
}

void ReleaseFontLookup() {
    FoundFiles.clear();
    ReleaseFontconfig();
}
