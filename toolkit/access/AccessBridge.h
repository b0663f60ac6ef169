#pragma once

// The program on the desktop's accessibility bus, so that a screen reader finds its windows and
// reads and presses their controls. Start asks the session bus for the accessibility bus's
// address, connects to it, and once the bus has named the connection embeds the application in
// the registry's desktop; every step is a call sent and a reply handled later by the loop, so
// the program never waits for the bus. The bus library is loaded by Start, not at the program's
// start. Without the library, a session bus or an accessibility service, or when a bus goes
// away, the program goes on as it does without one, and one line on standard error says why; a
// bus that never answers costs nothing.

#include "toolkit/access/AccessibleNode.h"

#include <functional>
#include <memory>
#include <string>

class TApplication;
class TAtspiServer;
class TBusConnection;
class TKeyForwarder;
struct sd_bus_message;
struct sd_bus_slot;

class TAccessBridge {
public:
    // Serves root, the application's node, once started.
    TAccessBridge(TApplication& application, std::unique_ptr<TAccessibleNode> root);
    ~TAccessBridge();
    TAccessBridge(const TAccessBridge&) = delete;
    TAccessBridge& operator=(const TAccessBridge&) = delete;

    // Begins connecting; nothing when started already.
    void Start();

    enum class TStage { Idle, AskingAddress, Connecting, Embedding, Embedded, GivenUp };
    TStage Stage() const { return FStage; }
    TAccessibleNode& Root() const { return *FRoot; }

    // Where the one line goes that says why the program is not on the bus (standard error
    // unless a test puts another in).
    std::function<void(const std::string& line)> OnReport;
    // The bus library Start loads (tests name one that is not there).
    std::string Library;

private:
    void AddressReply(sd_bus_message* reply);
    void AddressKnown(const std::string& address);
    // Connects to the accessibility bus at address; why it cannot, or empty.
    std::string ConnectTo(const std::string& address);
    // Waits (in the loop) for the bus to name the connection.
    void Connecting();
    void Connected();
    void EmbedReply(sd_bus_message* reply);
    void GiveUp(const std::string& why);
    // Asked before each wait: tells the bus what the last input changed.
    void Announce();

    TApplication& FApplication;
    std::unique_ptr<TAccessibleNode> FRoot;
    TStage FStage = TStage::Idle;
    std::unique_ptr<TBusConnection> FSession;
    std::unique_ptr<TBusConnection> FBus;
    std::unique_ptr<TAtspiServer> FServer;
    std::unique_ptr<TKeyForwarder> FKeys;
    sd_bus_slot* FPendingCall = nullptr;
    sd_bus_slot* FConnectedFilter = nullptr;
    // The connections given up are closed from the loop, not from inside their processing.
    int FCloseTimer = 0;
};
