// The Action interface: the actions a node has, run from the loop after the reply.

#include "toolkit/access/AtspiCodes.h"
#include "toolkit/access/AtspiMessages.h"

#include <cstdint>
#include <string>
#include <vector>

namespace atspi {
namespace {

// Asks the node for its list each time, so the count follows whatever the node offers at that
// moment.
int NActionsProperty(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                     void* userdata, sd_bus_error*) {
    return SdBus().MessageAppend(reply, "i",
                                 std::int32_t(ObjectOf(userdata).Node->Actions().size()));
}

// The action at the index the call names, or an error reply.
int ReadAction(sd_bus_message* m, TObject& object, std::int32_t& index, std::string& name,
               sd_bus_error* error) {
    if (const int r = SdBus().MessageRead(m, "i", &index); r < 0) {
        return r;
    }
    // The bounds come from a fresh list. For a node whose only action is "click", index 0 sets
    // name to "click" and returns 0, while 1 or -1 gives the InvalidArgs error. Callers may use
    // index and name only when the result is not negative.
    const std::vector<std::string> actions = object.Node->Actions();
    if (index < 0 || std::size_t(index) >= actions.size()) {
        return SdBus().ErrorSetf(error, InvalidArgs, "there is no action %d", int(index));
    }
    name = actions[std::size_t(index)];
    return 0;
}

int GetActionName(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    std::int32_t index = 0;
    std::string name;
    if (const int r = ReadAction(m, ObjectOf(userdata), index, name, error); r < 0) {
        return r;
    }
    return SdBus().ReplyMethodReturn(m, "s", name.c_str());
}

// Answers both GetDescription and GetKeyBinding. The index is still read and checked, so a wrong
// one gets an error instead of an empty text.
int GetActionEmpty(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    std::int32_t index = 0;
    std::string name;
    if (const int r = ReadAction(m, ObjectOf(userdata), index, name, error); r < 0) {
        return r;
    }
    return SdBus().ReplyMethodReturn(m, "s", "");
}

int GetActions(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    const std::vector<std::string> actions = ObjectOf(userdata).Node->Actions();
    return Reply(m, error, [&](sd_bus_message* reply) {
        int r = SdBus().MessageOpenContainer(reply, 'a', "(sss)");
        for (const std::string& action : actions) {
            if (r >= 0) {
                // The two strings after the name stay empty, in line with what GetActionEmpty
                // answers for a single action.
                r = SdBus().MessageAppend(reply, "(sss)", action.c_str(), "", "");
            }
        }
        return r < 0 ? r : SdBus().MessageCloseContainer(reply);
    });
}

int DoAction(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    TObject& object = ObjectOf(userdata);
    std::int32_t index = 0;
    std::string name;
    if (const int r = ReadAction(m, object, index, name, error); r < 0) {
        return r;
    }
    // Only queued here, so the true sent below means that the index was valid, not that the action
    // has run or succeeded. The name is not needed; ReadAction is called for its check of the
    // index.
    object.Server->RunActionSoon(*object.Node, index);
    return SdBus().ReplyMethodReturn(m, "b", 1);
}

} // namespace

// GetName and GetLocalizedName share a handler, so both give the name by which the node lists the
// action.
const sd_bus_vtable ActionVtable[] = {
    DRILL_SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("NActions", "i", NActionsProperty, 0, 0),
    SD_BUS_METHOD("GetDescription", "i", "s", GetActionEmpty, 0),
    SD_BUS_METHOD("GetName", "i", "s", GetActionName, 0),
    SD_BUS_METHOD("GetLocalizedName", "i", "s", GetActionName, 0),
    SD_BUS_METHOD("GetKeyBinding", "i", "s", GetActionEmpty, 0),
    SD_BUS_METHOD("GetActions", "", "a(sss)", GetActions, 0),
    SD_BUS_METHOD("DoAction", "i", "b", DoAction, 0),
    SD_BUS_VTABLE_END,
};

} // namespace atspi
