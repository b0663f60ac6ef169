// Reading the entries of Windows' list of installed faces into families and files.

#include "toolkit/text/InstalledFaceList.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct TEntryCase {
    const char* Name;
    const char* File;
    std::vector<std::string> Families;
    const char* Path;
};

TEST(InstalledFaceListTest, ReadsTheFamiliesAndTheFileOfAnEntry) {
    const std::string fonts = "C:\\Windows\\Fonts";
    const TEntryCase cases[] = {
        {"Arial (TrueType)", "arial.ttf", {"Arial"}, "C:\\Windows\\Fonts\\arial.ttf"},
        {"Arial Unicode MS (TrueType)",
         "ARIALUNI.TTF",
         {"Arial Unicode MS"},
         "C:\\Windows\\Fonts\\ARIALUNI.TTF"},
        // A bitmap face names the heights it has; they are no part of the family.
        {"MS Sans Serif 8,10,12,14,18,24",
         "SSERIFE.FON",
         {"MS Sans Serif"},
         "C:\\Windows\\Fonts\\SSERIFE.FON"},
        // A collection holds several families.
        {"Cambria & Cambria Math (TrueType)",
         "cambria.ttc",
         {"Cambria", "Cambria Math"},
         "C:\\Windows\\Fonts\\cambria.ttc"},
        // A face installed for one user is named by its full path.
        {"Liberation Sans (TrueType)",
         "C:\\Users\\pupil\\Fonts\\LiberationSans-Regular.ttf",
         {"Liberation Sans"},
         "C:\\Users\\pupil\\Fonts\\LiberationSans-Regular.ttf"},
        // A number that is a family's own word stays.
        {"Segoe UI 2 (OpenType)", "segoe2.otf", {"Segoe UI 2"}, "C:\\Windows\\Fonts\\segoe2.otf"},
        {"Courier 10,12,15", "coure.fon", {"Courier"}, "C:\\Windows\\Fonts\\coure.fon"},
        {"Modern", "modern.fon", {"Modern"}, "C:\\Windows\\Fonts\\modern.fon"},
        {" (TrueType)", "empty.ttf", {}, ""},
        {"Arial (TrueType)", "", {}, ""},
    };
    for (const TEntryCase& entry : cases) {
        std::vector<TListedFace> faces;
        AddListedFaces(entry.Name, entry.File, fonts, faces);
        std::vector<std::string> families;
        for (const TListedFace& face : faces) {
            families.push_back(face.Family);
            EXPECT_EQ(face.Path, entry.Path) << entry.Name;
        }
        EXPECT_EQ(families, entry.Families) << entry.Name;
    }
}

TEST(InstalledFaceListTest, ComparesFamiliesWithoutTheirCase) {
    EXPECT_TRUE(SameFamily("MS Sans Serif", "ms sans serif"));
    EXPECT_TRUE(SameFamily("Liberation Sans", "LIBERATION SANS"));
    EXPECT_FALSE(SameFamily("Arial", "Arial Unicode MS"));
    EXPECT_FALSE(SameFamily("Arial", "Arial "));
}

} // namespace
