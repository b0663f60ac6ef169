#include "toolkit/backend/x11/X11DesktopSettings.h"

#include "toolkit/backend/x11/X11Density.h"
#include "toolkit/backend/x11/X11QuotedText.h"
#include "toolkit/backend/x11/X11ResourceBoolean.h"
#include "toolkit/backend/x11/X11TextSettings.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>

namespace {

// The managers' integer for "the default".
constexpr std::int32_t ManagerDefault = -1;

// A whole number of 1 to max, blanks around it allowed; nothing for any other text.
std::optional<std::int32_t> ResourceCount(const std::optional<std::string>& value,
                                          std::int32_t max) {
    if (!value) {
        return std::nullopt;
    }
    const std::string_view text = TrimResourceBlanks(*value);
    std::int32_t count = 0;
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, count);
    if (text.empty() || error != std::errc() || rest != end || count < 1 || count > max) {
        return std::nullopt;
    }
    return count;
}

// A folder's name is no longer.
constexpr std::size_t LongestThemeName = 255;

// A pointer theme's name: a folder's name, so one short line of printable text.
std::optional<std::string> ThemeName(std::string_view name) {
    name = TrimResourceBlanks(name);
    if (name.size() > LongestThemeName) {
        return std::nullopt;
    }
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return std::nullopt;
        }
    }
    return name.empty() ? std::nullopt : std::optional<std::string>(name);
}

// The bytes of a resource's value that a warning quotes, at most.
constexpr std::size_t QuotedResourceBytes = 40;

// A resource's value for a warning of one line: a short prefix, escaped (QuotedText), and
// the whole length where the value is longer.
std::string QuotedResource(std::string_view value) {
    std::string quoted = QuotedText(value, QuotedResourceBytes);
    if (value.size() > QuotedResourceBytes) {
        quoted += " (" + std::to_string(value.size()) + " bytes)";
    }
    return quoted;
}

std::string FormatNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The settings manager's values, each checked for its type and range as it is taken; what
// cannot be used is told among the problems and left out.
class TManagerValues {
public:
    TManagerValues(const TXSettings* settings, std::vector<std::string>& problems)
        : FSettings(settings), FProblems(problems) {}

    // An integer of min to max; nothing when it is unset, -1, or cannot be used.
    std::optional<std::int32_t> Integer(std::string_view name, std::int32_t min, std::int32_t max,
                                        std::string_view range) {
        const TXSettingValue* value = Find(name);
        if (value == nullptr) {
            return std::nullopt;
        }
        const auto* number = std::get_if<std::int32_t>(value);
        if (number == nullptr) {
            LeaveOut(name, "is " + std::string(XSettingTypeName(*value)) + ", not an integer");
            return std::nullopt;
        }
        if (*number == ManagerDefault) {
            return std::nullopt;
        }
        if (*number < min || *number > max) {
            LeaveOut(name, "is " + std::to_string(*number) + ", not " + std::string(range));
            return std::nullopt;
        }
        return *number;
    }

    std::optional<bool> Boolean(std::string_view name) {
        const std::optional<std::int32_t> number = Integer(name, 0, 1, "0 or 1");
        return number ? std::optional<bool>(*number == 1) : std::nullopt;
    }

    // A string that parse reads; nothing when it is unset or cannot be used.
    template <class TParse>
    auto Word(std::string_view name, TParse parse, std::string_view expected)
        -> decltype(parse(std::string_view())) {
        const TXSettingValue* value = Find(name);
        if (value == nullptr) {
            return std::nullopt;
        }
        const auto* text = std::get_if<std::string>(value);
        if (text == nullptr) {
            LeaveOut(name, "is " + std::string(XSettingTypeName(*value)) + ", not a string");
            return std::nullopt;
        }
        auto parsed = parse(*text);
        if (!parsed) {
            LeaveOut(name, "is " + QuotedXSetting(*text) + ", not " + std::string(expected));
        }
        return parsed;
    }

private:
    const TXSettingValue* Find(std::string_view name) const {
        if (FSettings == nullptr) {
            return nullptr;
        }
        const auto found = FSettings->Values.find(name);
        return found != FSettings->Values.end() ? &found->second : nullptr;
    }

    void LeaveOut(std::string_view name, const std::string& why) {
        FProblems.push_back("the desktop's settings manager (XSETTINGS) sets " + std::string(name) +
                            ", which " + why + "; it is left out");
    }

    const TXSettings* FSettings;
    std::vector<std::string>& FProblems;
};

// The resource Xft.dpi, which desktops set for every program on a dense screen ("Xft.dpi:
// 192"); nothing when it is not set, and a problem when it is no density.
std::optional<double> ResourceDensity(const TX11ResourceDatabase& resources,
                                      std::vector<std::string>& problems) {
    const std::optional<std::string> value = resources.Find("Xft", "Xft", "dpi");
    if (!value) {
        return std::nullopt;
    }
    if (const std::optional<double> dpi = ParseScreenDensity(*value)) {
        return dpi;
    }
    problems.push_back("the X resource Xft.dpi " + QuotedResource(*value) +
                       " is not a positive number of dots per inch; the windows are drawn for "
                       "the ordinary " +
                       FormatNumber(DefaultScreenDensity));
    return std::nullopt;
}

// The Xft text resources, which every program drawing with Xft reads under the name "Xft"
// whatever its own, with the manager's values over them.
TTextSettings TextSettings(const TX11ResourceDatabase& resources, TManagerValues& manager) {
    TTextSettings text = ReadTextSettings(
        [&](const std::string& resource) { return resources.Find("Xft", "Xft", resource); });
    if (const auto antialias = manager.Boolean("Xft/Antialias")) {
        text.Antialias = antialias;
    }
    if (const auto hinting = manager.Boolean("Xft/Hinting")) {
        text.Hinting = hinting;
    }
    if (const auto style = manager.Word("Xft/HintStyle", ParseHintStyle,
                                        "hintnone, hintslight, hintmedium or hintfull")) {
        text.HintStyle = style;
    }
    if (const auto order =
            manager.Word("Xft/RGBA", ParseSubpixelOrder, "none, rgb, bgr, vrgb or vbgr")) {
        text.SubpixelOrder = order;
    }
    return text;
}

// "*doubleClickTime: 400" in ~/.Xresources, in milliseconds.
std::uint32_t DoubleClickTime(const TX11ResourceDatabase& resources, const std::string& instance,
                              const std::string& className, TManagerValues& manager) {
    constexpr auto max = std::int32_t(MaxDoubleClickTime);
    const std::optional<std::int32_t> managers = manager.Integer(
        "Net/DoubleClickTime", 1, max, "1 to " + std::to_string(max) + " milliseconds");
    const std::optional<std::int32_t> resource =
        ResourceCount(resources.Find(instance, className, "doubleClickTime"), max);
    return std::uint32_t(managers.value_or(resource.value_or(DefaultDoubleClickTime)));
}

double Density(const TX11ResourceDatabase& resources, TManagerValues& manager,
               std::vector<std::string>& problems) {
    if (const std::optional<std::int32_t> managers =
            manager.Integer("Xft/DPI", 1, std::numeric_limits<std::int32_t>::max(),
                            "a positive number of 1024ths of a dot per inch")) {
        return *managers / 1024.0;
    }
    // Only where the manager names none: a resource that it overrides goes unsaid.
    return ResourceDensity(resources, problems).value_or(DefaultScreenDensity);
}

std::string CursorTheme(const TX11ResourceDatabase& resources, TManagerValues& manager) {
    // XCURSOR_THEME is the user's word for this one program, above the desktop's, as libXcursor
    // programs take it; libxcb-cursor does not read it, so it is read here.
    if (const char* environment = std::getenv("XCURSOR_THEME");
        environment != nullptr && *environment != '\0') {
        if (std::optional<std::string> named = ThemeName(environment)) {
            return std::move(*named);
        }
    }
    if (auto managers = manager.Word("Gtk/CursorThemeName", ThemeName, "the name of a theme")) {
        return std::move(*managers);
    }
    const std::optional<std::string> resource = resources.Find("Xcursor", "Xcursor", "theme");
    return resource ? ThemeName(*resource).value_or("") : "";
}

int CursorSize(const TX11ResourceDatabase& resources, TManagerValues& manager) {
    // 0 is the managers' default size as -1 is.
    const std::optional<std::int32_t> managers = manager.Integer(
        "Gtk/CursorThemeSize", 0, MaxCursorSize,
        "a size of 1 to " + std::to_string(MaxCursorSize) + " pixels, or 0 for the default");
    if (managers && *managers > 0) {
        return *managers;
    }
    return ResourceCount(resources.Find("Xcursor", "Xcursor", "size"), MaxCursorSize).value_or(0);
}

} // namespace

TX11SettingsReading ReadDesktopSettings(const TX11ResourceDatabase& resources,
                                        const std::string& instance, const std::string& className,
                                        const TXSettings* xsettings) {
    TX11SettingsReading reading;
    TManagerValues manager(xsettings, reading.Problems);
    TDesktopSettings& settings = reading.Settings;
    settings.DoubleClickTime = DoubleClickTime(resources, instance, className, manager);
    // "*look: classic" asks for the classic look of buttons and frames.
    const std::optional<std::string> look = resources.Find(instance, className, "look");
    settings.ClassicLook = look && IsResourceWord(*look, "classic");
    // "*accessible: true"; a value that is no boolean leaves the mode off.
    const std::optional<std::string> accessible = resources.Find(instance, className, "accessible");
    settings.AccessibleMode = accessible && ResourceBoolean(*accessible).value_or(false);
    settings.Text = TextSettings(resources, manager);
    settings.Density = Density(resources, manager, reading.Problems);
    settings.CursorTheme = CursorTheme(resources, manager);
    settings.CursorSize = CursorSize(resources, manager);
    return reading;
}
