/*
 * Turns an entry of Windows' font list into pairs of family and file. AddListedFaces strips the
 * kind or the heights from the name, completes the path, and splits the rest at each joint, so
 * that the families of a collection all get the same file. SameFamily is the matching comparison
 * of names, and nothing here keeps state between calls.
 */
#include "toolkit/text/InstalledFaceList.h"

#include <algorithm>
#include <cstddef>

namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Text of spaces alone returns early, since substr throws when it is asked to start at npos.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The name without its kind in brackets, or else without its list of heights.
std::string FamiliesPart(std::string name) {
    name = Trimmed(name);
    if (!name.empty() && name.back() == ')') {
        const std::size_t open = name.rfind('(');
        if (open != std::string::npos) {
            // A kind in brackets ends the name of a scalable face, which lists no heights.
            return Trimmed(name.substr(0, open));
        }
    }
    // "MS Sans Serif 8,10,12" ends in a word of digits and commas and becomes "MS Sans Serif";
    // "Liberation Sans" ends in letters and stays whole.
    const std::size_t space = name.rfind(' ');
    if (space != std::string::npos && space + 1 < name.size()) {
        const std::string last = name.substr(space + 1);
        const bool heights =
            std::all_of(last.begin(), last.end(),
                        [](char c) { return (c >= '0' && c <= '9') || c == ','; }) &&
            last.front() != ',';
        if (heights) {
            name = Trimmed(name.substr(0, space));
        }
    }
    return name;
}

bool IsFullPath(const std::string& file) {
    return (file.size() > 1 && file[1] == ':') || file.rfind("\\\\", 0) == 0;
}

} // namespace

bool SameFamily(const std::string& a, const std::string& b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

void AddListedFaces(const std::string& name, const std::string& file,
                    const std::string& fontsFolder, std::vector<TListedFace>& faces) {
    const std::string families = FamiliesPart(name);
    const std::string path = Trimmed(file);
    if (families.empty() || path.empty()) {
        return;
    }
    const std::string fullPath = IsFullPath(path) ? path : fontsFolder + "\\" + path;
    constexpr std::string_view Joint = " & ";
    std::size_t start = 0;
    // In "Batang & Gulim" the joint is at 6, so the next search starts at 9. The last round finds
    // no joint, and substr cuts the oversized count at the end of the text.
    for (;;) {
        const std::size_t joint = families.find(Joint, start);
        const std::string family = Trimmed(families.substr(start, joint - start));
        if (!family.empty()) {
            faces.push_back(TListedFace{family, fullPath});
        }
        if (joint == std::string::npos) {
            break;
        }
        start = joint + Joint.size();
    }
}
