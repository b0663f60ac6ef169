#pragma once

// X resources as xrdb and ~/.Xresources write them, read in one pass for the only kind of
// look-up the toolkit makes: a resource of the application itself, "<instance>.<resource>" of
// class "<Class>.<Resource>". Pure, so that it is tested without a server or a file.
//
// A line is "name: value", where the name is components joined by bindings: "." (tight, the
// next level) or "*" (loose, any number of levels); "?" stands for any one component. A value
// runs to the end of the line and goes on in the next line after a "\" at the end (a name does
// not). In a value "\n" is a new line, "\ooo" the byte of that octal number, and "\" before
// any other character stands for that character: "\\" for a backslash. Every value is kept
// without the blanks around it, escaped ones too, so that "*look: classic " reads as "classic"
// wherever it is used. The text ends at its first NUL, as X's own reader takes it (a C
// string), and a value at the first NUL that an escape gives: "Xft.dpi: 192" followed by a NUL
// is 192, and nothing after it counts. Lines that start with "!" are comments. Lines that
// start with "#" are left out, "#include" among them: xrdb, the usual way in, has already
// replaced them with the files they name, and following them here would mean reading more
// files at start-up. A line that is none of these (no colon, a character that no name holds)
// is skipped and the lines after it still count. A line may end in CR LF.
//
// Where several lines match, the one that X's own resource manager would choose wins,
// comparing level by level from the left: a level that a line names (by name, class or "?")
// beats one that a "*" skips; a name beats a class, a class beats "?"; and a tight binding
// before the level beats a loose one. Between two lines with the same name, the later one
// wins, so text added later overrides text added before.
//
// The cost is linear in the text: lines of more than two components can never name a
// resource two levels deep and are dropped as they are read, and a look-up runs once over
// those kept, comparing names only where a short hash of the resource's name matches. What is
// kept is the names and values themselves, one after another in one string, and 20 bytes for
// each line besides: a database of 4 MB of the shortest lines ("a.b:") costs some 20 MB.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The most text of resources read from any one place, a file or the display. Far above the
// few kilobytes that resource files hold (a database of 20,000 lines is about 1 MB), and read
// and kept in some tens of milliseconds and megabytes at most.
inline constexpr std::size_t MaxResourceBytes = std::size_t(4) << 20;

class TX11ResourceDatabase {
public:
    // Adds the resource lines of text after those already read.
    void Add(std::string_view text);

    // The value for instance.resource of class className.resourceClass; nothing when no
    // line matches.
    std::optional<std::string> Find(std::string_view instance, std::string_view className,
                                    std::string_view resource,
                                    std::string_view resourceClass) const;
    // The same for a resource whose class is its name with the first letter capitalised, as X
    // programs name theirs ("look", class "Look"); nothing when a name is empty.
    std::optional<std::string> Find(std::string_view instance, std::string_view className,
                                    std::string_view resource) const;

private:
    // A line that may match a resource two levels deep, split into its levels: in FText from
    // Start on, the application's component (empty when the line starts with "*" and names only
    // the resource; "?" for any application), then the resource's, then the value.
    struct TEntry {
        std::uint32_t Start = 0;
        std::uint32_t ApplicationLength = 0;
        std::uint32_t ResourceLength = 0;
        std::uint32_t ValueLength = 0;
        // FResourceHash of the resource's component, to pass over most lines without reading.
        std::uint16_t ResourceHash = 0;
        bool LooseBeforeApplication = false;
        bool LooseBeforeResource = false;
    };

    // Reads one line, and the lines after it in rest that its value continues in.
    void AddLine(std::string_view line, std::string_view& rest);
    std::string_view Application(const TEntry& entry) const;
    std::string_view Resource(const TEntry& entry) const;
    std::string_view Value(const TEntry& entry) const;

    std::string FText;
    std::vector<TEntry> FEntries;
};
