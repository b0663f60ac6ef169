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

// How deep entries may nest inside the root entry (its own entries lie 1 deep). A window nests a
// handful of levels (the drill's, 2), so 64 leaves room for any real design. The toolkit walks
// the nesting recursively (reading, painting, hit testing, destroying) at under 1 KB of stack a
// level, AddressSanitizer's included, so 64 levels need well under 64 KB of any thread's stack.
inline constexpr int MaxNestingDepth = 64;

class TForm;
class TFormBindings;

void ReadFormDefinition(TForm& form, std::string_view className, std::string_view text,
                        const TFormBindings& bindings);
