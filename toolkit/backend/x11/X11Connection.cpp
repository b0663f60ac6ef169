/*
 * Opens the connection to the X server and settles what its windows share: the screen, a visual
 * with its colormap, the atoms and whether images may go through shared memory. The constructor
 * runs these steps in a fixed order, since the later ones use the screen and atoms found by the
 * earlier ones. Answers that are not needed at once stay behind as cookies, which a later reader
 * takes or the destructor discards. After that, Flush and Sync pass through Check, which turns a
 * broken or given-up connection into an EDisplayError, while RoundTrip only waits.
 */
#include "toolkit/backend/x11/X11Connection.h"

#include "toolkit/backend/Display.h"
#include "toolkit/backend/x11/X11FrameProperties.h"
#include "toolkit/backend/x11/X11Reply.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <xcb/bigreq.h>
#include <xcb/shm.h>

namespace {

// Turns the code of xcb_connection_has_error into the middle part of a message: callers put the
// display's name before it, so the texts start in lower case and have no full stop. A code without
// a case of its own is shown as its number.
std::string ConnectionErrorText(int error) {
    switch (error) {
    case XCB_CONN_ERROR:
        return "the server could not be reached, refused the connection or broke it";
    case XCB_CONN_CLOSED_EXT_NOTSUPPORTED:
        return "the server lacks an extension the program needs";
    case XCB_CONN_CLOSED_MEM_INSUFFICIENT:
        return "out of memory";
    case XCB_CONN_CLOSED_REQ_LEN_EXCEED:
        return "a request was longer than the server takes";
    case XCB_CONN_CLOSED_PARSE_ERR:
        return "the display name cannot be parsed";
    case XCB_CONN_CLOSED_INVALID_SCREEN:
        return "the server has no screen of that number";
    default:
        return "error " + std::to_string(error);
    }
}

} // namespace

TX11Connection::TX11Connection() {
    const char* name = std::getenv("DISPLAY");
    // Kept for messages and for the test below; xcb_connect gets a null name and reads DISPLAY
    // itself. An unset and an empty variable are treated alike.
    FName = name != nullptr ? name : "";
    if (FName.empty()) {
        throw EDisplayError("cannot open the X display: DISPLAY is not set; run the program in a "
                            "graphical session or set DISPLAY (for example DISPLAY=:0)");
    }
    int screenNumber = 0;
    FConnection = xcb_connect(nullptr, &screenNumber);
    // xcb_connect reports failure through an object in an error state, not through null, and that
    // object has to be given to xcb_disconnect too.
    if (const int error = xcb_connection_has_error(FConnection)) {
        xcb_disconnect(FConnection);
        throw EDisplayError("cannot open the X display '" + FName +
                            "': " + ConnectionErrorText(error) +
                            "; check that the X server runs and that DISPLAY names it");
    }
    // The destructor does not run for an object whose constructor throws, so from here on the
    // handler below has to close the connection.
    try {
        const xcb_setup_t* setup = xcb_get_setup(FConnection);
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
        // The roots can be reached only one after the other: for DISPLAY=:0.1 the number is 1 and
        // the loop takes one step. It stops early where the list ends, which the test of rem then
        // reports.
        for (int i = 0; i < screenNumber && it.rem > 0; ++i) {
            xcb_screen_next(&it);
        }
        if (it.rem == 0) {
            throw EDisplayError("the X display '" + FName + "' has no screen " +
                                std::to_string(screenNumber));
        }
        // This points into the setup data that the connection owns, so it is valid only until
        // xcb_disconnect.
        FScreen = it.data;
        FScreenNumber = screenNumber;
        // Every question of the start that needs no earlier answer goes out before the first
        // answer is waited for: on a remote display each wait costs a trip over the network.
        // The extensions' queries come back with the atoms; only then can BIG-REQUESTS be
        // enabled and the work area be asked for, whose answers the next wait brings along.
        xcb_prefetch_extension_data(FConnection, &xcb_shm_id);
        xcb_prefetch_extension_data(FConnection, &xcb_big_requests_id);
        FStartKeyboard = AskKeyboard();
        ChooseVisual();
        // The first wait for answers. It has to follow the setting of FScreenNumber, which is part
        // of an atom's name, and come before the work area and the bus address are asked for,
        // which need atoms.
        InternAtoms();
        xcb_prefetch_maximum_request_length(FConnection);
        FStartWorkArea = AskWorkArea(*this);
        // No atom means that no window of the server can have the property, so there is nothing to
        // ask and the cookie stays empty.
        if (FAccessibilityBus != XCB_ATOM_NONE) {
            FStartAccessibilityBus = AskRootText(FAccessibilityBus, LongestBusAddress);
        }
        ProbeShm();
        // ProbeShm takes a missing answer simply as no shared memory, so a connection that broke
        // during the last steps is noticed only here.
        Check();
    } catch (...) {
        // The EWMH data is wiped only if its replies came in; the exception may have been thrown
        // before that.
        if (FEwmhReady) {
            xcb_ewmh_connection_wipe(&FEwmh);
        }
        xcb_disconnect(FConnection);
        throw;
    }
}

TX11Connection::~TX11Connection() {
    // A cookie still here was taken by nobody, as taking it leaves the optional empty; so no reply
    // is both read and discarded.
    if (FStartAccessibilityBus) {
        xcb_discard_reply(FConnection, FStartAccessibilityBus->sequence);
    }
    if (FStartWorkArea) {
        xcb_discard_reply(FConnection, FStartWorkArea->CurrentDesktop.sequence);
        xcb_discard_reply(FConnection, FStartWorkArea->Areas.sequence);
    }
    if (FStartKeyboard) {
        xcb_discard_reply(FConnection, FStartKeyboard->Keyboard.sequence);
        xcb_discard_reply(FConnection, FStartKeyboard->Modifiers.sequence);
    }
    // The screen's default colormap belongs to the server and is not freed.
    if (FOwnColormap) {
        xcb_free_colormap(FConnection, FColormap);
    }
    // No test of FEwmhReady is needed: InternAtoms throws without it, and then there is no
    // finished object to destroy.
    xcb_ewmh_connection_wipe(&FEwmh);
    xcb_disconnect(FConnection);
}

// Picks the visual in up to three passes and derives the pixel format and colormap from it.
// FScreen must be set before. A depth counts only if the server stores its pixmaps with 32 bits
// per pixel.
void TX11Connection::ChooseVisual() {
    const xcb_setup_t* setup = xcb_get_setup(FConnection);
    const bool msbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    auto bitsPerPixel = [setup](std::uint8_t depth) {
        xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(setup);
        for (; f.rem > 0; xcb_format_next(&f)) {
            if (f.data->depth == depth) {
                return int(f.data->bits_per_pixel);
            }
        }
        // A depth the server lists no format for gives 0, which fails the comparison with 32 and
        // so rules the depth out.
        return 0;
    };
    // The root visual first: it needs no colormap of its own. Otherwise any TrueColor visual
    // of depth 24, then 32. Images are always written with 32 bits per pixel.
    const xcb_visualtype_t* chosen = nullptr;
    // Pass 0 takes only the root visual, at depth 24 or 32; pass 1 takes the first TrueColor
    // visual of depth 24, and pass 2 the first of depth 32. The wanted depth has no effect in pass
    // 0.
    for (int pass = 0; pass < 3 && chosen == nullptr; ++pass) {
        const std::uint8_t wantedDepth = pass == 2 ? 32 : 24;
        for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(FScreen);
             d.rem > 0 && chosen == nullptr; xcb_depth_next(&d)) {
            const std::uint8_t depth = d.data->depth;
            if ((depth != 24 && depth != 32) || bitsPerPixel(depth) != 32 ||
                (pass > 0 && depth != wantedDepth)) {
                continue;
            }
            for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem > 0;
                 xcb_visualtype_next(&v)) {
                const bool isRoot = v.data->visual_id == FScreen->root_visual;
                if (v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && (pass > 0 || isRoot)) {
                    chosen = v.data;
                    FDepth = depth;
                    break;
                }
            }
        }
    }
    if (chosen == nullptr) {
        throw EDisplayError("the X display '" + FName +
                            "' offers no TrueColor visual of depth 24 or 32 with 32 bits per "
                            "pixel; the program draws only on such a visual");
    }
    FVisual = chosen->visual_id;
    FPixelFormat =
        TX11PixelFormat(chosen->red_mask, chosen->green_mask, chosen->blue_mask, FDepth, msbFirst);
    if (FVisual == FScreen->root_visual) {
        FColormap = FScreen->default_colormap;
    } else {
        // A window whose visual differs from its parent's needs a colormap made for that visual,
        // or the server refuses it with a Match error. TrueColor has fixed colour cells, so none
        // may be allocated here.
        FColormap = xcb_generate_id(FConnection);
        xcb_create_colormap(FConnection, XCB_COLORMAP_ALLOC_NONE, FColormap, FScreen->root,
                            FVisual);
        FOwnColormap = true;
    }
}

// Sends every atom request before reading the first reply, so that all the names together cost
// about one wait. A request added here should keep to that: its cookie above, its reply below.
void TX11Connection::InternAtoms() {
    xcb_intern_atom_cookie_t* ewmhCookies = xcb_ewmh_init_atoms(FConnection, &FEwmh);
    auto intern = [this](const std::string& atomName) {
        return xcb_intern_atom(FConnection, 0, std::uint16_t(atomName.size()), atomName.c_str());
    };
    const xcb_intern_atom_cookie_t deleteCookie = intern("WM_DELETE_WINDOW");
    const xcb_intern_atom_cookie_t motifCookie = intern("_MOTIF_WM_HINTS");
    const xcb_intern_atom_cookie_t startupIdCookie = intern("_NET_STARTUP_ID");
    const xcb_intern_atom_cookie_t startupBeginCookie = intern("_NET_STARTUP_INFO_BEGIN");
    const xcb_intern_atom_cookie_t startupInfoCookie = intern("_NET_STARTUP_INFO");
    // The selection's name ends in the screen's number, for example _XSETTINGS_S0 for screen 0.
    const xcb_intern_atom_cookie_t selectionCookie =
        intern("_XSETTINGS_S" + std::to_string(FScreenNumber));
    const xcb_intern_atom_cookie_t settingsCookie = intern("_XSETTINGS_SETTINGS");
    const xcb_intern_atom_cookie_t managerCookie = intern("MANAGER");
    // Only where it exists: a server without an accessibility bus has no such property either.
    const xcb_intern_atom_cookie_t busCookie =
        xcb_intern_atom(FConnection, 1, std::uint16_t(std::strlen("AT_SPI_BUS")), "AT_SPI_BUS");
    FEwmhReady = xcb_ewmh_init_atoms_replies(&FEwmh, ewmhCookies, nullptr) != 0;
    auto reply = [this](xcb_intern_atom_cookie_t cookie) {
        TX11Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(FConnection, cookie, nullptr));
        // A failed request and a broken connection both come out as XCB_ATOM_NONE, which is sorted
        // out once for all the atoms below.
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    };
    FWmDeleteWindow = reply(deleteCookie);
    FMotifWmHints = reply(motifCookie);
    FStartupId = reply(startupIdCookie);
    FStartupInfoBegin = reply(startupBeginCookie);
    FStartupInfo = reply(startupInfoCookie);
    FXSettingsSelection = reply(selectionCookie);
    FXSettingsProperty = reply(settingsCookie);
    FManagerMessage = reply(managerCookie);
    FAccessibilityBus = reply(busCookie);
    // FAccessibilityBus is left out on purpose: it was asked for only if it exists, so none is a
    // normal answer.
    const bool allInterned =
        FWmDeleteWindow != XCB_ATOM_NONE && FMotifWmHints != XCB_ATOM_NONE &&
        FStartupId != XCB_ATOM_NONE && FStartupInfoBegin != XCB_ATOM_NONE &&
        FStartupInfo != XCB_ATOM_NONE && FXSettingsSelection != XCB_ATOM_NONE &&
        FXSettingsProperty != XCB_ATOM_NONE && FManagerMessage != XCB_ATOM_NONE;
    if (!FEwmhReady || !allInterned) {
        // Check goes first so that a lost connection is reported with its own cause; the general
        // message is for a connection that still stands.
        Check();
        throw EDisplayError("the X display '" + FName + "' did not answer the atom requests");
    }
}

// Each early return leaves both flags false, so images then go without shared memory. The
// extension's data was prefetched by the constructor.
void TX11Connection::ProbeShm() {
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(FConnection, &xcb_shm_id);
    if (shm == nullptr || shm->present == 0) {
        return;
    }
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    // Zero means that the name could not be parsed. On success the host is allocated by the
    // library and has to be freed here, hence the copy into a string.
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0) {
        return;
    }
    const std::string hostName = host != nullptr ? host : "";
    std::free(host);
    // Only a display without a host, such as ":0", or with the host "unix" counts as local.
    // "localhost:10.0" does not, since such a name may be a forwarded connection to a server
    // elsewhere.
    if (!hostName.empty() && hostName != "unix") {
        return;
    }
    TX11Reply<xcb_shm_query_version_reply_t> version(
        xcb_shm_query_version_reply(FConnection, xcb_shm_query_version(FConnection), nullptr));
    FShmUsable = version != nullptr;
    // Descriptors came with version 1.2: 1.1 gives false, 1.2 and 2.0 give true.
    FShmTakesDescriptors =
        version != nullptr && (version->major_version > 1 ||
                               (version->major_version == 1 && version->minor_version >= 2));
}

// Only sends the request; the caller has to fetch the reply or discard it. A property of another
// type than STRING comes back without a value. The division rounds up, so 4096 bytes are asked for
// as 1024 units.
xcb_get_property_cookie_t TX11Connection::AskRootText(xcb_atom_t property,
                                                      std::size_t maxBytes) const {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root;
    // The length asked for is counted in units of 4 bytes; bytes_after tells what is left.
    return xcb_get_property(FConnection, 0, root, property, XCB_ATOM_STRING, 0,
                            std::uint32_t((maxBytes + 3) / 4));
}

TX11Connection::TKeyboardCookies TX11Connection::AskKeyboard() {
    const xcb_setup_t* setup = xcb_get_setup(FConnection);
    // Both ends are included: keycodes 8 to 255 make 248, which fits the request's one-byte count.
    const int keycodeCount = int(setup->max_keycode) - int(setup->min_keycode) + 1;
    return {xcb_get_keyboard_mapping(FConnection, setup->min_keycode, std::uint8_t(keycodeCount)),
            xcb_get_modifier_mapping(FConnection)};
}

std::size_t TX11Connection::MaxRequestBytes() const {
    // Zero stands for not yet known. The library counts in units of 4 bytes, so a length of 65535
    // gives 262140 bytes.
    if (FMaxRequestBytes == 0) {
        FMaxRequestBytes = std::size_t(xcb_get_maximum_request_length(FConnection)) * 4U;
    }
    return FMaxRequestBytes;
}

void TX11Connection::Check() const {
    // The program's own reason goes first, so it is the one reported even if the connection has
    // broken as well.
    if (!FGivenUp.empty()) {
        throw EDisplayError(FGivenUp);
    }
    if (const int error = xcb_connection_has_error(FConnection)) {
        throw EDisplayError("the connection to the X display '" + FName +
                            "' was lost: " + ConnectionErrorText(error) +
                            "; the program cannot go on without its display");
    }
}

void TX11Connection::Flush() {
    // The result of xcb_flush can be ignored, because a failed write puts the connection into the
    // error state that Check reads.
    xcb_flush(FConnection);
    Check();
}

void TX11Connection::Sync() {
    RoundTrip();
    Check();
}

// The server handles a client's requests in order, so the answer to this small question shows that
// all earlier ones are done. The focus itself is of no interest.
void TX11Connection::RoundTrip() noexcept {
    TX11Reply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
}

// The major code names the request or extension and the minor code the request within an
// extension, so both are printed, as in "12.0".
void TX11Connection::RaiseRequestError(const xcb_generic_error_t& error) const {
    throw EDisplayError("the X display '" + FName + "' refused a request of the program (error " +
                        std::to_string(error.error_code) + " on request " +
                        std::to_string(error.major_code) + "." + std::to_string(error.minor_code) +
                        ", resource " + std::to_string(error.resource_id) + ")");
}
