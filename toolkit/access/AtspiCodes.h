/*
 * Compile-time constants and switches that turn the toolkit's own enums into what goes over the
 * bus. StateWords walks a state set and asks StateBit for the place of each member, while RoleCode
 * and RoleName answer for the same role in two forms and have to be extended together. Nothing
 * here holds state; the server, the interface tables and the message helpers take their paths and
 * names from these constants.
 */
#pragma once

// The numbers the accessibility bus's protocol gives the toolkit's roles, states and relations,
// and the names of its paths and interfaces.

#include "toolkit/access/AccessibleNode.h"

#include <array>
#include <cstdint>

namespace atspi {

// Serves both as the start of the objects' paths and as the prefix the fallback tables are
// registered under. RootPath lies below it, so the same tables answer for the root; NullPath lies
// outside it.
inline constexpr const char* AccessiblePrefix = "/org/a11y/atspi/accessible";
inline constexpr const char* RootPath = "/org/a11y/atspi/accessible/root";
inline constexpr const char* NullPath = "/org/a11y/atspi/null";
inline constexpr const char* CachePath = "/org/a11y/atspi/cache";
inline constexpr const char* AccessibleInterface = "org.a11y.atspi.Accessible";
inline constexpr const char* ComponentInterface = "org.a11y.atspi.Component";
inline constexpr const char* ActionInterface = "org.a11y.atspi.Action";
inline constexpr const char* ApplicationInterface = "org.a11y.atspi.Application";
inline constexpr const char* CacheInterface = "org.a11y.atspi.Cache";
inline constexpr const char* ObjectEvents = "org.a11y.atspi.Event.Object";
inline constexpr const char* WindowEvents = "org.a11y.atspi.Event.Window";
inline constexpr const char* Registry = "org.a11y.atspi.Registry";
inline constexpr const char* SocketInterface = "org.a11y.atspi.Socket";

// The fixed 32-bit type lets these be compared with the number read from a call.
// TAtspiServer::Extents treats a number outside the three like Window.
enum TCoordinates : std::uint32_t { Screen = 0, Window = 1, Parent = 2 };
enum TRelation : std::uint32_t { LabelFor = 1, LabelledBy = 2 };
enum TLayer : std::uint32_t { WidgetLayer = 3, WindowLayer = 7 };

constexpr std::uint32_t RoleCode(TAccessibleRole role) {
    switch (role) {
    case TAccessibleRole::Application:
        return 75;
    case TAccessibleRole::Frame:
        return 23;
    case TAccessibleRole::Label:
        return 29;
    case TAccessibleRole::Panel:
        return 39;
    case TAccessibleRole::PushButton:
        return 43;
    }
    return 0;
}

constexpr const char* RoleName(TAccessibleRole role) {
    switch (role) {
    case TAccessibleRole::Application:
        return "application";
    case TAccessibleRole::Frame:
        return "frame";
    case TAccessibleRole::Label:
        return "label";
    case TAccessibleRole::Panel:
        return "panel";
    case TAccessibleRole::PushButton:
        return "push button";
    }
    return "unknown";
}

// The protocol's bit for a state.
constexpr int StateBit(TAccessibleState state) {
    switch (state) {
    case TAccessibleState::Active:
        return 1;
    case TAccessibleState::Enabled:
        return 8;
    case TAccessibleState::Focusable:
        return 11;
    case TAccessibleState::Focused:
        return 12;
    case TAccessibleState::Sensitive:
        return 24;
    case TAccessibleState::Showing:
        return 25;
    case TAccessibleState::Visible:
        return 30;
    case TAccessibleState::Count:
        break;
    }
    // Of the named states only Count gets here, and StateWords stops before it.
    return 0;
}

// The two words of bits the protocol sends a state set in.
constexpr std::array<std::uint32_t, 2> StateWords(const TAccessibleStates& states) {
    std::array<std::uint32_t, 2> words{};
    for (int s = 0; s < int(TAccessibleState::Count); ++s) {
        if (states.Has(TAccessibleState(s))) {
            const int bit = StateBit(TAccessibleState(s));
            // Showing is bit 25: 25 / 32 picks word 0 and 25 % 32 sets 1 << 25, or 0x02000000. The
            // bits StateBit gives are all below 32, so the second word stays zero.
            words[std::size_t(bit / 32)] |= 1U << unsigned(bit % 32);
        }
    }
    return words;
}

} // namespace atspi
