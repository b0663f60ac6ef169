#pragma once

// The classes a window definition may name, each with a factory and the properties that can be
// set by name (PropertyTable.h). Values arrive as text and are read there; a value that does not
// fit raises EDefinitionError saying what was expected.

#include "toolkit/forms/PropertyTable.h"

#include <string_view>

// The positions and sizes a definition may give, in pixels. The bounds are ours:
// - positions (a control's in its parent, the frame's on the screen) within X's signed 16-bit
//   coordinates, outside which nothing can be placed or drawn;
// - sizes (a control's, the client area's, a line's width) up to 8192: more than an 8K screen
//   (7680 by 4320) shows, and the client area's image at 4 bytes a pixel stays within 256 MB,
//   where X's own limit of 32767 by 32767 would ask for 4 GB for each image of the window.
// With the reader's limit on nesting, every sum the toolkit forms from them (a box's far edge,
// a control's origin in the window through all its parents) stays far inside int.
inline constexpr int MinPosition = -32768;
inline constexpr int MaxPosition = 32767;
inline constexpr int MaxPixelSize = 8192;

// The class registered under that name, or null.
const TComponentClass* FindComponentClass(std::string_view name);
// The properties every form offers its definition's root entry.
const TComponentClass& FormClass();
