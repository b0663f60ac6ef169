#pragma once

// The desktop's settings as an X display has them now (X11DesktopSettings.h), read again from
// whichever source changes: the resources when RESOURCE_MANAGER on the first screen's root
// changes; XSETTINGS when its manager changes _XSETTINGS_SETTINGS on the window that owns the
// selection _XSETTINGS_S<screen>, when that window is destroyed, and when a manager announces
// itself with a MANAGER message on the root. The server tells of each with an event, so the
// watch costs nothing while nothing changes.
//
// A manager's settings that cannot be read (bytes that are no XSETTINGS value, of another
// type, or larger than MaxXSettingsBytes) are left out whole, as when no manager runs, with one
// line on standard error; so is any value of the wrong type or range. Each problem is told when
// it first turns up, and not again while it stays.

#include "toolkit/backend/DesktopSettings.h"
#include "toolkit/backend/x11/X11Resources.h"
#include "toolkit/backend/x11/X11XSettings.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>
#include <xcb/xcb.h>

class TX11Connection;

// Managers publish a few kilobytes; a value a thousand times as large is no manager's.
inline constexpr std::size_t MaxXSettingsBytes = std::size_t(1) << 20;

class TX11SettingsWatch {
public:
    // Starts listening, then reads both sources. Raises EDisplayError for a server that does
    // not answer or contradicts itself.
    TX11SettingsWatch(TX11Connection& connection, std::string instance, std::string className);
    TX11SettingsWatch(const TX11SettingsWatch&) = delete;
    TX11SettingsWatch& operator=(const TX11SettingsWatch&) = delete;

    const TDesktopSettings& Settings() const { return FSettings; }
    // The resources as last read.
    const TX11ResourceDatabase& Resources() const { return FResources.Database(); }

    // The application has new names (its first window gives them): its own resources are
    // looked up under them from now on.
    void Rename(std::string instance, std::string className);

    enum TOutcome {
        // The event is of no source.
        NotOfSettings,
        // A source changed, but the settings are as they were.
        Unchanged,
        Changed,
    };
    // Reads again the source the event tells of, if any.
    TOutcome Observe(const xcb_generic_event_t& event);

private:
    // Finds the manager, if any, listens to it and reads its settings; with the answer to a
    // question for the selection's owner already sent, or asking anew.
    void FollowManager(std::optional<xcb_get_selection_owner_cookie_t> asked = std::nullopt);
    xcb_get_property_cookie_t AskManagerSettings(xcb_connection_t* c, xcb_window_t manager) const;
    // Reads the manager's settings, asking for them unless they were asked for already.
    void ReadManagerSettings(std::optional<xcb_get_property_cookie_t> asked = std::nullopt);
    // Composes the settings from what was read; true when they differ from before.
    bool Compose();

    TX11Connection& FConnection;
    // RESOURCE_MANAGER is always on the first screen; the manager's selection is the
    // display's screen's.
    xcb_window_t FResourceRoot;
    xcb_window_t FScreenRoot;
    xcb_atom_t FSelection;
    xcb_atom_t FSettingsProperty;
    xcb_atom_t FManagerMessage;
    // Asked for before the resources are read, so that both answers come back together.
    xcb_get_selection_owner_cookie_t FFirstOwner;
    xcb_window_t FManager = XCB_WINDOW_NONE;
    TX11Resources FResources;
    // Nothing while no manager runs, or its settings cannot be read (FManagerProblem says why).
    std::optional<TXSettings> FManagerSettings;
    std::optional<std::string> FManagerProblem;
    std::string FInstance;
    std::string FClass;
    TDesktopSettings FSettings;
    std::vector<std::string> FProblems;
};
