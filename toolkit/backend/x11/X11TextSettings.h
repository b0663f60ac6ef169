#pragma once

// The desktop's text settings from its X resources, read as X programs drawing with Xft read
// them: the resources antialias, hinting, hintstyle, rgba and lcdfilter of the name "Xft"
// (class "Xft"), so "Xft.antialias: 0" and "*antialias: 0" both count. Pure, so that it is
// tested without a server.
//
// A boolean is known by its first letter as Xft knows it: t, y or 1 (true, yes) is on, f, n
// or 0 (false, no) is off, and "on" and "off" are what they say. A style, order or filter is
// fontconfig's name for it in any case (hintnone, hintslight, hintmedium, hintfull; unknown,
// rgb, bgr, vrgb, vbgr, none; lcdnone, lcddefault, lcdlight, lcdlegacy) or fontconfig's number
// for it. Any other value is a typing error that Xft ignores, and is left unset here too.

#include "toolkit/graphics/TextSettings.h"

#include <functional>
#include <optional>
#include <string>

// The value of the resource Xft.<resource>; nothing when it is not set.
using TXftResource = std::function<std::optional<std::string>(const std::string& resource)>;

TTextSettings ReadTextSettings(const TXftResource& resource);
