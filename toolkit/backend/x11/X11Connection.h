#pragma once

// The connection to the X server and what every window of it shares: the screen, the visual
// the windows are made with, the atoms, and the limits of image requests.

#include "toolkit/backend/x11/X11PixelFormat.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

class TX11Connection {
public:
    // Connects to $DISPLAY; raises EDisplayError when that fails.
    TX11Connection();
    ~TX11Connection();
    TX11Connection(const TX11Connection&) = delete;
    TX11Connection& operator=(const TX11Connection&) = delete;

    xcb_connection_t* Get() const { return FConnection; }
    xcb_screen_t* Screen() const { return FScreen; }
    // The number of that screen on the server, as the display's name gives it.
    int ScreenNumber() const { return FScreenNumber; }
    xcb_ewmh_connection_t& Ewmh() { return FEwmh; }
    xcb_atom_t WmDeleteWindow() const { return FWmDeleteWindow; }
    xcb_atom_t MotifWmHints() const { return FMotifWmHints; }
    // Startup notification: the window's property and the two kinds of its messages.
    xcb_atom_t StartupId() const { return FStartupId; }
    xcb_atom_t StartupInfoBegin() const { return FStartupInfoBegin; }
    xcb_atom_t StartupInfo() const { return FStartupInfo; }
    // The settings manager: the selection of this screen's manager, the property of its
    // settings and the message a new manager announces itself with.
    xcb_atom_t XSettingsSelection() const { return FXSettingsSelection; }
    xcb_atom_t XSettingsProperty() const { return FXSettingsProperty; }
    xcb_atom_t ManagerMessage() const { return FManagerMessage; }

    // The work area's properties, asked for with the start-up's questions so that the first
    // window's placement waits for no answer of its own; the first reading takes them.
    struct TWorkAreaCookies {
        xcb_get_property_cookie_t CurrentDesktop;
        xcb_get_property_cookie_t Areas;
    };
    std::optional<TWorkAreaCookies> TakeStartWorkArea() {
        return std::exchange(FStartWorkArea, {});
    }
    // A text property of the first screen's root (where such properties are kept whatever
    // screen the display names), asked for with at most maxBytes of its value.
    xcb_get_property_cookie_t AskRootText(xcb_atom_t property, std::size_t maxBytes) const;
    // The accessibility bus's address (AT_SPI_BUS), which its launcher puts on the root: the
    // atom where the server knows it, and the property asked for with the start-up's questions
    // (the first reading takes it), so that reading it later waits for no answer of its own.
    static constexpr std::size_t LongestBusAddress = 4096;
    xcb_atom_t AccessibilityBus() const { return FAccessibilityBus; }
    std::optional<xcb_get_property_cookie_t> TakeStartAccessibilityBus() {
        return std::exchange(FStartAccessibilityBus, {});
    }
    // The keyboard's and the modifiers' mappings: asked for now, and as asked with the
    // start-up's questions, taken by whoever reads keys first.
    struct TKeyboardCookies {
        xcb_get_keyboard_mapping_cookie_t Keyboard;
        xcb_get_modifier_mapping_cookie_t Modifiers;
    };
    TKeyboardCookies AskKeyboard();
    std::optional<TKeyboardCookies> TakeStartKeyboard() {
        return std::exchange(FStartKeyboard, {});
    }

    // The TrueColor visual all windows use, with its depth and colormap.
    xcb_visualid_t Visual() const { return FVisual; }
    std::uint8_t Depth() const { return FDepth; }
    xcb_colormap_t Colormap() const { return FColormap; }
    const TX11PixelFormat& PixelFormat() const { return FPixelFormat; }

    // The largest request the server takes, in bytes. Asked for at start-up and taken when first
    // needed, by when the answer is there.
    std::size_t MaxRequestBytes() const;
    // Whether images may go through shared memory: the server has MIT-SHM and runs on this
    // machine (a segment id means nothing to a server elsewhere).
    bool ShmUsable() const { return FShmUsable; }
    void DisableShm() { FShmUsable = false; }
    // Whether the server takes a segment as a file descriptor (MIT-SHM 1.2), which names our
    // own memory wherever the server runs; an id may name another program's segment there.
    bool ShmTakesDescriptors() const { return FShmTakesDescriptors; }

    // The display as $DISPLAY names it, for messages.
    const std::string& Name() const { return FName; }

    // Raises EDisplayError when the connection has broken, or when the program has given the
    // display up.
    void Check() const;
    // Gives the display up for a reason as grave as a broken connection: from now on Check,
    // and with it every flush and every wait for events, raises EDisplayError(reason).
    void GiveUp(std::string reason) { FGivenUp = std::move(reason); }
    // Sends what is buffered, then checks the connection.
    void Flush();
    // Waits until the server has handled every request sent so far.
    void Sync();
    // The same without raising: on a broken connection it returns at once. For destructors.
    void RoundTrip() noexcept;
    [[noreturn]] void RaiseRequestError(const xcb_generic_error_t& error) const;

private:
    void ChooseVisual();
    void InternAtoms();
    void ProbeShm();

    std::string FName;
    std::string FGivenUp;
    xcb_connection_t* FConnection = nullptr;
    xcb_screen_t* FScreen = nullptr;
    int FScreenNumber = 0;
    xcb_ewmh_connection_t FEwmh{};
    bool FEwmhReady = false;
    xcb_atom_t FWmDeleteWindow = XCB_ATOM_NONE;
    xcb_atom_t FMotifWmHints = XCB_ATOM_NONE;
    xcb_atom_t FStartupId = XCB_ATOM_NONE;
    xcb_atom_t FStartupInfoBegin = XCB_ATOM_NONE;
    xcb_atom_t FStartupInfo = XCB_ATOM_NONE;
    xcb_atom_t FXSettingsSelection = XCB_ATOM_NONE;
    xcb_atom_t FXSettingsProperty = XCB_ATOM_NONE;
    xcb_atom_t FManagerMessage = XCB_ATOM_NONE;
    std::optional<TWorkAreaCookies> FStartWorkArea;
    xcb_atom_t FAccessibilityBus = XCB_ATOM_NONE;
    std::optional<xcb_get_property_cookie_t> FStartAccessibilityBus;
    std::optional<TKeyboardCookies> FStartKeyboard;
    xcb_visualid_t FVisual = 0;
    std::uint8_t FDepth = 0;
    xcb_colormap_t FColormap = 0;
    bool FOwnColormap = false;
    TX11PixelFormat FPixelFormat{0xFF0000U, 0xFF00U, 0xFFU, 24, false};
    mutable std::size_t FMaxRequestBytes = 0;
    bool FShmUsable = false;
    bool FShmTakesDescriptors = false;
};
