#include "toolkit/text/FontPattern.h"

#include <array>
#include <new>
#include <utility>

namespace {

// Our names for fontconfig's constants.
template <class TEnum, std::size_t N>
using TConstants = std::array<std::pair<TEnum, int>, N>;

constexpr TConstants<THintStyle, 4> HintStyles = {{{THintStyle::None, FC_HINT_NONE},
                                                   {THintStyle::Slight, FC_HINT_SLIGHT},
                                                   {THintStyle::Medium, FC_HINT_MEDIUM},
                                                   {THintStyle::Full, FC_HINT_FULL}}};

constexpr TConstants<TSubpixelOrder, 6> SubpixelOrders = {
    {{TSubpixelOrder::Unknown, FC_RGBA_UNKNOWN},
     {TSubpixelOrder::Rgb, FC_RGBA_RGB},
     {TSubpixelOrder::Bgr, FC_RGBA_BGR},
     {TSubpixelOrder::Vrgb, FC_RGBA_VRGB},
     {TSubpixelOrder::Vbgr, FC_RGBA_VBGR},
     {TSubpixelOrder::None, FC_RGBA_NONE}}};

constexpr TConstants<TLcdFilter, 4> LcdFilters = {{{TLcdFilter::None, FC_LCD_NONE},
                                                   {TLcdFilter::Default, FC_LCD_DEFAULT},
                                                   {TLcdFilter::Light, FC_LCD_LIGHT},
                                                   {TLcdFilter::Legacy, FC_LCD_LEGACY}}};

template <class TEnum, std::size_t N>
int ConstantOf(TEnum value, const TConstants<TEnum, N>& constants) {
    for (const auto& [name, constant] : constants) {
        if (name == value) {
            return constant;
        }
    }
    return constants.front().second;
}

template <class TEnum, std::size_t N>
void AddConstant(FcPattern* pattern, const char* object, const std::optional<TEnum>& value,
                 const TConstants<TEnum, N>& constants) {
    if (value) {
        RaiseIfOutOfMemory(FcPatternAddInteger(pattern, object, ConstantOf(*value, constants)));
    }
}

void AddBool(FcPattern* pattern, const char* object, const std::optional<bool>& value) {
    if (value) {
        RaiseIfOutOfMemory(FcPatternAddBool(pattern, object, *value ? FcTrue : FcFalse));
    }
}

// Leaves value as it is when the answer has no such setting, or one that names no constant
// (a configuration may assign any number).
template <class TEnum, std::size_t N>
void ReadConstant(FcPattern* match, const char* object, TEnum& value,
                  const TConstants<TEnum, N>& constants) {
    int constant = 0;
    if (FcPatternGetInteger(match, object, 0, &constant) != FcResultMatch) {
        return;
    }
    for (const auto& [name, known] : constants) {
        if (known == constant) {
            value = name;
        }
    }
}

void ReadBool(FcPattern* match, const char* object, bool& value) {
    FcBool answer = FcFalse;
    if (FcPatternGetBool(match, object, 0, &answer) == FcResultMatch) {
        value = answer != FcFalse;
    }
}

} // namespace

void RaiseIfOutOfMemory(FcBool done) {
    if (done == FcFalse) {
        throw std::bad_alloc();
    }
}

// The desktop's settings go into the pattern before fontconfig substitutes it, the way
// desktops hand theirs over, so that fontconfig's configuration keeps the last word: a rule
// that assigns a value, for every pattern or for one face (Debian unhints DejaVu below 7.5
// pixels this way), replaces the desktop's, while the distribution's defaults, which Debian
// appends (10-hinting-slight.conf, 10-yes-antialias.conf, 11-lcdfilter-default.conf), stand
// behind it and count only where nothing came first. Xft itself adds the resources after the
// substitution and only where the pattern has no value yet, which under those appended
// defaults would leave Xft.antialias and Xft.hintstyle without effect.
//
// Where the desktop names no hint style, the full one goes in its place. Otherwise Debian's
// appended hintslight comes first and puts every face on FreeType's light hinting, which
// redraws about 100 of the 122 different glyphs of the window's text in Liberation Sans at
// 11, 16, 24 and 32 pixels; full hinting by the face's own instructions is how the toolkit
// draws where the desktop says nothing. The other appended defaults already agree with that
// drawing: antialiasing on, and the default LCD filter, which counts only for a subpixel
// order, which nothing sets by default.
void AddTextSettings(FcPattern* pattern, const TTextSettings& settings) {
    AddBool(pattern, FC_ANTIALIAS, settings.Antialias);
    AddBool(pattern, FC_HINTING, settings.Hinting);
    AddConstant(pattern, FC_HINT_STYLE,
                std::optional(settings.HintStyle.value_or(THintStyle::Full)), HintStyles);
    AddConstant(pattern, FC_RGBA, settings.SubpixelOrder, SubpixelOrders);
    AddConstant(pattern, FC_LCD_FILTER, settings.LcdFilter, LcdFilters);
}

TFaceRendering ReadFaceRendering(FcPattern* match) {
    TFaceRendering rendering;
    ReadBool(match, FC_ANTIALIAS, rendering.Antialias);
    ReadBool(match, FC_HINTING, rendering.Hinting);
    ReadConstant(match, FC_HINT_STYLE, rendering.HintStyle, HintStyles);
    ReadBool(match, FC_AUTOHINT, rendering.AutoHint);
    ReadConstant(match, FC_RGBA, rendering.SubpixelOrder, SubpixelOrders);
    ReadConstant(match, FC_LCD_FILTER, rendering.LcdFilter, LcdFilters);
    return rendering;
}
