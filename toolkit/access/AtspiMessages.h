#pragma once

// What the interfaces' handlers share: references, state sets and lists written into messages,
// and the reply sent from what a handler fills in, with an error it raises turned into an error
// reply.

#include "toolkit/access/AtspiServer.h"
#include "toolkit/access/SdBusLibrary.h"

#include <exception>
#include <vector>

namespace atspi {

using TObject = TAtspiServer::TObject;

inline constexpr const char* FailedError = "org.freedesktop.DBus.Error.Failed";
inline constexpr const char* InvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";

// Runs body, turning an error it raises into the error reply that names it.
template <class TBody>
int Guarded(sd_bus_error* error, TBody&& body) {
    try {
        return body();
    } catch (const std::exception& failure) {
        return SdBus().ErrorSet(error, FailedError, failure.what());
    }
}

inline TObject& ObjectOf(void* userdata) {
    return *static_cast<TObject*>(userdata);
}

// A reference to object; the null reference for none.
int AppendReference(sd_bus_message* m, const TObject* object);
// The parent's reference; the desktop's for the application.
int AppendParent(sd_bus_message* m, const TObject& object);
bool IsRoot(const TObject& object);
// The interfaces object has.
std::vector<const char*> InterfacesOf(const TObject& object);
int AppendStrings(sd_bus_message* m, const std::vector<const char*>& strings);
int AppendStates(sd_bus_message* m, const TObject& object);

// Sends the reply that fill writes into.
template <class TFill>
int Reply(sd_bus_message* call, sd_bus_error* error, TFill&& fill) {
    return Guarded(error, [&] {
        sd_bus_message* reply = nullptr;
        int r = SdBus().MessageNewMethodReturn(call, &reply);
        if (r >= 0) {
            r = fill(reply);
        }
        if (r >= 0) {
            r = SdBus().Send(nullptr, reply, nullptr);
        }
        SdBus().MessageUnref(reply);
        return r;
    });
}

// A property that is the same text for every object.
template <const char* Text>
int ConstantProperty(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                     sd_bus_error*) {
    return SdBus().MessageAppend(reply, "s", Text);
}

inline constexpr char NoText[] = "";

// The interfaces' tables, registered by AddAtspiInterfaces.
extern const sd_bus_vtable AccessibleVtable[];
extern const sd_bus_vtable ComponentVtable[];
extern const sd_bus_vtable ActionVtable[];
extern const sd_bus_vtable ApplicationVtable[];
extern const sd_bus_vtable CacheVtable[];

} // namespace atspi
