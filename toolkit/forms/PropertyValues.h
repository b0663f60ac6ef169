#pragma once

// Reading property values from their text form in a window definition. Enumerations are read
// through a table of their names; the same table words the error, so the names a definition may
// use and the names the error offers cannot drift apart.
//
// Error policy: each reader raises EDefinitionError naming the text and what it should have been.

#include "toolkit/graphics/Types.h"

#include <cstddef>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>

// Raised for any part of a window definition that cannot be read, from a value up to the whole
// document.
class EDefinitionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the text of one property into its value, or raises EDefinitionError.
template <class V>
using TValueReader = std::function<V(const std::string& text)>;

// One name a definition uses for a value of an enumeration (or of any other type with names).
template <class V>
struct TValueName {
    const char* Name;
    V Value;
};

// The error for a text that is not what expected says ("one of True, False"), for empty text too.
EDefinitionError RefusedValue(const std::string& text, const std::string& expected);

// "a, b, c": the names of a table, in its order.
template <class V>
std::string ListNames(std::span<const TValueName<V>> names) {
    std::string list;
    for (const TValueName<V>& name : names) {
        list += list.empty() ? name.Name : std::string(", ") + name.Name;
    }
    return list;
}

// The value of that name in the table, or null.
template <class V>
const V* FindName(const std::string& text, std::span<const TValueName<V>> names) {
    for (const TValueName<V>& name : names) {
        if (text == name.Name) {
            return &name.Value;
        }
    }
    return nullptr;
}

template <class V>
V ReadName(const std::string& text, std::span<const TValueName<V>> names) {
    if (const V* value = FindName(text, names)) {
        return *value;
    }
    throw RefusedValue(text, "one of " + ListNames(names));
}

// The reader of a property whose value is one of the names in the table.
template <class V, std::size_t N>
TValueReader<V> OneOf(const TValueName<V> (&names)[N]) {
    return [&names](const std::string& text) { return ReadName<V>(text, names); };
}

// Text properties take the text as it stands, empty included.
std::string ReadText(const std::string& text);
int ReadInteger(const std::string& text);
bool ReadBoolean(const std::string& text);
// A colour by its name (clWhite, clGray, ...) or as #RRGGBB.
TColor ReadColor(const std::string& text);
// A number of pixels from min to max; what names the quantity in the error ("a width").
TValueReader<int> PixelsFrom(int min, int max, const std::string& what);
