/*
 * Connects the handler tables to the bus. The four per-object interfaces are registered as
 * fallbacks for every path below the accessible prefix; for a call there, sd-bus runs Find, which
 * looks the path up in the server and decides whether that object has the interface. The cache is
 * one fixed object. The returned slots belong to the caller.
 */
#include "toolkit/access/AtspiInterfaces.h"

#include "toolkit/access/AtspiCodes.h"
#include "toolkit/access/AtspiMessages.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace {

using atspi::IsRoot;
using atspi::TObject;

enum class TInterface { Accessible, Component, Action, Application };

template <TInterface Interface>
int Find(sd_bus*, const char* path, const char*, void* userdata, void** found, sd_bus_error*) {
    TObject* object = static_cast<TAtspiServer*>(userdata)->ObjectAt(path);
    if (object == nullptr) {
        return 0;
    }
    // Accessible falls through with true, as every object has it. The other conditions have to
    // agree with InterfacesOf, or an object would advertise an interface that its path does not
    // answer.
    bool has = true;
    if constexpr (Interface == TInterface::Component) {
        has = !IsRoot(*object);
    } else if constexpr (Interface == TInterface::Application) {
        has = IsRoot(*object);
    } else if constexpr (Interface == TInterface::Action) {
        has = !object->Node->Actions().empty();
    }
    if (!has) {
        return 0;
    }
    *found = object;
    // One tells sd-bus that the object was found, and it hands the stored pointer to the handlers;
    // zero means this path lacks the interface.
    return 1;
}

} // namespace

std::vector<sd_bus_slot*> AddAtspiInterfaces(TAtspiServer& server) {
    struct TTable {
        const char* Name;
        const sd_bus_vtable* Vtable;
        sd_bus_object_find_t Find;
    };
    const TTable tables[] = {
        {atspi::AccessibleInterface, atspi::AccessibleVtable, Find<TInterface::Accessible>},
        {atspi::ComponentInterface, atspi::ComponentVtable, Find<TInterface::Component>},
        {atspi::ActionInterface, atspi::ActionVtable, Find<TInterface::Action>},
        {atspi::ApplicationInterface, atspi::ApplicationVtable, Find<TInterface::Application>},
    };
    std::vector<sd_bus_slot*> slots;
    // On failure, releases the slots registered so far, since the caller never receives them. A
    // slot joins the list only after its own check, so a failed one is not released.
    auto check = [&slots](int r, const char* what) {
        if (r < 0) {
            for (sd_bus_slot* slot : slots) {
                SdBus().SlotUnref(slot);
            }
            throw std::runtime_error(std::string("cannot serve ") + what +
                                     " on the accessibility bus: " + std::strerror(-r));
        }
    };
    for (const TTable& table : tables) {
        sd_bus_slot* slot = nullptr;
        check(SdBus().AddFallbackVtable(server.Bus(), &slot, atspi::AccessiblePrefix, table.Name,
                                        table.Vtable, table.Find, &server),
              table.Name);
        slots.push_back(slot);
    }
    sd_bus_slot* cache = nullptr;
    // With no find callback here, the cache's handlers get the server itself as userdata, not a
    // TObject.
    check(SdBus().AddObjectVtable(server.Bus(), &cache, atspi::CachePath, atspi::CacheInterface,
                                  atspi::CacheVtable, &server),
          atspi::CacheInterface);
    slots.push_back(cache);
    return slots;
}
