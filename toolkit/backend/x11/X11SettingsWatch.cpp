/*
 * Merges two sources, the X resources and the settings manager's property, into one set of desktop
 * settings and keeps it current. The constructor starts listening, reads both and composes; after
 * that Observe takes the events and rereads only the source concerned, and Compose merges it with
 * what is kept of the other. FollowManager decides which window is listened to, and
 * ReadManagerSettings fills in either its settings or the problem with them, never both.
 */
#include "toolkit/backend/x11/X11SettingsWatch.h"

#include "toolkit/backend/Display.h"
#include "toolkit/backend/x11/X11Connection.h"
#include "toolkit/backend/x11/X11DesktopSettings.h"
#include "toolkit/backend/x11/X11Reply.h"
#include "toolkit/backend/x11/X11ReplyData.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

namespace {

// The server sets this bit on events that a client sent with SendEvent, as a manager's
// announcement is: a client message, 33, then arrives as 161.
constexpr std::uint8_t SentEventFlag = 0x80;

// Listens to both roots before anything is read from them, so that no change falls between the
// reading and the listening; returns the first screen's root, which holds RESOURCE_MANAGER.
// The display's own screen's root also hears the MANAGER messages, which go to the root as
// structure events.
xcb_window_t ListenToRoots(TX11Connection& connection) {
    xcb_connection_t* c = connection.Get();
    const xcb_window_t first = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_window_t own = connection.Screen()->root;
    const std::uint32_t rootMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // A new mask replaces the one this client had on the window, so when both roots are the same
    // window, one request must carry both masks.
    const std::uint32_t ownMask =
        std::uint32_t(XCB_EVENT_MASK_STRUCTURE_NOTIFY) | (own == first ? rootMask : 0U);
    if (own != first) {
        xcb_change_window_attributes(c, first, XCB_CW_EVENT_MASK, &rootMask);
    }
    xcb_change_window_attributes(c, own, XCB_CW_EVENT_MASK, &ownMask);
    return first;
}

std::string Hex(std::uint32_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", id);
    return text;
}

} // namespace

// Members are initialised in the order of their declaration, and this rests on it: FResourceRoot
// starts the listening and FFirstOwner sends its question before FResources waits for a reply.
TX11SettingsWatch::TX11SettingsWatch(TX11Connection& connection, std::string instance,
                                     std::string className)
    : FConnection(connection), FResourceRoot(ListenToRoots(connection)),
      FScreenRoot(connection.Screen()->root), FSelection(connection.XSettingsSelection()),
      FSettingsProperty(connection.XSettingsProperty()),
      FManagerMessage(connection.ManagerMessage()),
      FFirstOwner(xcb_get_selection_owner(connection.Get(), FSelection)), FResources(connection),
      FInstance(std::move(instance)), FClass(std::move(className)) {
    FollowManager(FFirstOwner);
    Compose();
}

void TX11SettingsWatch::Rename(std::string instance, std::string className) {
    if (instance == FInstance && className == FClass) {
        return;
    }
    FInstance = std::move(instance);
    FClass = std::move(className);
    // The sources have not changed, so what was read is only looked up again under the new names.
    Compose();
}

TX11SettingsWatch::TOutcome TX11SettingsWatch::Observe(const xcb_generic_event_t& event) {
    switch (event.response_type & ~SentEventFlag) {
    case XCB_PROPERTY_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (e.window == FResourceRoot && e.atom == XCB_ATOM_RESOURCE_MANAGER) {
            FResources.ReadAgain(FConnection);
        } else if (FManager != XCB_WINDOW_NONE && e.window == FManager &&
                   e.atom == FSettingsProperty) {
            ReadManagerSettings();
        } else {
            return NotOfSettings;
        }
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
        if (FManager == XCB_WINDOW_NONE || e.window != FManager) {
            return NotOfSettings;
        }
        // The manager has gone; a successor, if one comes, announces itself.
        FollowManager();
        break;
    }
    case XCB_CLIENT_MESSAGE: {
        const auto& e = reinterpret_cast<const xcb_client_message_event_t&>(event);
        // The format is checked before data32 is read, and its second word names the selection, so
        // announcements of managers for other selections are passed over. The owner is then asked
        // of the server, not taken from the message.
        if (e.window != FScreenRoot || e.type != FManagerMessage || e.format != 32 ||
            e.data.data32[1] != FSelection) {
            return NotOfSettings;
        }
        FollowManager();
        break;
    }
    default:
        return NotOfSettings;
    }
    return Compose() ? Changed : Unchanged;
}

void TX11SettingsWatch::FollowManager(std::optional<xcb_get_selection_owner_cookie_t> asked) {
    xcb_connection_t* c = FConnection.Get();
    TX11Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        c, asked ? *asked : xcb_get_selection_owner(c, FSelection), nullptr));
    if (!owner) {
        FConnection.Check();
        throw EDisplayError("the X display '" + FConnection.Name() +
                            "' did not say who owns its settings manager's selection");
    }
    // Without the second test, no owner and no manager would count as the same, and the property
    // of window 0 would be read.
    if (owner->owner == FManager && FManager != XCB_WINDOW_NONE) {
        // The manager announced itself again.
        ReadManagerSettings();
        return;
    }
    if (FManager != XCB_WINDOW_NONE) {
        // The old manager's window may be gone, and the server's error for it means nothing.
        const std::uint32_t none = 0;
        // The error of an unchecked request would turn up among the events; checked and discarded,
        // it is dropped by XCB.
        xcb_discard_reply(
            c,
            xcb_change_window_attributes_checked(c, FManager, XCB_CW_EVENT_MASK, &none).sequence);
    }
    // Cleared before the new owner is looked at, so that both early returns below leave the state
    // of no manager running.
    FManager = XCB_WINDOW_NONE;
    FManagerSettings.reset();
    FManagerProblem.reset();
    if (owner->owner == XCB_WINDOW_NONE) {
        return;
    }
    // Listening first, then reading, so that no change falls between: the server handles the
    // two in the order sent, so both go out before the one wait for their answers. A window
    // destroyed before it can be listened to is a manager that has gone already.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    const xcb_void_cookie_t listen =
        xcb_change_window_attributes_checked(c, owner->owner, XCB_CW_EVENT_MASK, &mask);
    const xcb_get_property_cookie_t settings = AskManagerSettings(c, owner->owner);
    TX11Reply<xcb_generic_error_t> error(xcb_request_check(c, listen));
    if (error) {
        // The second request's answer is still to come and nobody will fetch it, so XCB is told to
        // drop it.
        xcb_discard_reply(c, settings.sequence);
        return;
    }
    FManager = owner->owner;
    ReadManagerSettings(settings);
}

xcb_get_property_cookie_t TX11SettingsWatch::AskManagerSettings(xcb_connection_t* c,
                                                                xcb_window_t manager) const {
    // The length counts units of four bytes, 1048576 / 4 = 262144, so one request covers the
    // largest value accepted and bytes_after is nonzero just for a larger one.
    return xcb_get_property(c, 0, manager, FSettingsProperty, XCB_GET_PROPERTY_TYPE_ANY, 0,
                            std::uint32_t(MaxXSettingsBytes / 4));
}

void TX11SettingsWatch::ReadManagerSettings(std::optional<xcb_get_property_cookie_t> asked) {
    FManagerSettings.reset();
    FManagerProblem.reset();
    xcb_connection_t* c = FConnection.Get();
    const xcb_get_property_cookie_t cookie = asked ? *asked : AskManagerSettings(c, FManager);
    // Fetched so that a refused request can be told from a lost connection: both give no reply,
    // but only the first gives an error.
    xcb_generic_error_t* rawError = nullptr;
    TX11Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, &rawError));
    TX11Reply<xcb_generic_error_t> error(rawError);
    if (error) {
        // The window has just gone; its DestroyNotify follows.
        return;
    }
    if (!reply) {
        FConnection.Check();
        throw EDisplayError("the X display '" + FConnection.Name() +
                            "' did not answer the request for its settings manager's settings");
    }
    const auto value = PropertyValueBytes(*reply);
    if (!value) {
        throw EDisplayError("the X display '" + FConnection.Name() +
                            "' sent the settings manager's settings in a reply shorter than it "
                            "says; the server is at fault");
    }
    const std::string where = "the settings of the desktop's settings manager (XSETTINGS, window " +
                              Hex(FManager) + ") are left out: ";
    if (reply->type == XCB_ATOM_NONE) {
        // A manager that has not published anything yet sets nothing.
        FManagerSettings.emplace();
    } else if (reply->type != FSettingsProperty || reply->format != 8) {
        FManagerProblem = where + "the property is not of the type _XSETTINGS_SETTINGS in bytes";
    } else if (reply->bytes_after != 0) {
        FManagerProblem =
            where + "they are larger than " + std::to_string(MaxXSettingsBytes >> 20) + " MB";
    } else {
        try {
            // When the parser throws, the assignment has not happened, so FManagerSettings stays
            // empty beside the problem.
            FManagerSettings = ParseXSettings(*value);
        } catch (const EXSettingsFormat& e) {
            FManagerProblem = where + e.what();
        }
    }
}

bool TX11SettingsWatch::Compose() {
    // An absent manager goes in as a null pointer, while one that has published nothing goes in as
    // an empty TXSettings.
    TX11SettingsReading reading = ReadDesktopSettings(
        FResources.Database(), FInstance, FClass, FManagerSettings ? &*FManagerSettings : nullptr);
    if (FManagerProblem) {
        reading.Problems.push_back(*FManagerProblem);
    }
    for (const std::string& problem : reading.Problems) {
        // Compared with the previous reading only: readings with problems A, then A and B, then B,
        // then A print A, B, nothing and A again.
        if (std::find(FProblems.begin(), FProblems.end(), problem) == FProblems.end()) {
            std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, problem.c_str());
        }
    }
    FProblems = std::move(reading.Problems);
    const bool changed = reading.Settings != FSettings;
    FSettings = std::move(reading.Settings);
    return changed;
}
