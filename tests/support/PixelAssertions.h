#pragma once

// Pixel assertions for GoogleTest. Pixels are compared by their RGB only: the back buffer
// ignores alpha. On a mismatch the assertion writes three PNG files into the current directory
// (the test's working directory under CTest) and names them in its message:
//   <name>-actual.png, <name>-expected.png and <name>-diff.png, the last enlarged 8 times with
//   every differing pixel in red over a faded copy of the actual image.

#include "toolkit/graphics/PixelBuffer.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The two images have the same size and the same RGB at every pixel.
::testing::AssertionResult ImageMatches(const TPixelBuffer& actual, const TPixelBuffer& expected,
                                        const std::string& name);

// Every pixel of region (cut to the image) has the colour given, except the points listed,
// which are not looked at.
::testing::AssertionResult RegionIsColor(const TPixelBuffer& image, const TRect& region,
                                         TColor color, const std::vector<TPoint>& except,
                                         const std::string& name);

// The smallest rectangle holding every pixel whose RGB differs from background; empty if none.
TRect BoundsOfPixelsUnlike(const TPixelBuffer& image, TColor background);

// An image drawn as text, one string per row, each character mapped to a colour by palette, for
// reference images written into the test source. Throws std::invalid_argument on rows of
// different lengths or a character the palette lacks.
TPixelBuffer PixelArt(std::initializer_list<std::string_view> rows,
                      const std::map<char, TColor>& palette);
