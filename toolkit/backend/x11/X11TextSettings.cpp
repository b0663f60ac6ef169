/*
 * Turns the text of X resources into text settings, asking the caller's lookup for one resource at
 * a time. Booleans go through ResourceBoolean; styles, orders and filters share one parser driven
 * by a table of names for each kind. An absent resource leaves its setting at the default, while a
 * style, order or filter that cannot be read is stored as nothing.
 */
#include "toolkit/backend/x11/X11TextSettings.h"

#include "toolkit/backend/x11/X11ResourceBoolean.h"

#include <array>
#include <charconv>
#include <string_view>

namespace {

// fontconfig numbers its constants of one kind from 0 in the order of names.
template <class TEnum, std::size_t N>
std::optional<TEnum> ParseConstant(std::string_view value,
                                   const std::array<std::pair<std::string_view, TEnum>, N>& names) {
    value = TrimResourceBlanks(value);
    for (const auto& [name, constant] : names) {
        if (IsResourceWord(value, name)) {
            return constant;
        }
    }
    // A word that matches no name may still be a number, which indexes the same table: for
    // subpixel orders "3" gives Vrgb. As the type is unsigned and the whole text must be used up,
    // "-1", "1x" and, with six rows, "6" give nothing.
    std::size_t number = 0;
    const char* end = value.data() + value.size();
    const auto [rest, error] = std::from_chars(value.data(), end, number);
    if (value.empty() || error != std::errc() || rest != end || number >= N) {
        return std::nullopt;
    }
    return names[number].second;
}

// A row's position doubles as the number accepted in place of its name, so reordering or inserting
// rows in these tables changes what numeric values mean.
constexpr std::array<std::pair<std::string_view, THintStyle>, 4> HintStyles = {{
    {"hintnone", THintStyle::None},
    {"hintslight", THintStyle::Slight},
    {"hintmedium", THintStyle::Medium},
    {"hintfull", THintStyle::Full},
}};

constexpr std::array<std::pair<std::string_view, TSubpixelOrder>, 6> SubpixelOrders = {{
    {"unknown", TSubpixelOrder::Unknown},
    {"rgb", TSubpixelOrder::Rgb},
    {"bgr", TSubpixelOrder::Bgr},
    {"vrgb", TSubpixelOrder::Vrgb},
    {"vbgr", TSubpixelOrder::Vbgr},
    {"none", TSubpixelOrder::None},
}};

constexpr std::array<std::pair<std::string_view, TLcdFilter>, 4> LcdFilters = {{
    {"lcdnone", TLcdFilter::None},
    {"lcddefault", TLcdFilter::Default},
    {"lcdlight", TLcdFilter::Light},
    {"lcdlegacy", TLcdFilter::Legacy},
}};

} // namespace

TTextSettings ReadTextSettings(const TXftResource& resource) {
    TTextSettings settings;
    if (auto value = resource("antialias")) {
        settings.Antialias = ResourceBoolean(*value);
    }
    if (auto value = resource("hinting")) {
        settings.Hinting = ResourceBoolean(*value);
    }
    if (auto value = resource("hintstyle")) {
        settings.HintStyle = ParseHintStyle(*value);
    }
    if (auto value = resource("rgba")) {
        settings.SubpixelOrder = ParseSubpixelOrder(*value);
    }
    if (auto value = resource("lcdfilter")) {
        settings.LcdFilter = ParseConstant(*value, LcdFilters);
    }
    return settings;
}

std::optional<THintStyle> ParseHintStyle(std::string_view value) {
    return ParseConstant(value, HintStyles);
}

std::optional<TSubpixelOrder> ParseSubpixelOrder(std::string_view value) {
    return ParseConstant(value, SubpixelOrders);
}
