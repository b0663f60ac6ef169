#include "fuzz/FuzzTargets.h"
#include "toolkit/backend/x11/X11Density.h"
#include "toolkit/backend/x11/X11DesktopSettings.h"
#include "toolkit/backend/x11/X11ResourceBoolean.h"
#include "toolkit/backend/x11/X11ResourceDatabase.h"
#include "toolkit/backend/x11/X11StartupMessage.h"
#include "toolkit/backend/x11/X11TextSettings.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "resources target: %s\n", what.c_str());
    std::abort();
}

// A message for standard error that shows the value at most in part: one line, no control
// character, and short whatever the value's length.
void CheckMessage(const std::string& message, const char* what) {
    constexpr std::size_t LongestMessage = 400;
    if (message.empty() || message.size() > LongestMessage) {
        Fault(std::string(what) + " without words, or too long for a line");
    }
    for (const char c : message) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20U || byte == 0x7FU) {
            Fault(std::string(what) + " with a control character in it");
        }
    }
}

// The look-ups the display makes, and a few of names the text may hold. The same text added
// twice gives the same values: each line of the second copy overrides its twin.
void CheckLookUps(const TX11ResourceDatabase& database, const TX11ResourceDatabase& twice,
                  std::size_t textBytes) {
    struct TLookUp {
        const char* Instance;
        const char* Class;
        const char* Resource;
    };
    constexpr std::array<TLookUp, 6> lookUps{{
        {"evens", "Evens", "look"},
        {"evens", "Evens", "doubleClickTime"},
        {"Xft", "Xft", "dpi"},
        {"Xcursor", "Xcursor", "theme"},
        {"a", "A", "b"},
        {"?", "?", "a"},
    }};
    for (const TLookUp& lookUp : lookUps) {
        const std::optional<std::string> value =
            database.Find(lookUp.Instance, lookUp.Class, lookUp.Resource);
        if (twice.Find(lookUp.Instance, lookUp.Class, lookUp.Resource) != value) {
            Fault("a text added twice that reads otherwise than once");
        }
        if (!value) {
            continue;
        }
        if (value->size() > textBytes) {
            Fault("a value longer than the text it came from");
        }
        if (value->find('\0') != std::string::npos) {
            Fault("a value that goes on past a NUL");
        }
        if (TrimResourceBlanks(*value).size() != value->size()) {
            Fault("a value with blanks around it");
        }
    }
}

// Whatever the value, its reading does not change with the blanks around it or the case of
// its letters, and a density is one a window can be drawn for.
void CheckValueReadings(std::string_view value) {
    const std::string padded = " \t" + std::string(value) + "\t ";
    std::string upper(value);
    for (char& c : upper) {
        c = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    }
    if (ResourceBoolean(padded) != ResourceBoolean(value) ||
        ResourceBoolean(upper) != ResourceBoolean(value)) {
        Fault("a boolean read otherwise with blanks around it or in capitals");
    }
    if (ParseHintStyle(upper) != ParseHintStyle(value) ||
        ParseSubpixelOrder(padded) != ParseSubpixelOrder(value)) {
        Fault("a constant read otherwise with blanks around it or in capitals");
    }
    const std::optional<double> density = ParseScreenDensity(value);
    if (density && !(std::isfinite(*density) && *density > 0)) {
        Fault("a density that is not a positive number");
    }
    if (ParseScreenDensity(padded) != density) {
        Fault("a density read otherwise with blanks around it");
    }
}

// remove: ID="<id>" read back as a listener reads it: a backslash takes the next byte as it is.
std::optional<std::string> IdOfRemoveMessage(std::string_view message) {
    constexpr std::string_view Start = "remove: ID=\"";
    if (!message.starts_with(Start) || !message.ends_with('"') ||
        message.size() < Start.size() + 1) {
        return std::nullopt;
    }
    message = message.substr(Start.size(), message.size() - Start.size() - 1);
    std::string id;
    for (std::size_t i = 0; i < message.size(); ++i) {
        if (message[i] == '\\' && i + 1 < message.size()) {
            ++i;
        } else if (message[i] == '"' || message[i] == '\\') {
            return std::nullopt;
        }
        id += message[i];
    }
    return id;
}

// A startup id is sent whole and read back as it was, or refused in one short line.
void CheckStartupId(std::string_view id) {
    if (const std::optional<std::string> refusal = StartupIdRefusal(id)) {
        CheckMessage(*refusal, "a startup id's refusal");
        return;
    }
    const std::string message = StartupRemoveMessage(id);
    std::string joined;
    for (const TStartupMessagePiece& piece : StartupMessagePieces(message)) {
        joined.append(piece.begin(), piece.end());
    }
    const std::size_t end = joined.find('\0');
    if (end == std::string::npos || joined.find_first_not_of('\0', end) != std::string::npos) {
        Fault("startup message pieces that do not end in NULs");
    }
    if (joined.substr(0, end) != message) {
        Fault("startup message pieces that do not join into the message");
    }
    if (IdOfRemoveMessage(message) != std::string(id)) {
        Fault("a startup message that does not read back as its id");
    }
}

} // namespace

bool FuzzResources(std::string_view text) {
    TX11ResourceDatabase database;
    database.Add(text);
    TX11ResourceDatabase twice;
    twice.Add(text);
    twice.Add(text);
    CheckLookUps(database, twice, text.size());
    const TX11SettingsReading reading = ReadDesktopSettings(database, "evens", "Evens", nullptr);
    for (const std::string& problem : reading.Problems) {
        CheckMessage(problem, "a problem");
    }
    const TDesktopSettings& settings = reading.Settings;
    if (!(std::isfinite(settings.Density) && settings.Density > 0) || settings.CursorSize < 0 ||
        settings.CursorSize > MaxCursorSize || settings.DoubleClickTime == 0) {
        Fault("settings read out of their ranges");
    }
    for (const char c : settings.CursorTheme) {
        if (static_cast<unsigned char>(c) < 0x20U) {
            Fault("a pointer theme's name with a control character in it");
        }
    }
    // The same bytes as one value, and as a launcher's startup id.
    CheckValueReadings(text.substr(0, 256));
    CheckStartupId(text);
    return settings != TDesktopSettings{} || !reading.Problems.empty();
}

#ifdef DRILL_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzResources(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
#endif
