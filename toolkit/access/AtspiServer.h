#pragma once

// The tree of nodes served on the accessibility bus: every node an object under
// /org/a11y/atspi/accessible (the application at .../root) with the interfaces its kind has
// (Accessible; Component for what lies on the screen; Action for what can be pressed;
// Application for the root), the cache a reader fills itself from, and the events that tell a
// reader what changed: a name or a description, the focus, a window becoming active or not.
// Every answer is read from the nodes when asked; to tell changes, the server remembers only
// what it told the bus last.
//
// Error policy: a request that cannot be answered (an index out of range) gets an error reply
// naming the reason; an error of the program in an action goes to the loop as a handler's does.

#include "toolkit/access/AccessibleNode.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sd_bus;
struct sd_bus_slot;
class TApplication;

// A reference the protocol passes: a bus name and an object path.
struct TBusReference {
    std::string Name;
    std::string Path;
};

class TAtspiServer {
public:
    // Serves root (the application's node) on bus, whose unique name is known by now.
    TAtspiServer(TApplication& application, sd_bus* bus, TAccessibleNode& root);
    ~TAtspiServer();
    TAtspiServer(const TAtspiServer&) = delete;
    TAtspiServer& operator=(const TAtspiServer&) = delete;

    // The object the registry put the application under (the desktop).
    void SetDesktop(TBusReference desktop) { FDesktop = std::move(desktop); }
    // Tells the bus what changed since the last call; with announceCurrent, also the active
    // window and the focus as they are now (for a reader that has just learnt of the program).
    void AnnounceChanges(bool announceCurrent = false);

    // One object per node, in the order of VisitNodes from the root.
    struct TObject {
        TAtspiServer* Server = nullptr;
        TAccessibleNode* Node = nullptr;
        std::string Path;
        // What the bus was told last.
        std::string Name;
        std::string Description;
        TAccessibleStates States;
    };
    TObject* ObjectAt(const char* path);
    TObject* ObjectOf(const TAccessibleNode* node);
    TObject* ObjectOfControl(const TControl* control);
    const std::vector<std::unique_ptr<TObject>>& Objects() const { return FObjects; }
    const std::string& UniqueName() const { return FUniqueName; }
    const TBusReference& Desktop() const { return FDesktop; }
    TApplication& Application() const { return FApplication; }
    sd_bus* Bus() const { return FBus; }
    std::int32_t ApplicationId = 0;

    // The node's box on the screen, in window or in parent coordinates (atspi::TCoordinates).
    TRect Extents(const TAccessibleNode& node, std::uint32_t coordinates) const;
    // Runs a node's action from the loop, after the reply has gone.
    void RunActionSoon(TAccessibleNode& node, int index);

private:
    void Emit(const TObject& object, const char* interface, const char* member, const char* detail,
              int detail1, const std::string& text);
    void EmitState(const TObject& object, const char* state, bool on);

    TApplication& FApplication;
    sd_bus* FBus;
    std::string FUniqueName;
    TBusReference FDesktop;
    std::vector<std::unique_ptr<TObject>> FObjects;
    std::vector<sd_bus_slot*> FSlots;
    std::vector<int> FPendingActions;
};
