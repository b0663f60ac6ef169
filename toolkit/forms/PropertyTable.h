#pragma once

// What a component class offers a window definition: one declaration per property, naming the
// property, the setter it calls and the reader of its text, and the class whose properties it
// takes as well, so a property is declared once, on the class that introduces it:
//
//   Prop("Left", &TControl::SetLeft, ReadInteger)
//   Prop("Pen.Style", &TShape::Pen, &TPen::SetStyle, OneOf(PenStyleNames))  // a part's setter
//   Event("OnClick", &TControl::OnClick)                                    // a form's handler

#include "toolkit/forms/FormBindings.h"
#include "toolkit/forms/PropertyValues.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

class TForm;

// What a property setter may need besides the component: the form whose handlers events name.
struct TPropertyTarget {
    TComponent& Component;
    TForm& Form;
    const TFormBindings& Bindings;
};

struct TProperty {
    std::string Name;
    // Reads the text and sets it on the component, or raises saying why the text does not fit.
    std::function<void(TPropertyTarget& target, const std::string& text)> Set;
};

// A property stored as a nested entry with a class name and bytes (a picture).
struct TDataProperty {
    std::string Name;
    std::function<void(TComponent& component, const std::string& className,
                       std::span<const std::byte> data)>
        Set;
};

struct TComponentClass {
    std::string Name;
    // The class whose properties this one has as well; null at the top.
    const TComponentClass* Base = nullptr;
    // Creates an instance owned by owner; null for a class a definition cannot create: the form,
    // which the program creates, and the bases that only share their properties.
    TComponent* (*Create)(TComponent* owner) = nullptr;
    // The properties this class adds to its base's.
    std::vector<TProperty> Properties = {};
    std::vector<TDataProperty> DataProperties = {};

    // The property of that name here or on a base, or null.
    const TProperty* FindProperty(std::string_view name) const;
    const TDataProperty* FindDataProperty(std::string_view name) const;
};

template <class C>
TComponent* Construct(TComponent* owner) {
    return new C(owner);
}

// A property set through a setter of the component.
template <class C, class V>
TProperty Prop(std::string name, void (C::*set)(V), TValueReader<std::decay_t<V>> read) {
    return {std::move(name), [set, read](TPropertyTarget& target, const std::string& text) {
                (dynamic_cast<C&>(target.Component).*set)(read(text));
            }};
}

// A property set through a setter of a part of the component (Font.Height, Pen.Color).
template <class C, class Part, class V>
TProperty Prop(std::string name, Part C::*part, void (Part::*set)(V),
               TValueReader<std::decay_t<V>> read) {
    return {std::move(name), [part, set, read](TPropertyTarget& target, const std::string& text) {
                (dynamic_cast<C&>(target.Component).*part.*set)(read(text));
            }};
}

// The handlers of the form that an event of each kind may name.
inline const auto& HandlersFor(const TFormBindings& bindings, const TNotifyEvent&) {
    return bindings.NotifyHandlers;
}
inline const auto& HandlersFor(const TFormBindings& bindings, const TMouseEvent&) {
    return bindings.MouseHandlers;
}

// An event whose text names a handler of the form.
template <class C, class E>
TProperty Event(std::string name, E C::*event) {
    return {name, [name, event](TPropertyTarget& target, const std::string& handler) {
                E& field = dynamic_cast<C&>(target.Component).*event;
                const auto& handlers = HandlersFor(target.Bindings, field);
                auto found = handlers.find(handler);
                if (found == handlers.end()) {
                    throw EDefinitionError("unknown handler '" + handler + "' for " + name);
                }
                field = found->second(target.Form);
            }};
}

// A nested entry that loads a part of the component from its class name and bytes.
template <class C, class Part>
TDataProperty DataProp(std::string name, Part C::*part) {
    return {std::move(name), [part](TComponent& component, const std::string& className,
                                    std::span<const std::byte> data) {
                (dynamic_cast<C&>(component).*part).LoadFromStream(className, data);
            }};
}
