#include "toolkit/text/FontLookup.h"

#include "toolkit/text/FontPattern.h"

#include <fontconfig/fontconfig.h>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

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
    TPattern pattern(FcPatternCreate());
    if (!pattern) {
        throw std::runtime_error("fontconfig could not create a pattern for '" + family + "'");
    }
    FcPatternAddString(pattern.get(), FC_FAMILY, AsFc(family));
    FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, pixelHeight);
    AddTextSettings(pattern.get(), settings);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    TPattern match(FcFontMatch(nullptr, pattern.get(), &result));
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
    if (FcInit() == FcFalse) {
        throw std::runtime_error("fontconfig could not be initialised, so no font for '" + family +
                                 "' can be found; check the fontconfig configuration");
    }
    std::string wanted = SubstituteFamily(family);
    if (auto file = Match(wanted, pixelHeight, settings)) {
        return *file;
    }
    if (auto file = Match(FallbackFamily, pixelHeight, settings)) {
        return *file;
    }
    throw std::runtime_error("no font is installed for the family '" + family + "' (looked for '" +
                             wanted + "' and then '" + FallbackFamily +
                             "'); install fonts-liberation2 or fonts-dejavu-core");
}

void ReleaseFontLookup() {
    FcFini();
}
