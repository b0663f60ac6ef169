/*
 * Brings the program onto the accessibility bus in asynchronous steps, with FStage recording how
 * far it has come. Start connects to the address the display publishes or, failing that, asks the
 * session bus, whose answer arrives in AddressReply; both ways meet in ConnectTo. The bus's
 * Connected signal then leads to Connected, which creates the server and sends Embed, and
 * EmbedReply marks the bridge Embedded and starts key forwarding. Failed steps and a lost bus lead
 * to GiveUp, which closes everything from a timer, while a missing session bus ends the attempt
 * silently.
 */
#include "toolkit/access/AccessBridge.h"

#include "toolkit/access/AtspiCodes.h"
#include "toolkit/access/AtspiServer.h"
#include "toolkit/access/BusConnection.h"
#include "toolkit/access/KeyForwarding.h"
#include "toolkit/access/SdBusLibrary.h"
#include "toolkit/forms/Application.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// The reason a reply is an error, or empty for a proper reply.
std::string ErrorOf(sd_bus_message* reply) {
    // A null name matches a method error of whatever name.
    if (!SdBus().MessageIsMethodError(reply, nullptr)) {
        return {};
    }
    const sd_bus_error* error = SdBus().MessageGetError(reply);
    if (error == nullptr) {
        return "an error without a name";
    }
    // An sd_bus_error may carry no message, and a std::string cannot be built from null, so the
    // name stands in.
    return std::string(error->message != nullptr ? error->message : error->name);
}

// Turns a member function into a plain sd-bus callback. The member is fixed at compile time and
// the object comes from userdata, so the call must be made with the bridge itself as userdata.
template <void (TAccessBridge::*Step)(sd_bus_message*)>
int Handle(sd_bus_message* message, void* userdata, sd_bus_error* /*error*/) {
    (static_cast<TAccessBridge*>(userdata)->*Step)(message);
    // Handled: no other handler needs it.
    return 1;
}

} // namespace

TAccessBridge::TAccessBridge(TApplication& application, std::unique_ptr<TAccessibleNode> root)
    : OnReport([](const std::string& line) {
          std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, line.c_str());
      }),
      Library(SdBusLibraryName), FApplication(application), FRoot(std::move(root)) {}

// The timer goes first, since its callback captures this. The keys, the server and the slots
// follow while FBus and FSession still exist, because members are destroyed only after this body
// has run.
TAccessBridge::~TAccessBridge() {
    if (FCloseTimer != 0) {
        FApplication.CancelTimer(FCloseTimer);
    }
    FKeys.reset();
    FServer.reset();
    SdBus().SlotUnref(FPendingCall);
    SdBus().SlotUnref(FConnectedFilter);
}

void TAccessBridge::Start() {
    if (FStage != TStage::Idle) {
        return;
    }
    try {
        LoadSdBus(Library.c_str());
    } catch (const ESdBusUnavailable& error) {
        GiveUp(error.what());
        return;
    }
    // Where the display names the bus, no session bus is needed; a name left behind by a
    // launcher that has gone fails at once, and the session bus is asked instead.
    std::optional<std::string> published;
    try {
        published = FApplication.Display().AccessibilityBusAddress();
    } catch (const EDisplayError&) {
        // The display's own trouble is the loop's to report.
    }
    // An empty string means connected. The text of a failure is dropped here, as the session bus
    // may still give a working address.
    if (published && ConnectTo(*published).empty()) {
        return;
    }
    try {
        FSession = TBusConnection::OpenSession(FApplication);
    } catch (const EBusError&) {
        // No session bus: no desktop session that a screen reader could be part of, so there
        // is nothing to say.
        FStage = TStage::GivenUp;
        // Set directly, as GiveUp would report a line; no connection has been opened that needs
        // closing.
        return;
    }
    FSession->OnLost = [this](const std::string& reason) {
        GiveUp("the session bus went away: " + reason);
    };
    FStage = TStage::AskingAddress;
    const int r = SdBus().CallMethodAsync(
        FSession->Get(), &FPendingCall, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
        "GetAddress",
        [](sd_bus_message* reply, void* userdata, sd_bus_error*) {
            static_cast<TAccessBridge*>(userdata)->AddressReply(reply);
            return 1;
        },
        this, "");
    if (r < 0) {
        GiveUp("cannot ask the session bus for the accessibility bus: " + BusErrorText(r));
    }
}

void TAccessBridge::AddressReply(sd_bus_message* reply) {
    // The call is over. SlotUnref returns null, which leaves FPendingCall free to hold the slot of
    // the Embed call later.
    FPendingCall = SdBus().SlotUnref(FPendingCall);
    if (const std::string error = ErrorOf(reply); !error.empty()) {
        GiveUp("no accessibility bus: " + error);
        return;
    }
    const char* address = nullptr;
    if (const int r = SdBus().MessageRead(reply, "s", &address); r < 0 || address == nullptr) {
        GiveUp("the session bus gave no accessibility bus address");
        return;
    }
    AddressKnown(address);
}

void TAccessBridge::AddressKnown(const std::string& address) {
    // The session bus has done its part; a loss of it from now on changes nothing.
    FSession->OnLost = nullptr;
    if (const std::string error = ConnectTo(address); !error.empty()) {
        GiveUp(error);
    }
}

std::string TAccessBridge::ConnectTo(const std::string& address) {
    try {
        FBus = TBusConnection::OpenAddress(FApplication, address);
    } catch (const EBusError& error) {
        return error.what();
    }
    // Connecting reports its own failure through GiveUp, so the empty result below says only that
    // the connection was opened; Start then does not try the session bus as well.
    Connecting();
    return {};
}

void TAccessBridge::Connecting() {
    FBus->OnLost = [this](const std::string& reason) {
        GiveUp("the accessibility bus went away: " + reason);
    };
    FBus->BeforeWait = [this] { Announce(); };
    FStage = TStage::Connecting;
    const int r = SdBus().AddFilter(
        FBus->Get(), &FConnectedFilter,
        [](sd_bus_message* message, void* userdata, sd_bus_error*) {
            if (SdBus().MessageIsSignal(message, "org.freedesktop.DBus.Local", "Connected")) {
                static_cast<TAccessBridge*>(userdata)->Connected();
            }
            // Zero passes the message on, so the filter only watches and other handlers still get
            // it.
            return 0;
        },
        this);
    if (r < 0) {
        GiveUp("cannot watch the accessibility bus: " + BusErrorText(r));
    }
}

void TAccessBridge::Connected() {
    // Ignores a repeated signal, and one that arrives after GiveUp but before its timer has closed
    // the bus.
    if (FStage != TStage::Connecting) {
        return;
    }
    try {
        FServer = std::make_unique<TAtspiServer>(FApplication, FBus->Get(), *FRoot);
    } catch (const std::exception& error) {
        GiveUp(error.what());
        return;
    }
    FStage = TStage::Embedding;
    const int r =
        SdBus().CallMethodAsync(FBus->Get(), &FPendingCall, atspi::Registry, atspi::RootPath,
                                atspi::SocketInterface, "Embed", Handle<&TAccessBridge::EmbedReply>,
                                this, "(so)", FServer->UniqueName().c_str(), atspi::RootPath);
    if (r < 0) {
        GiveUp("cannot register with the accessibility registry: " + BusErrorText(r));
    }
}

void TAccessBridge::EmbedReply(sd_bus_message* reply) {
    FPendingCall = SdBus().SlotUnref(FPendingCall);
    if (const std::string error = ErrorOf(reply); !error.empty()) {
        GiveUp("the accessibility registry refused the program: " + error);
        return;
    }
    const char* name = nullptr;
    const char* path = nullptr;
    if (SdBus().MessageRead(reply, "(so)", &name, &path) < 0) {
        GiveUp("the accessibility registry's answer cannot be read");
        return;
    }
    FServer->SetDesktop({name, path});
    FStage = TStage::Embedded;
    FKeys = std::make_unique<TKeyForwarder>(FApplication, FBus->Get());
    // A reader learns where the focus is from the start.
    FServer->AnnounceChanges(true);
}

void TAccessBridge::Announce() {
    // FServer exists throughout this stage; BeforeWait is already set while connecting, when there
    // is no server yet.
    if (FStage == TStage::Embedded) {
        FServer->AnnounceChanges();
    }
}

void TAccessBridge::GiveUp(const std::string& why) {
    // The first reason wins: a second failure before the timer fires neither reports another line
    // nor sets another timer. The stage stays GivenUp, so Start does not try again.
    if (FStage == TStage::GivenUp) {
        return;
    }
    FStage = TStage::GivenUp;
    if (OnReport) {
        OnReport("not on the accessibility bus: " + why);
    }
    // Perhaps from inside a connection's own processing: it is closed from the loop.
    FCloseTimer = FApplication.SetTimer(TDeadline{}, [this] {
        // Zero tells the destructor that there is no timer left to cancel.
        FCloseTimer = 0;
        FKeys.reset();
        FServer.reset();
        FPendingCall = SdBus().SlotUnref(FPendingCall);
        FConnectedFilter = SdBus().SlotUnref(FConnectedFilter);
        FBus.reset();
        FSession.reset();
    });
}
