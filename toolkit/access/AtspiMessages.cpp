/*
 * Shared writers for the messages the handlers send. Each append function returns sd-bus's result,
 * negative on failure, so that a caller such as Reply can stop before sending. Objects are written
 * as a bus name and a path, taken from the server that owns them.
 */
#include "toolkit/access/AtspiMessages.h"

#include "toolkit/access/AtspiCodes.h"

#include <array>
#include <cstdint>

namespace atspi {

int AppendReference(sd_bus_message* m, const TObject* object) {
    if (object == nullptr) {
        return SdBus().MessageAppend(m, "(so)", "", atspi::NullPath);
    }
    return SdBus().MessageAppend(m, "(so)", object->Server->UniqueName().c_str(),
                                 object->Path.c_str());
}

// The root has no parent node, so it names the desktop; until SetDesktop is called that is the
// null path set by the server's constructor.
int AppendParent(sd_bus_message* m, const TObject& object) {
    if (object.Node->Parent() == nullptr) {
        const TBusReference& desktop = object.Server->Desktop();
        return SdBus().MessageAppend(m, "(so)", desktop.Name.c_str(), desktop.Path.c_str());
    }
    return AppendReference(m, object.Server->ObjectOf(object.Node->Parent()));
}

bool IsRoot(const TObject& object) {
    return object.Node->Parent() == nullptr;
}

// A button on a form gets Accessible, Component and Action. The pointers are to constants, so the
// list may be kept without copying the text.
std::vector<const char*> InterfacesOf(const TObject& object) {
    std::vector<const char*> names{atspi::AccessibleInterface};
    if (IsRoot(object)) {
        names.push_back(atspi::ApplicationInterface);
    } else {
        names.push_back(atspi::ComponentInterface);
    }
    if (!object.Node->Actions().empty()) {
        names.push_back(atspi::ActionInterface);
    }
    return names;
}

// The first error sticks: later strings are skipped and the container is not closed. An empty list
// gives an empty array.
int AppendStrings(sd_bus_message* m, const std::vector<const char*>& strings) {
    int r = SdBus().MessageOpenContainer(m, 'a', "s");
    for (const char* s : strings) {
        if (r >= 0) {
            r = SdBus().MessageAppend(m, "s", s);
        }
    }
    return r < 0 ? r : SdBus().MessageCloseContainer(m);
}

int AppendStates(sd_bus_message* m, const TObject& object) {
    const std::array<std::uint32_t, 2> words = atspi::StateWords(object.Node->States());
    return SdBus().MessageAppend(m, "au", 2, words[0], words[1]);
}

} // namespace atspi
