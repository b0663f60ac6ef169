// The Accessible interface: names, roles, states, the tree and its relations.

#include "toolkit/access/AtspiCodes.h"
#include "toolkit/access/AtspiMessages.h"
#include "toolkit/controls/Control.h"

#include <cstdint>
#include <string>
#include <vector>

namespace atspi {
namespace {

// The relations of a node: what labels it, and what it labels.
int AppendRelations(sd_bus_message* m, TObject& object) {
    // LabelledBy names a single control, so there is at most one label. The opposite direction is
    // stored nowhere: every object of the server is asked whether this node's control is the one
    // that labels it.
    std::vector<const TObject*> labelledBy;
    std::vector<const TObject*> labelFor;
    if (const TObject* label = object.Server->ObjectOfControl(object.Node->LabelledBy())) {
        labelledBy.push_back(label);
    }
    for (const auto& other : object.Server->Objects()) {
        const TControl* control = object.Node->Control();
        // Without the null check, a node that stands for no control would match every node that
        // has no label, since both sides would be null.
        if (control != nullptr && other->Node->LabelledBy() == control) {
            labelFor.push_back(other.get());
        }
    }
    // The result is an array of pairs, each a relation type and its targets. A heading that labels
    // two controls, and has no label itself, gives one LabelFor entry with two references; a node
    // without relations gives an empty array.
    int r = SdBus().MessageOpenContainer(m, 'a', "(ua(so))");
    for (const auto& [type, targets] :
         {std::pair(atspi::LabelledBy, labelledBy), std::pair(atspi::LabelFor, labelFor)}) {
        // A relation without targets is left out rather than sent with an empty list. An earlier
        // error also skips the rest, so the first failure is the one returned.
        if (targets.empty() || r < 0) {
            continue;
        }
        r = SdBus().MessageOpenContainer(m, 'r', "ua(so)");
        if (r >= 0) {
            r = SdBus().MessageAppend(m, "u", std::uint32_t(type));
        }
        if (r >= 0) {
            r = SdBus().MessageOpenContainer(m, 'a', "(so)");
        }
        for (const TObject* target : targets) {
            if (r >= 0) {
                r = AppendReference(m, target);
            }
        }
        if (r >= 0) {
            // Closes the array of targets; the next close ends the pair around it. Containers have
            // to be closed from the inside out.
            r = SdBus().MessageCloseContainer(m);
        }
        if (r >= 0) {
            r = SdBus().MessageCloseContainer(m);
        }
    }
    return r < 0 ? r : SdBus().MessageCloseContainer(m);
}

int NameProperty(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                 void* userdata, sd_bus_error* error) {
    return Guarded(error, [&] {
        // Name returns a string by value. The temporary lives until the whole call has ended, so
        // the pointer is valid while MessageAppend copies the text into the reply.
        return SdBus().MessageAppend(reply, "s", ObjectOf(userdata).Node->Name().c_str());
    });
}

int DescriptionProperty(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                        void* userdata, sd_bus_error* error) {
    return Guarded(error, [&] {
        return SdBus().MessageAppend(reply, "s", ObjectOf(userdata).Node->Description().c_str());
    });
}

int ParentProperty(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                   void* userdata, sd_bus_error* error) {
    return Guarded(error, [&] { return AppendParent(reply, ObjectOf(userdata)); });
}

int ChildCountProperty(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                       void* userdata, sd_bus_error*) {
    // Counts direct children only, which is also the bound ChildAt checks: valid indexes run from
    // 0 to one less than this number.
    return SdBus().MessageAppend(reply, "i",
                                 std::int32_t(ObjectOf(userdata).Node->Children().size()));
}

// The control's name in the window definition, which tells the nodes apart for a test.
int AccessibleIdProperty(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                         void* userdata, sd_bus_error* error) {
    return Guarded(error, [&] {
        // A node that stands for no control answers with an empty string, not with an error.
        const TControl* control = ObjectOf(userdata).Node->Control();
        return SdBus().MessageAppend(reply, "s", control == nullptr ? "" : control->Name().c_str());
    });
}

// Goes from an index to the child node, and from there to the server's object for it. With three
// children, 0 to 2 are accepted, while -1 and 3 give null. The index may come straight from a
// caller on the bus, so it is checked before it is used.
TObject* ChildAt(TObject& object, std::int32_t index) {
    const auto& children = object.Node->Children();
    if (index < 0 || std::size_t(index) >= children.size()) {
        return nullptr;
    }
    return object.Server->ObjectOf(children[std::size_t(index)].get());
}

int GetChildAtIndex(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    std::int32_t index = 0;
    // A negative return from a method handler makes sd-bus answer the caller with an error.
    if (const int r = SdBus().MessageRead(m, "i", &index); r < 0) {
        return r;
    }
    TObject* child = ChildAt(ObjectOf(userdata), index);
    if (child == nullptr) {
        // ErrorSetf fills in error and returns a negative code, so returning its result sends the
        // caller this text.
        return SdBus().ErrorSetf(error, InvalidArgs, "there is no child %d", int(index));
    }
    return Reply(m, error, [&](sd_bus_message* reply) { return AppendReference(reply, child); });
}

int GetChildren(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    TObject& object = ObjectOf(userdata);
    return Reply(m, error, [&](sd_bus_message* reply) {
        int r = SdBus().MessageOpenContainer(reply, 'a', "(so)");
        // Keeps the order of Children(), so a reference's place in the array is the index
        // GetChildAtIndex takes for the same child. A failed append ends the loop, and the
        // container is then not closed.
        for (std::size_t i = 0; i < object.Node->Children().size() && r >= 0; ++i) {
            r = AppendReference(reply, ChildAt(object, std::int32_t(i)));
        }
        return r < 0 ? r : SdBus().MessageCloseContainer(reply);
    });
}

int GetIndexInParent(sd_bus_message* m, void* userdata, sd_bus_error*) {
    // The root has no parent and answers -1, which is why the type is signed.
    return SdBus().ReplyMethodReturn(m, "i",
                                     std::int32_t(ObjectOf(userdata).Node->IndexInParent()));
}

int GetRelationSet(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    return Reply(m, error,
                 [&](sd_bus_message* reply) { return AppendRelations(reply, ObjectOf(userdata)); });
}

int GetRole(sd_bus_message* m, void* userdata, sd_bus_error*) {
    return SdBus().ReplyMethodReturn(m, "u", atspi::RoleCode(ObjectOf(userdata).Node->Role()));
}

int GetRoleName(sd_bus_message* m, void* userdata, sd_bus_error*) {
    return SdBus().ReplyMethodReturn(m, "s", atspi::RoleName(ObjectOf(userdata).Node->Role()));
}

int GetState(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    return Reply(m, error,
                 [&](sd_bus_message* reply) { return AppendStates(reply, ObjectOf(userdata)); });
}

int GetAttributes(sd_bus_message* m, void*, sd_bus_error*) {
    // For an array, sd-bus takes the number of entries as the first argument, so 0 sends an empty
    // dictionary.
    return SdBus().ReplyMethodReturn(m, "a{ss}", 0);
}

int GetApplication(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    TObject& object = ObjectOf(userdata);
    return Reply(m, error, [&](sd_bus_message* reply) {
        // Relies on the server keeping the application's object first in its list; AppendCacheItem
        // counts on the same order.
        return AppendReference(reply, object.Server->Objects().front().get());
    });
}

int GetInterfaces(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    return Reply(m, error, [&](sd_bus_message* reply) {
        return AppendStrings(reply, InterfacesOf(ObjectOf(userdata)));
    });
}

} // namespace

// Each signature has to agree with what its handler reads and appends: GetChildAtIndex, for
// instance, reads one "i" and appends one "(so)". The handlers pass userdata to ObjectOf, so the
// table must be registered with a pointer that ObjectOf accepts. sd-bus keeps a pointer to the
// table instead of copying it, hence the static storage. GetRoleName serves both role name
// methods, so the localized name is the same text as the plain one.
const sd_bus_vtable AccessibleVtable[] = {
    DRILL_SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Name", "s", NameProperty, 0, 0),
    SD_BUS_PROPERTY("Description", "s", DescriptionProperty, 0, 0),
    SD_BUS_PROPERTY("Parent", "(so)", ParentProperty, 0, 0),
    SD_BUS_PROPERTY("ChildCount", "i", ChildCountProperty, 0, 0),
    SD_BUS_PROPERTY("Locale", "s", ConstantProperty<NoText>, 0, 0),
    SD_BUS_PROPERTY("AccessibleId", "s", AccessibleIdProperty, 0, 0),
    SD_BUS_PROPERTY("HelpText", "s", ConstantProperty<NoText>, 0, 0),
    SD_BUS_METHOD("GetChildAtIndex", "i", "(so)", GetChildAtIndex, 0),
    SD_BUS_METHOD("GetChildren", "", "a(so)", GetChildren, 0),
    SD_BUS_METHOD("GetIndexInParent", "", "i", GetIndexInParent, 0),
    SD_BUS_METHOD("GetRelationSet", "", "a(ua(so))", GetRelationSet, 0),
    SD_BUS_METHOD("GetRole", "", "u", GetRole, 0),
    SD_BUS_METHOD("GetRoleName", "", "s", GetRoleName, 0),
    SD_BUS_METHOD("GetLocalizedRoleName", "", "s", GetRoleName, 0),
    SD_BUS_METHOD("GetState", "", "au", GetState, 0),
    SD_BUS_METHOD("GetAttributes", "", "a{ss}", GetAttributes, 0),
    SD_BUS_METHOD("GetApplication", "", "(so)", GetApplication, 0),
    SD_BUS_METHOD("GetInterfaces", "", "as", GetInterfaces, 0),
    SD_BUS_VTABLE_END,
};

} // namespace atspi
