#pragma once

// What a form class offers its window definition: the fields that receive the components it
// creates, and the handlers its events name. A form class lists both once, in a static table.

#include "toolkit/controls/Control.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <string>

class TForm;

class TFormBindings {
public:
    using TFieldSetter = std::function<bool(TForm& form, TComponent* component)>;
    using TNotifyBinder = std::function<TNotifyEvent(TForm& form)>;
    using TMouseBinder = std::function<TMouseEvent(TForm& form)>;

    // A field of the form class: after reading, it points at the component of that name.
    template <class F, class C>
    TFormBindings& Field(const std::string& name, C* F::*member) {
        Fields[name] = [member](TForm& form, TComponent* component) {
            auto* typed = dynamic_cast<C*>(component);
            if (typed == nullptr) {
                return false;
            }
            static_cast<F&>(form).*member = typed;
            return true;
        };
        return *this;
    }

    // A handler that takes the sender only (OnCreate, OnClick).
    template <class F>
    TFormBindings& Handler(const std::string& name, void (F::*method)(TObject*)) {
        NotifyHandlers[name] = [method](TForm& form) {
            F* self = &static_cast<F&>(form);
            return TNotifyEvent([self, method](TObject* sender) { (self->*method)(sender); });
        };
        return *this;
    }

    // A mouse handler (OnMouseDown).
    template <class F>
    TFormBindings& Handler(const std::string& name,
                           void (F::*method)(TObject*, TMouseButton, TShiftState, int, int)) {
        MouseHandlers[name] = [method](TForm& form) {
            F* self = &static_cast<F&>(form);
            return TMouseEvent(
                [self, method](TObject* sender, TMouseButton button, TShiftState shift, int x,
                               int y) { (self->*method)(sender, button, shift, x, y); });
        };
        return *this;
    }

    std::map<std::string, TFieldSetter, std::less<>> Fields;
    std::map<std::string, TNotifyBinder, std::less<>> NotifyHandlers;
    std::map<std::string, TMouseBinder, std::less<>> MouseHandlers;
};
