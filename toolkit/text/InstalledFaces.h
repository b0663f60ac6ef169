#pragma once

// The system's own index of installed faces, under the lookup of FontLookup.h, which keeps the
// substitution, the order of the families tried and the remembered answers: fontconfig on
// Linux (FontconfigFaces.cpp), the fonts folder and its registry list on Windows
// (WindowsFaces.cpp).

#include "toolkit/text/FontLookup.h"

#include <optional>
#include <string>
#include <vector>

// The families tried for a requested one, in order, until one is installed.
std::vector<std::string> FamiliesToTry(const std::string& family);

// What a person can do when none of them is installed, for the error that says so.
std::string MissingFaceAdvice();

// Begins reading the index (where that takes long, on a thread of its own); later calls do
// nothing until ReleaseFaceIndex. Never throws: what went wrong is raised by AwaitFaceIndex.
void BeginFaceIndex();

// Once it returns the index can be asked; otherwise raises std::runtime_error with the cause.
void AwaitFaceIndex();

// The file of an installed face of exactly that family (case aside) that can be drawn at the
// character height, and how to draw it with the desktop's settings; nothing when there is none.
std::optional<TFontFile> MatchInstalledFace(const std::string& family, int pixelHeight,
                                            const TTextSettings& settings);

// Frees what the index holds.
void ReleaseFaceIndex();
