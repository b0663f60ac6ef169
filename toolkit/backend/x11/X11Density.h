#pragma once

// The screen density the desktop names in the X resource "Xft.dpi", as xrdb merges it for a
// dense screen ("Xft.dpi: 192"). Pure, so that it is tested without a server.

#include <optional>
#include <string_view>

// The dots per inch that the resource's value names: a positive, finite decimal number
// ("192", "144.5"), blanks before and after it allowed. Nothing for any other text, zero and
// negative numbers among them.
std::optional<double> ParseScreenDensity(std::string_view text);
