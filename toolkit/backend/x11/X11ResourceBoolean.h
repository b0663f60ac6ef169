#pragma once

// The words of X resources' values. A boolean X resource as X programs read one: "true",
// "yes", "on" and "1" are true, "false", "no", "off" and "0" false, in any case and with
// blanks around them; anything else is no boolean at all, for the caller to treat as unset.

#include <optional>
#include <string_view>

std::optional<bool> ResourceBoolean(std::string_view value);

// The value without the spaces and tabs around it, which resource files allow after the colon
// and before the end of a line.
std::string_view TrimResourceBlanks(std::string_view value);

// Whether a value is the name of one of a resource's values, blanks around it aside, in any
// case of the ASCII letters ("Classic", "TRUE", "HintSlight"): every name of a resource's
// values is read so.
bool IsResourceWord(std::string_view value, std::string_view name);
