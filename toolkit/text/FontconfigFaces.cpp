/*
 * Finds the installed file for a family by asking fontconfig. A match builds a pattern from the
 * family, height and text settings, runs fontconfig's two substitutions over it, and accepts the
 * answer only if it carries the family asked for. Starting, waiting and releasing are passed on to
 * FontconfigStart, and the wait has to come before the first match.
 */
#include "toolkit/text/FontPattern.h"
#include "toolkit/text/FontconfigStart.h"
#include "toolkit/text/InstalledFaces.h"

#include <fontconfig/fontconfig.h>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

struct TPatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using TPattern = std::unique_ptr<FcPattern, TPatternDeleter>;

const FcChar8* AsFc(const std::string& text) {
    return reinterpret_cast<const FcChar8*>(text.c_str());
}

// A face can list several family names, so they are compared in turn until fontconfig has no value
// at index n.
bool HasFamily(FcPattern* pattern, const std::string& family) {
    FcChar8* name = nullptr;
    for (int n = 0; FcPatternGetString(pattern, FC_FAMILY, n, &name) == FcResultMatch; ++n) {
        if (FcStrCmpIgnoreCase(name, AsFc(family)) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

// "MS Sans Serif" gives Liberation Sans, then DejaVu Sans; a family without a substitute is tried
// first under its own name.
std::vector<std::string> FamiliesToTry(const std::string& family) {
    // The one face every supported system has comes last.
    return {SubstituteFamily(family), "DejaVu Sans"};
}

std::string MissingFaceAdvice() {
    return "install fonts-liberation2 or fonts-dejavu-core";
}

void BeginFaceIndex() {
    BeginFontconfigStart();
}

void AwaitFaceIndex() {
    AwaitFontconfig();
}

std::optional<TFontFile> MatchInstalledFace(const std::string& family, int pixelHeight,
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
    // Where only DejaVu Sans is installed, a question for Liberation Sans is answered with DejaVu
    // Sans; refusing it here lets the caller go on to its next family.
    if (!match || !HasFamily(match.get(), family)) {
        return std::nullopt;
    }
    // The string belongs to the match, so the result takes a copy before the match is destroyed.
    FcChar8* file = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
        return std::nullopt;
    }
    int index = 0;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    return TFontFile{reinterpret_cast<const char*>(file), index, family,
                     ReadFaceRendering(match.get())};
}

void ReleaseFaceIndex() {
    ReleaseFontconfig();
}
