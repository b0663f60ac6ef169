/*
 * Gives each accessible node an object with a bus path, answers lookups among them and sends
 * events about their changes. The constructor builds the objects and then registers the
 * interfaces, whose callbacks come back through ObjectAt. AnnounceChanges compares the nodes with
 * the names, descriptions and states stored in the objects and updates those as it sends. The
 * nodes are held by plain pointer and must outlive the server.
 */
#include "toolkit/access/AtspiServer.h"

#include "toolkit/access/AtspiCodes.h"
#include "toolkit/access/AtspiInterfaces.h"
#include "toolkit/access/SdBusLibrary.h"
#include "toolkit/forms/Application.h"
#include "toolkit/forms/Form.h"

#include <cstring>
#include <stdexcept>

TAtspiServer::TAtspiServer(TApplication& application, sd_bus* bus, TAccessibleNode& root)
    : FApplication(application), FBus(bus), FDesktop{"", atspi::NullPath} {
    const char* unique = nullptr;
    if (const int r = SdBus().GetUniqueName(bus, &unique); r < 0) {
        throw std::runtime_error("the accessibility bus gave no name: " +
                                 std::string(std::strerror(-r)));
    }
    // Copied, because sd-bus keeps ownership of the text it pointed to.
    FUniqueName = unique;
    VisitNodes(root, [this](TAccessibleNode& node) {
        auto object = std::make_unique<TObject>();
        object->Server = this;
        object->Node = &node;
        // The first node visited gets the root path. The others are numbered by the objects
        // already there, so the third one visited ends in /2.
        object->Path = FObjects.empty() ? std::string(atspi::RootPath)
                                        : std::string(atspi::AccessiblePrefix) + "/" +
                                              std::to_string(FObjects.size());
        object->Name = node.Name();
        object->Description = node.Description();
        object->States = node.States();
        FObjects.push_back(std::move(object));
    });
    // Runs before the reference to the bus is taken: if it throws, the destructor does not run and
    // there is no reference left to give back.
    FSlots = AddAtspiInterfaces(*this);
    // Kept until the server goes, also past the connection's close.
    SdBus().Ref(FBus);
}

TAtspiServer::~TAtspiServer() {
    // The slots go first, so that no call can reach the objects any more. The timers' callbacks
    // capture this server, so they are cancelled before it is gone.
    for (sd_bus_slot* slot : FSlots) {
        SdBus().SlotUnref(slot);
    }
    for (const int timer : FPendingActions) {
        FApplication.CancelTimer(timer);
    }
    SdBus().Unref(FBus);
}

TAtspiServer::TObject* TAtspiServer::ObjectAt(const char* path) {
    // Compares the whole path; an unknown one gives null, which Find reports as no such object.
    for (const auto& object : FObjects) {
        if (object->Path == path) {
            return object.get();
        }
    }
    return nullptr;
}

TAtspiServer::TObject* TAtspiServer::ObjectOf(const TAccessibleNode* node) {
    for (const auto& object : FObjects) {
        if (object->Node == node) {
            return object.get();
        }
    }
    return nullptr;
}

TAtspiServer::TObject* TAtspiServer::ObjectOfControl(const TControl* control) {
    for (const auto& object : FObjects) {
        // Without the null test, a null control would match a node that has no control of its own.
        if (control != nullptr && object->Node->Control() == control) {
            return object.get();
        }
    }
    return nullptr;
}

TRect TAtspiServer::Extents(const TAccessibleNode& node, std::uint32_t coordinates) const {
    // Box() is in window coordinates, so Window needs no step here. A box at (30, 50) whose parent
    // starts at (10, 20) is (20, 30) in Parent coordinates; with the client origin at (100, 200)
    // it is (130, 250) on the screen.
    TRect box = node.Box();
    TForm* form = node.Form();
    if (form == nullptr) {
        return box;
    }
    if (coordinates == atspi::Parent && node.Parent() != nullptr) {
        const TRect parent = node.Parent()->Box();
        return box.Offset(-parent.Left, -parent.Top);
    }
    // Without a native window, or when that gives no origin, the box stays in window coordinates.
    if (coordinates == atspi::Screen && form->NativeWindow() != nullptr) {
        if (const std::optional<TPoint> origin = form->NativeWindow()->ClientOrigin()) {
            box = box.Offset(origin->X, origin->Y);
        }
    }
    return box;
}

void TAtspiServer::RunActionSoon(TAccessibleNode& node, int index) {
    // From the loop rather than inside the bus's processing: the action may close the window
    // or open an error box with a loop of its own.
    const int id = FApplication.SetTimer(TDeadline{}, [this, &node, index] {
        std::erase(FPendingActions, FPendingActions.front());
        node.DoAction(index);
    });
    // Kept so that the destructor can cancel an action that has not run yet.
    FPendingActions.push_back(id);
}

// The arguments follow the signature: the detail, two integers of which the second is always 0, a
// variant whose type "s" comes before its text, and a dictionary whose entry count of 0 leaves it
// empty.
void TAtspiServer::Emit(const TObject& object, const char* interface, const char* member,
                        const char* detail, int detail1, const std::string& text) {
    // An event that cannot be sent is one a reader misses; the connection's own failure is
    // reported when the loop next processes it.
    SdBus().EmitSignal(FBus, object.Path.c_str(), interface, member, "siiva{sv}", detail, detail1,
                       0, "s", text.c_str(), 0);
}

void TAtspiServer::EmitState(const TObject& object, const char* state, bool on) {
    Emit(object, atspi::ObjectEvents, "StateChanged", state, on ? 1 : 0, "");
}

// When the focus moves from one button to another, the first pass sends "focused" 0 for the old
// one and the second sends "focused" 1 for the new one, whichever comes first in the tree.
void TAtspiServer::AnnounceChanges(bool announceCurrent) {
    // Losses before gains, so that a reader's last word is where the focus is now.
    for (int pass = 0; pass < 2; ++pass) {
        const bool gains = pass == 1;
        for (const auto& object : FObjects) {
            const TAccessibleStates now = object->Node->States();
            const bool activeNow = now.Has(TAccessibleState::Active);
            const bool focusedNow = now.Has(TAccessibleState::Focused);
            // With announceCurrent a state that holds now counts as changed, even though it was
            // told before; one that does not hold is not repeated.
            const bool activeChanged = activeNow != object->States.Has(TAccessibleState::Active) ||
                                       (announceCurrent && activeNow);
            const bool focusChanged = focusedNow != object->States.Has(TAccessibleState::Focused) ||
                                      (announceCurrent && focusedNow);
            // Lets a lost state through in the first pass and a gained one in the second, so that
            // each change is sent once.
            if (activeChanged && activeNow == gains) {
                Emit(*object, atspi::WindowEvents, activeNow ? "Activate" : "Deactivate", "", 0,
                     object->Node->Name());
                EmitState(*object, "active", activeNow);
            }
            // Names and descriptions have no loss or gain, so one pass is enough. The stored text
            // is replaced before sending, and the event carries the new one.
            if (!gains) {
                if (std::string name = object->Node->Name(); name != object->Name) {
                    object->Name = std::move(name);
                    Emit(*object, atspi::ObjectEvents, "PropertyChange", "accessible-name", 0,
                         object->Name);
                }
                if (std::string text = object->Node->Description(); text != object->Description) {
                    object->Description = std::move(text);
                    Emit(*object, atspi::ObjectEvents, "PropertyChange", "accessible-description",
                         0, object->Description);
                }
            }
            if (focusChanged && focusedNow == gains) {
                EmitState(*object, "focused", focusedNow);
            }
            // Stored only in the last pass: the second pass still needs the old states to see what
            // was gained.
            if (gains) {
                object->States = now;
            }
        }
    }
}
