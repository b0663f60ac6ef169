#pragma once

// The classes a window definition may name, each with a factory and the properties that can be
// set by name. Values arrive as text and are read here; a value that does not fit raises
// EDefinitionError saying what was expected.

#include "toolkit/controls/Component.h"

#include <cstddef>
#include <functional>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

class TForm;
class TFormBindings;

class EDefinitionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a property setter may need besides the component: the form whose handlers events name.
struct TPropertyTarget {
    TComponent& Component;
    TForm& Form;
    const TFormBindings& Bindings;
};

using TPropertySetter = std::function<void(TPropertyTarget& target, const std::string& value)>;
// A property stored as a nested entry with a class name and bytes (a picture).
using TDataPropertySetter = std::function<void(TComponent& component, const std::string& className,
                                               std::span<const std::byte> data)>;

struct TComponentClass {
    std::string Name;
    // Creates an instance owned by owner; null for the form class, which the program creates.
    std::function<TComponent*(TComponent* owner)> Create;
    std::map<std::string, TPropertySetter, std::less<>> Properties;
    std::map<std::string, TDataPropertySetter, std::less<>> DataProperties;
};

// The class registered under that name, or null.
const TComponentClass* FindComponentClass(std::string_view name);
// The properties every form offers its definition's root entry.
const TComponentClass& FormClass();
