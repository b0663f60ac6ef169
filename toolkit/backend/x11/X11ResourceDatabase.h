#pragma once

// X resources as xrdb and ~/.Xresources write them, read in one pass for the only kind of
// look-up the toolkit makes: a resource of the application itself, "<instance>.<resource>" of
// class "<Class>.<Resource>". Pure, so that it is tested without a server or a file.
//
// A line is "name: value", where the name is components joined by bindings: "." (tight, the
// next level) or "*" (loose, any number of levels); "?" stands for any one component. A value
// runs to the end of the line as written, trailing blanks included, and goes on in the next
// line after a "\" at the end (a name does not). In a value "\n" is a new line, "\ooo" the
// byte of that octal number, and "\" before any other character stands for that character:
// "\\" for a backslash, "\ " for a blank kept at the start. Lines that start with "!" are
// comments. Lines that start with "#" are left out, "#include" among them: xrdb, the usual
// way in, has already replaced them with the files they name, and following them here would
// mean reading more files at start-up. A line that is none of these (no colon, a character
// that no name holds) is skipped and the lines after it still count. A line may end in CR LF.
//
// Where several lines match, the one that X's own resource manager would choose wins,
// comparing level by level from the left: a level that a line names (by name, class or "?")
// beats one that a "*" skips; a name beats a class, a class beats "?"; and a tight binding
// before the level beats a loose one. Between two lines with the same name, the later one
// wins, so text added later overrides text added before.
//
// The cost is linear in the text: lines of more than two components can never name a
// resource two levels deep and are dropped as they are read, and a look-up runs once over
// those kept.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // A line that may match a resource two levels deep, split into its levels.
    struct TEntry {
        // Empty when the line starts with "*" and names only the resource; "?" for any
        // application.
        std::string Application;
        bool LooseBeforeApplication = false;
        std::string Resource;
        bool LooseBeforeResource = false;
        std::string Value;
    };

    // Reads one line, and the lines after it in rest that its value continues in.
    void AddLine(std::string_view line, std::string_view& rest);

    std::vector<TEntry> FEntries;
};
