/*
 * Parses a window definition with pugixml and builds the form's components in one recursive walk.
 * Read checks the root; ReadEntry then sets an entry's attributes and hands its nested entries to
 * ReadChildren, which creates a component for each one that names a class and calls ReadEntry for
 * it. Created and Named collect the components on the way, for BindFields and the Loaded calls,
 * which wait until the whole document has been read. Failures tied to an entry go through Fail,
 * which works out the line from the node's offset in the text.
 */
#include "toolkit/forms/DefinitionReader.h"

#include "toolkit/forms/Form.h"
#include "toolkit/forms/FormBindings.h"

#include <algorithm>
#include <limits>
#include <pugixml.hpp>
#include <unordered_map>
#include <vector>

// A control's origin in the window adds up the positions of all its parents, and a box's far
// edge adds a size to that: both must stay far inside int for any definition that reads.
static_assert(1LL * (MaxNestingDepth + 1) * (MaxPosition - MinPosition + MaxPixelSize) <
              std::numeric_limits<int>::max() / 256);

namespace {

// Serves one reading of one form. It keeps references to the form and the bindings and a view of
// the text, so all three must outlive it.
class TReader {
public:
    TReader(TForm& form, std::string_view className, std::string_view text,
            const TFormBindings& bindings)
        : Form(form), ClassName(className), Text(text), Bindings(bindings) {}

    void Read();

private:
    // It always throws, and noreturn tells the compiler so: the code after a failed null check can
    // use the pointer without an else.
    [[noreturn]] void Fail(const pugi::xml_node& node, const std::string& entry,
                           const std::string& why) const;
    int LineOf(const pugi::xml_node& node) const;
    // depth: how deeply the entry lies inside the root entry, which lies at 0.
    void ReadEntry(const pugi::xml_node& node, TComponent& component, const TComponentClass& cls,
                   int depth);
    void ReadChildren(const pugi::xml_node& node, TComponent& container,
                      const TComponentClass& containerClass, int depth);
    void ReadDataProperty(const pugi::xml_node& node, TComponent& component,
                          const TDataProperty& property);
    void BindFields();

    TForm& Form;
    std::string ClassName;
    std::string_view Text;
    const TFormBindings& Bindings;
    // In document order, so an enclosing component comes before those inside it, and Loaded is
    // called in that order.
    std::vector<TComponent*> Created;
    // The form's components by name, kept as they are created: looking each new name up in the
    // form's list would make reading cost the square of the number of components.
    std::unordered_map<std::string, TComponent*> Named;
};

std::string EntryName(const pugi::xml_node& node) {
    std::string_view name = node.attribute("Name").value();
    std::string entry = "'";
    entry += name.empty() ? std::string_view("(no name)") : name;
    entry += "' (";
    entry += node.name();
    entry += ")";
    return entry;
}

// The line (from 1) of a byte offset into the text.
int LineAt(std::string_view text, std::ptrdiff_t offset) {
    // A negative offset counts as 0 and one past the end as the end, so the result is always a
    // line of the text. An offset just behind the second line break gives 1 + 2 = 3.
    auto end = static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0));
    end = std::min(end, text.size());
    return 1 + static_cast<int>(
                   std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

std::vector<std::byte> DecodeHex(std::string_view hex) {
    std::vector<std::byte> bytes;
    // The first digit of a pair waits here; -1 means that none is waiting. For "1f", 1 is kept,
    // then 1 * 16 + 15 gives the byte 31.
    int high = -1;
    for (char c : hex) {
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            // Skipping blanks leaves high alone, so a line break may even fall between the two
            // digits of a byte.
            continue;
        } else {
            throw EDefinitionError(std::string("picture data holds '") + c +
                                   "', which is not a hexadecimal digit");
        }
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<std::byte>(high * 16 + digit));
            high = -1;
        }
    }
    // A digit still waiting has lost its partner. Empty text passes and gives no bytes.
    if (high >= 0) {
        throw EDefinitionError("picture data has an odd number of hexadecimal digits");
    }
    return bytes;
}

} // namespace

int TReader::LineOf(const pugi::xml_node& node) const {
    return LineAt(Text, node.offset_debug());
}

void TReader::Fail(const pugi::xml_node& node, const std::string& entry,
                   const std::string& why) const {
    throw EDefinitionError("The window definition of " + ClassName + " cannot be read: line " +
                           std::to_string(LineOf(node)) + ", entry " + entry + ": " + why);
}

void TReader::Read() {
    pugi::xml_document document;
    // load_buffer parses a copy, so Text stays unchanged and LineAt can count its line breaks
    // afterwards.
    pugi::xml_parse_result parsed = document.load_buffer(Text.data(), Text.size());
    if (!parsed) {
        throw EDefinitionError("The window definition of " + ClassName + " cannot be read: line " +
                               std::to_string(LineAt(Text, parsed.offset)) +
                               ": malformed XML: " + parsed.description());
    }
    pugi::xml_node root = document.document_element();
    if (ClassName != root.name()) {
        Fail(root, EntryName(root), "the root entry must be " + ClassName);
    }
    // Components the form owned before reading take part as well: a new entry cannot reuse their
    // names, and BindFields can find them.
    for (int i = 0; i < Form.ComponentCount(); ++i) {
        Named.emplace(Form.Components(i)->Name(), Form.Components(i));
    }
    // Loading begins before the first property is set and ends with the form's own Loaded, after
    // that of every component created here. An error on the way leaves by exception, and the
    // remaining Loaded calls are not made.
    Form.BeginLoading();
    ReadEntry(root, Form, FormClass(), 0);
    // Fields are bound before any Loaded call, so these calls already find them set.
    BindFields();
    for (TComponent* component : Created) {
        component->Loaded();
    }
    Form.Loaded();
}

void TReader::ReadEntry(const pugi::xml_node& node, TComponent& component,
                        const TComponentClass& cls, int depth) {
    TPropertyTarget target{component, Form, Bindings};
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        std::string name = attribute.name();
        // Name is no entry in the class tables, so it is handled before the lookup, which would
        // reject it.
        if (name == "Name") {
            component.SetName(attribute.value());
            continue;
        }
        const TProperty* property = cls.FindProperty(name);
        if (property == nullptr) {
            Fail(node, EntryName(node), "unknown property '" + name + "'");
        }
        // Only the setter is inside the try. ReadChildren stays outside, or an error deep in the
        // document would be wrapped again at each level on its way up.
        try {
            property->Set(target, attribute.value());
        } catch (const std::exception& error) {
            Fail(node, EntryName(node), name + ": " + error.what());
        }
    }
    ReadChildren(node, component, cls, depth);
}

void TReader::ReadChildren(const pugi::xml_node& node, TComponent& container,
                           const TComponentClass& containerClass, int depth) {
    for (const pugi::xml_node& child : node.children()) {
        // Text between the entries comes as nodes of its own and is passed over.
        if (child.type() != pugi::node_element) {
            continue;
        }
        // Data properties are tried before classes, so such an entry needs no Name and does not
        // count towards the nesting limit.
        if (const TDataProperty* data = containerClass.FindDataProperty(child.name())) {
            ReadDataProperty(child, container, *data);
            continue;
        }
        // Entries directly in the root lie at 0 + 1 = 1. One at 64 is still read, and one at 65 is
        // refused before anything is created for it.
        if (depth + 1 > MaxNestingDepth) {
            Fail(child, EntryName(child),
                 "it is nested " + std::to_string(depth + 1) +
                     " levels deep, and a window definition may nest entries at most " +
                     std::to_string(MaxNestingDepth) + " levels deep");
        }
        const TComponentClass* cls = FindComponentClass(child.name());
        if (cls == nullptr) {
            Fail(child, EntryName(child), "unknown class '" + std::string(child.name()) + "'");
        }
        std::string name = child.attribute("Name").value();
        if (name.empty()) {
            Fail(child, EntryName(child), "the entry has no Name");
        }
        // One lookup both checks and reserves the name. The null is replaced as soon as the
        // component exists, and nothing is inserted in between that could invalidate the iterator.
        auto [named, isNew] = Named.try_emplace(name, nullptr);
        if (!isNew) {
            Fail(child, EntryName(child), "the name is used twice");
        }
        TComponent* component = cls->Create(&Form);
        named->second = component;
        Created.push_back(component);
        component->BeginLoading();
        // Only controls get a parent; another component just has the form as its owner. The parent
        // is set before the entry's attributes, so the setters run on a control already in place.
        if (auto* control = dynamic_cast<TControl*>(component)) {
            auto* parent = dynamic_cast<TWinControl*>(&container);
            if (parent == nullptr) {
                Fail(child, EntryName(child),
                     "its enclosing entry " + EntryName(node) + " cannot hold controls");
            }
            control->SetParent(parent);
        }
        ReadEntry(child, *component, *cls, depth + 1);
    }
}

void TReader::ReadDataProperty(const pugi::xml_node& node, TComponent& component,
                               const TDataProperty& property) {
    // The owner's Name is already set here, as ReadEntry goes through the attributes before the
    // nested entries.
    std::string entry = "'" + component.Name() + "'." + node.name();
    pugi::xml_attribute className = node.attribute("Class");
    // For a pugixml attribute, empty() means that it is absent, not that its value is an empty
    // string.
    if (className.empty()) {
        Fail(node, entry, "no Class is given");
    }
    try {
        // A missing Data attribute reads as empty text, so the setter gets no bytes and decides
        // whether that will do.
        std::vector<std::byte> bytes = DecodeHex(node.attribute("Data").value());
        property.Set(component, className.value(), bytes);
    } catch (const std::exception& error) {
        Fail(node, entry, error.what());
    }
}

void TReader::BindFields() {
    for (const auto& [name, setField] : Bindings.Fields) {
        auto found = Named.find(name);
        // A component without a field is fine, but a field without a component is an error.
        TComponent* component = found == Named.end() ? nullptr : found->second;
        if (component == nullptr) {
            throw EDefinitionError("The window definition of " + ClassName + " has no component '" +
                                   name + "' for the field of that name");
        }
        // setField answers false when the component's class does not fit the field, which stops
        // the reading here.
        if (!setField(Form, component)) {
            throw EDefinitionError("The window definition of " + ClassName + ": component '" +
                                   name + "' is not of the class its field expects");
        }
    }
}

void ReadFormDefinition(TForm& form, std::string_view className, std::string_view text,
                        const TFormBindings& bindings) {
    TReader(form, className, text, bindings).Read();
}
