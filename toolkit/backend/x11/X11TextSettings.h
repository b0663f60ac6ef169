#pragma once

// The desktop's text settings from its X resources, read as X programs drawing with Xft read
// them: the resources antialias, hinting, hintstyle, rgba and lcdfilter of the name "Xft"
// (class "Xft"), so "Xft.antialias: 0" and "*antialias: 0" both count. Pure, so that it is
// tested without a server.
//
// A boolean is read as every resource of the program is (ResourceBoolean: true, yes, on, 1 and
// false, no, off, 0 in any case; Xft itself also takes any word by its first letter, which
// here is a typing error left unset). A style, order or filter is
// fontconfig's name for it in any case (hintnone, hintslight, hintmedium, hintfull; unknown,
// rgb, bgr, vrgb, vbgr, none; lcdnone, lcddefault, lcdlight, lcdlegacy) or fontconfig's number
// for it. Any other value is a typing error that Xft ignores, and is left unset here too.

#include "toolkit/graphics/TextSettings.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The value of the resource Xft.<resource>; nothing when it is not set.
using TXftResource = std::function<std::optional<std::string>(const std::string& resource)>;

TTextSettings ReadTextSettings(const TXftResource& resource);

// A hint style or a subpixel order by its name or number as above; nothing for any other text.
// The settings manager's Xft/HintStyle and Xft/RGBA use the same names.
std::optional<THintStyle> ParseHintStyle(std::string_view value);
std::optional<TSubpixelOrder> ParseSubpixelOrder(std::string_view value);
