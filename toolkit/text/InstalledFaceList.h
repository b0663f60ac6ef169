#pragma once

// The entries of Windows' list of installed faces (the registry's "Fonts" key), read into
// families and files. Apart from the registry itself so that the reading is tested anywhere.

#include <string>
#include <vector>

struct TListedFace {
    std::string Family;
    // The file, with the fonts folder in front where the list names it alone.
    std::string Path;
};

// Whether two family names are the same, ASCII letters compared without their case, as
// Windows compares face names.
bool SameFamily(const std::string& a, const std::string& b);

// Adds the faces of one entry: its name is one family, or several joined by " & " (a
// collection), followed by the kind in brackets ("Arial (TrueType)") and, for a bitmap face,
// the heights it has ("MS Sans Serif 8,10,12,14,18,24"); its file is a name in the fonts
// folder or a full path. An entry with an empty name or file adds nothing.
void AddListedFaces(const std::string& name, const std::string& file,
                    const std::string& fontsFolder, std::vector<TListedFace>& faces);
