// The Component interface: where a node is on the screen, and what lies at a point.

#include "toolkit/access/AtspiCodes.h"
#include "toolkit/access/AtspiMessages.h"

#include <cstdint>
#include <string>
#include <vector>

namespace atspi {
namespace {

// Reads the coordinates a call asks in, and replies with what reply makes of the node's box in
// them.
template <typename TReply>
int ReplyWithExtents(sd_bus_message* m, void* userdata, sd_bus_error* error, TReply reply) {
    // The box is computed inside Guarded, so that an exception becomes an error reply instead of
    // unwinding through sd-bus's C code. A failed read returns its negative code, which sd-bus
    // answers with an error itself.
    std::uint32_t coordinates = 0;
    if (const int r = SdBus().MessageRead(m, "u", &coordinates); r < 0) {
        return r;
    }
    TObject& object = ObjectOf(userdata);
    return Guarded(error, [&] { return reply(object.Server->Extents(*object.Node, coordinates)); });
}

// The box goes out as one structure, where GetPosition sends two separate values; the type strings
// have to match the result signatures in ComponentVtable.
int GetExtents(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    return ReplyWithExtents(m, userdata, error, [m](const TRect& box) {
        return SdBus().ReplyMethodReturn(m, "(iiii)", box.Left, box.Top, box.Width(), box.Height());
    });
}

int GetPosition(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    return ReplyWithExtents(m, userdata, error, [m](const TRect& box) {
        return SdBus().ReplyMethodReturn(m, "ii", box.Left, box.Top);
    });
}

// Needs no coordinates from the caller: changing the coordinate system shifts a box without
// changing its width or height.
int GetSize(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    return Guarded(error, [&] {
        const TRect box = ObjectOf(userdata).Node->Box();
        return SdBus().ReplyMethodReturn(m, "ii", box.Width(), box.Height());
    });
}

// The deepest node under the point, in the coordinates asked for.
TObject* NodeAt(TObject& object, TPoint point, std::uint32_t coordinates) {
    // A miss here skips the whole subtree, so a descendant that sticks out of this node's box is
    // not found in the part outside.
    if (!object.Server->Extents(*object.Node, coordinates).Contains(point)) {
        return nullptr;
    }
    // Children are tried in tree order and the first hit wins, so of two overlapping siblings the
    // earlier one is reported.
    for (const auto& child : object.Node->Children()) {
        TObject* childObject = object.Server->ObjectOf(child.get());
        // A child's parent coordinates are this node's; the others hold for every node.
        const TPoint inChild =
            coordinates == atspi::Parent
                ? TPoint{point.X - object.Node->Box().Left, point.Y - object.Node->Box().Top}
                : point;
        if (TObject* hit = NodeAt(*childObject, inChild, coordinates)) {
            return hit;
        }
    }
    return &object;
}

// Reads into 32-bit locals because sd-bus writes an int32_t through each pointer for "i". The
// point is assigned even when the read fails, so callers test the result before using it.
int ReadPoint(sd_bus_message* m, TPoint& point, std::uint32_t& coordinates) {
    std::int32_t x = 0;
    std::int32_t y = 0;
    const int r = SdBus().MessageRead(m, "iiu", &x, &y, &coordinates);
    point = {x, y};
    return r;
}

int Contains(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    TPoint point;
    std::uint32_t coordinates = 0;
    if (const int r = ReadPoint(m, point, coordinates); r < 0) {
        return r;
    }
    TObject& object = ObjectOf(userdata);
    return Guarded(error, [&] {
        return SdBus().ReplyMethodReturn(
            m, "b", int(object.Server->Extents(*object.Node, coordinates).Contains(point)));
    });
}

int GetAccessibleAtPoint(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    TPoint point;
    std::uint32_t coordinates = 0;
    if (const int r = ReadPoint(m, point, coordinates); r < 0) {
        return r;
    }
    TObject& object = ObjectOf(userdata);
    return Reply(m, error, [&](sd_bus_message* reply) {
        TObject* hit = NodeAt(object, point, coordinates);
        // NodeAt gives back the object itself when no child lies under the point. That is answered
        // with the null reference, just as a point outside the object is.
        return AppendReference(reply, hit == &object ? nullptr : hit);
    });
}

// Only a frame is on the window layer; the other roles count as widgets.
int GetLayer(sd_bus_message* m, void* userdata, sd_bus_error*) {
    const bool frame = ObjectOf(userdata).Node->Role() == TAccessibleRole::Frame;
    return SdBus().ReplyMethodReturn(
        m, "u", std::uint32_t(frame ? atspi::WindowLayer : atspi::WidgetLayer));
}

int GetMDIZOrder(sd_bus_message* m, void*, sd_bus_error*) {
    return SdBus().ReplyMethodReturn(m, "n", std::int16_t(0));
}

int GetAlpha(sd_bus_message* m, void*, sd_bus_error*) {
    // The "d" takes a double from the variable arguments, so the literal must stay 1.0; a plain 1
    // would be passed as an int and misread.
    return SdBus().ReplyMethodReturn(m, "d", 1.0);
}

// The window's layout is fixed and the focus moves by the keyboard's rules only.
int Refuse(sd_bus_message* m, void*, sd_bus_error*) {
    // Reads none of the arguments, which is why one handler can serve six methods with different
    // signatures. The caller gets a proper reply of false, not an error.
    return SdBus().ReplyMethodReturn(m, "b", 0);
}

} // namespace

// The offset 0 at the end of each entry means that a handler's userdata is exactly the pointer the
// find callback stored, here a TObject. The signatures are what sd-bus checks calls against, so
// they change together with what the handlers read and append.
const sd_bus_vtable ComponentVtable[] = {
    DRILL_SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Contains", "iiu", "b", Contains, 0),
    SD_BUS_METHOD("GetAccessibleAtPoint", "iiu", "(so)", GetAccessibleAtPoint, 0),
    SD_BUS_METHOD("GetExtents", "u", "(iiii)", GetExtents, 0),
    SD_BUS_METHOD("GetPosition", "u", "ii", GetPosition, 0),
    SD_BUS_METHOD("GetSize", "", "ii", GetSize, 0),
    SD_BUS_METHOD("GetLayer", "", "u", GetLayer, 0),
    SD_BUS_METHOD("GetMDIZOrder", "", "n", GetMDIZOrder, 0),
    SD_BUS_METHOD("GrabFocus", "", "b", Refuse, 0),
    SD_BUS_METHOD("GetAlpha", "", "d", GetAlpha, 0),
    SD_BUS_METHOD("SetExtents", "iiiiu", "b", Refuse, 0),
    SD_BUS_METHOD("SetPosition", "iiu", "b", Refuse, 0),
    SD_BUS_METHOD("SetSize", "ii", "b", Refuse, 0),
    SD_BUS_METHOD("ScrollTo", "u", "b", Refuse, 0),
    SD_BUS_METHOD("ScrollToPoint", "uii", "b", Refuse, 0),
    SD_BUS_VTABLE_END,
};

} // namespace atspi
