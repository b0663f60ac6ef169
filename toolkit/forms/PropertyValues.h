#pragma once

// Reading property values from their text form in a window definition. Each reader raises
// EDefinitionError naming the text and what it should have been.

#include "toolkit/forms/ComponentClasses.h"
#include "toolkit/graphics/Types.h"

#include <initializer_list>
#include <string>
#include <utility>

int ReadIntegerValue(const std::string& text);
bool ReadBooleanValue(const std::string& text);
// A colour by its name (clWhite, clGray, ...) or as #RRGGBB.
TColor ReadColorValue(const std::string& text);

template <class E>
E ReadEnumValue(const std::string& text, std::initializer_list<std::pair<const char*, E>> names) {
    std::string expected;
    for (const auto& [name, value] : names) {
        if (text == name) {
            return value;
        }
        expected += expected.empty() ? name : std::string(", ") + name;
    }
    throw EDefinitionError("'" + text + "' is not one of " + expected);
}
