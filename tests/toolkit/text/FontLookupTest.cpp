// Finding font files: each family and height on its own, and the same answers whether fontconfig
// starts on the lookup thread or with the first lookup.

#include "toolkit/text/FontLookup.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct TCase {
    const char* Family;
    int PixelHeight;
    const char* FoundFamily;
};

// Families that substitute to the same one, the same family at other heights, another family at
// the same height and one that falls back, in an order where an answer remembered for the wrong
// request would show.
const std::vector<TCase> Requests = {
    {"MS Sans Serif", 24, "Liberation Sans"},    {"DejaVu Sans", 24, "DejaVu Sans"},
    {"Arial Unicode MS", 24, "Liberation Sans"}, {"No Such Family Anywhere", 24, "DejaVu Sans"},
    {"Liberation Sans", 24, "Liberation Sans"},  {"MS Sans Serif", 11, "Liberation Sans"},
    {"DejaVu Sans", 11, "DejaVu Sans"},
};

std::vector<TFontFile> LookUpAll() {
    std::vector<TFontFile> files;
    for (const TCase& c : Requests) {
        files.push_back(FindFontFile(c.Family, c.PixelHeight, {}));
    }
    return files;
}

TEST(FontLookupTest, AnswersEachFamilyAndHeightOnItsOwn) {
    const std::vector<TFontFile> files = LookUpAll();
    for (size_t i = 0; i < Requests.size(); ++i) {
        EXPECT_EQ(files[i].Family, Requests[i].FoundFamily)
            << Requests[i].Family << " at " << Requests[i].PixelHeight;
    }
    EXPECT_EQ(files[0].Path, files[2].Path);
    EXPECT_EQ(files[0].Path, files[4].Path);
    EXPECT_NE(files[0].Path, files[1].Path);
    EXPECT_EQ(files[1].Path, files[3].Path);
}

TEST(FontLookupTest, GivesTheSameAnswersWhenFontconfigStartsOnTheLookupThread) {
    const std::vector<TFontFile> alone = LookUpAll();
    // fontconfig afresh, this time started on the thread, and asked at once, while it starts.
    ReleaseFontLookup();
    StartFontLookup();
    StartFontLookup();
    const std::vector<TFontFile> threaded = LookUpAll();
    ASSERT_EQ(threaded.size(), alone.size());
    for (size_t i = 0; i < alone.size(); ++i) {
        EXPECT_EQ(threaded[i].Path, alone[i].Path) << Requests[i].Family;
        EXPECT_EQ(threaded[i].Index, alone[i].Index) << Requests[i].Family;
        EXPECT_EQ(threaded[i].Family, alone[i].Family) << Requests[i].Family;
    }
}

} // namespace
