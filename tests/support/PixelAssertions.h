#pragma once

// Pixel assertions for GoogleTest. Pixels are compared by their RGB only: the back buffer
// ignores alpha. On a mismatch the assertion writes three PNG files and names them in its
// message: <name>-actual.png and <name>-expected.png, the whole images, and <name>-diff.png, the
// part where they differ (the bounding box of the differing pixels and 8 pixels around it) with
// every differing pixel in red over a faded copy of the actual image, enlarged 8 times, or less
// so that no side grows past 1024 pixels. Images of different sizes get no diff.
//
// The files go to the folder that the environment variable DRILL_TEST_EVIDENCE names, in a
// folder of it named <suite>.<test> while a test runs, both made when missing. CTest sets it for
// every test to <build>/test-evidence/<test executable or test> (tests/CMakeLists.txt), so that
// the pictures stay in the build tree. Unset, as when a test binary is run by hand, nothing is
// written and the message says how to get the pictures: tests never write into the current
// folder, which may be the checkout.

#include "toolkit/graphics/PixelBuffer.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The environment variable that names the folder for the pictures of a failed assertion.
inline constexpr const char* EvidenceVariable = "DRILL_TEST_EVIDENCE";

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
