// The Application interface of the root, and the Cache a reader fills itself from.

#include "toolkit/access/AtspiCodes.h"
#include "toolkit/access/AtspiMessages.h"

#include <cstdint>
#include <string>
#include <vector>

namespace atspi {
namespace {

// Named arrays, because a string literal cannot be a template argument of ConstantProperty.
constexpr char ToolkitName[] = "drill-toolkit";
constexpr char ToolkitVersion[] = "1.0";
// The version of the protocol the objects speak.
constexpr char ProtocolVersion[] = "2.1";

int GetIdProperty(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                  void* userdata, sd_bus_error*) {
    return SdBus().MessageAppend(reply, "i", ObjectOf(userdata).Server->ApplicationId);
}

// The registry numbers the applications it knows.
int SetIdProperty(sd_bus*, const char*, const char*, const char*, sd_bus_message* value,
                  void* userdata, sd_bus_error*) {
    // Writes straight into the server's ApplicationId, which GetIdProperty reads back. A failed
    // read returns its negative code, and the caller gets an error.
    return SdBus().MessageRead(value, "i", &ObjectOf(userdata).Server->ApplicationId);
}

// The vtable declares a "u" argument, but the answer does not depend on it, so it is not read.
int GetLocale(sd_bus_message* m, void*, sd_bus_error*) {
    return SdBus().ReplyMethodReturn(m, "s", "");
}

} // namespace

const sd_bus_vtable ApplicationVtable[] = {
    DRILL_SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("ToolkitName", "s", ConstantProperty<ToolkitName>, 0, 0),
    SD_BUS_PROPERTY("Version", "s", ConstantProperty<ToolkitVersion>, 0, 0),
    SD_BUS_PROPERTY("AtspiVersion", "s", ConstantProperty<ProtocolVersion>, 0, 0),
    SD_BUS_WRITABLE_PROPERTY("Id", "i", GetIdProperty, SetIdProperty, 0, 0),
    SD_BUS_METHOD("GetLocale", "u", "s", GetLocale, 0),
    SD_BUS_VTABLE_END,
};

namespace {

// Writes one node as a struct whose fields must follow the signature exactly: the node, the
// application and the parent as references, then index, child count, interfaces, name, role,
// description and states. Each step runs only if the one before succeeded, so the first error is
// returned.
int AppendCacheItem(sd_bus_message* m, TObject& object) {
    int r = SdBus().MessageOpenContainer(m, 'r', "(so)(so)(so)iiassusau");
    if (r >= 0) {
        r = AppendReference(m, &object);
    }
    if (r >= 0) {
        r = AppendReference(m, object.Server->Objects().front().get());
    }
    if (r >= 0) {
        r = AppendParent(m, object);
    }
    if (r >= 0) {
        // The root of a tree with one window sends -1 and 1 here: no place in a parent, and one
        // child.
        r = SdBus().MessageAppend(m, "ii", std::int32_t(object.Node->IndexInParent()),
                                  std::int32_t(object.Node->Children().size()));
    }
    if (r >= 0) {
        r = AppendStrings(m, InterfacesOf(object));
    }
    if (r >= 0) {
        r = SdBus().MessageAppend(m, "sus", object.Node->Name().c_str(),
                                  atspi::RoleCode(object.Node->Role()),
                                  object.Node->Description().c_str());
    }
    if (r >= 0) {
        r = AppendStates(m, object);
    }
    return r < 0 ? r : SdBus().MessageCloseContainer(m);
}

int GetItems(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    // Here userdata is the server itself, not one of its objects as in the other handlers, so
    // CacheVtable must be registered with a TAtspiServer pointer.
    auto& server = *static_cast<TAtspiServer*>(userdata);
    return Reply(m, error, [&](sd_bus_message* reply) {
        int r = SdBus().MessageOpenContainer(reply, 'a', "((so)(so)(so)iiassusau)");
        // Sends every object in one reply, in the server's order, so a reader need not ask node by
        // node.
        for (const auto& object : server.Objects()) {
            if (r >= 0) {
                r = AppendCacheItem(reply, *object);
            }
        }
        return r < 0 ? r : SdBus().MessageCloseContainer(reply);
    });
}

} // namespace

// GetItems and AddAccessible carry the same item layout. A change to the fields in AppendCacheItem
// has to be made in both signatures, and in the container strings used to build the reply.
const sd_bus_vtable CacheVtable[] = {
    DRILL_SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("GetItems", "", "a((so)(so)(so)iiassusau)", GetItems, 0),
    SD_BUS_SIGNAL("AddAccessible", "((so)(so)(so)iiassusau)", 0),
    SD_BUS_SIGNAL("RemoveAccessible", "(so)", 0),
    SD_BUS_VTABLE_END,
};

} // namespace atspi
