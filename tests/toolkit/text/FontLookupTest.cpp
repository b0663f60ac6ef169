// Finding font files: each family and height on its own, and the same answers whether fontconfig
// starts on the lookup thread or with the first lookup.

#include "toolkit/text/FontLookup.h"

#include "tests/toolkit/text/ProcessLimits.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;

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

// The message of a lookup that fails.
std::string LookupFailure() {
    try {
        FindFontFile("DejaVu Sans", 12, {});
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    ADD_FAILURE() << "the lookup succeeded";
    return "";
}

// fontconfig afresh under a lowered limit: the lookup fails with the cause, whether the start
// was begun beforehand (and, with no room for a thread, ran at once) or by the lookup itself,
// and the next lookup tries again and finds the font once the limit is lifted.
void ExpectTheCauseUnder(int resource, rlim_t limit, const std::string& cause) {
    for (const bool begun : {false, true}) {
        ReleaseFontLookup();
        std::string message;
        {
            const TLoweredLimit lowered(resource, limit);
            if (begun) {
                StartFontLookup();
            }
            message = LookupFailure();
        }
        EXPECT_THAT(message, HasSubstr(cause)) << (begun ? "begun beforehand" : "by the lookup");
        EXPECT_EQ(FindFontFile("DejaVu Sans", 12, {}).Family, "DejaVu Sans");
    }
}

TEST(FontLookupTest, NamesTooManyOpenFilesWhenFontconfigCannotReadItsConfiguration) {
    if (SanitizerBuild) {
        GTEST_SKIP() << SanitizerSkip;
    }
    ExpectTheCauseUnder(RLIMIT_NOFILE, NoDescriptorLeft(), "Too many open files");
}

TEST(FontLookupTest, NamesTheShortageWhenTooLittleMemoryIsLeftForFontconfig) {
    if (SanitizerBuild) {
        GTEST_SKIP() << SanitizerSkip;
    }
    // Less than fontconfig is given to start with, and plenty for the test's own steps.
    ExpectTheCauseUnder(RLIMIT_AS, AddressSpaceLeftOnly(rlim_t{1} << 20),
                        "not enough memory is left to read the font configuration");
}

} // namespace
