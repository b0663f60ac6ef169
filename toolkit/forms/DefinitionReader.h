#pragma once

// Reads a window definition into a form: an XML document whose root entry is named after the form
// class and carries the form's properties as attributes; each nested entry is a component named by
// its class (<TLabel Name="L_tema" Left="10" .../>), created in document order with the form as
// owner and the enclosing windowed control as parent. A nested entry named after a data property
// (<Picture Class="TGIFImage" Data="4749..."/>) rebuilds that property through the class named.
//
// Error policy: anything that cannot be read raises EDefinitionError saying which line and entry
// and why; components created before the error belong to the form and go with it.

#include "toolkit/forms/ComponentClasses.h"

#include <string_view>

class TForm;
class TFormBindings;

void ReadFormDefinition(TForm& form, std::string_view className, std::string_view text,
                        const TFormBindings& bindings);
