#pragma once

// The classes a window definition may name, each with a factory and the properties that can be
// set by name (PropertyTable.h). Values arrive as text and are read there; a value that does not
// fit raises EDefinitionError saying what was expected.

#include "toolkit/forms/PropertyTable.h"

#include <string_view>

// The class registered under that name, or null.
const TComponentClass* FindComponentClass(std::string_view name);
// The properties every form offers its definition's root entry.
const TComponentClass& FormClass();
