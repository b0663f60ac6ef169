// The evidence a failed pixel assertion leaves: only in the folder DRILL_TEST_EVIDENCE names,
// nothing without it, and a diff that shows only the part that differs.
//
// Each case works in a scratch folder inside the one CTest gives, removed afterwards, so that a
// passing run leaves no picture; run by hand without the variable, the cases are skipped.

#include "tests/support/PixelAssertions.h"

#include "tests/support/ImageReading.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t WhitePixel = 0xFFFFFFFFU;
constexpr std::uint32_t BlackPixel = 0xFF000000U;
constexpr std::uint32_t RedPixel = 0xFFFF0000U;

class EvidenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* given = std::getenv(EvidenceVariable);
        if (given == nullptr || *given == '\0') {
            GTEST_SKIP() << EvidenceVariable << " is not set; run the test through ctest";
        }
        Given = given;
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        Scratch = fs::path(given) / (std::string("scratch-") + test->name());
        fs::remove_all(Scratch);
        fs::create_directories(Scratch);
        WorkingFolder = fs::current_path();
    }

    void TearDown() override {
        if (Given) {
            fs::current_path(WorkingFolder);
            setenv(EvidenceVariable, Given->c_str(), 1);
            // Only the scratch folder: CTest runs the cases as processes side by side, and the
            // folder it names, left empty, may be where another case is making its own.
            fs::remove_all(Scratch);
        }
    }

    // The evidence folder of this test when the variable names root.
    fs::path TestFolder(const fs::path& root) const {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        return root / (std::string(test->test_suite_name()) + "." + test->name());
    }

    std::optional<std::string> Given;
    fs::path Scratch;
    fs::path WorkingFolder;
};

TPixelBuffer Plain(int width, int height) {
    return TPixelBuffer(width, height, WhitePixel);
}

TPixelBuffer WithBlock(int width, int height, const TRect& block) {
    TPixelBuffer image = Plain(width, height);
    for (int y = block.Top; y < block.Bottom; ++y) {
        for (int x = block.Left; x < block.Right; ++x) {
            image.Set(x, y, BlackPixel);
        }
    }
    return image;
}

TEST_F(EvidenceTest, WithoutTheFolderNothingIsWrittenAndTheMessageSaysHowToGetThePictures) {
    unsetenv(EvidenceVariable);
    fs::current_path(Scratch);
    const auto result = ImageMatches(WithBlock(20, 10, Bounds(3, 3, 1, 1)), Plain(20, 10), "cwd");
    ASSERT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("DRILL_TEST_EVIDENCE is not set"),
              std::string::npos)
        << result.message();
    EXPECT_TRUE(fs::is_empty(Scratch)) << "something was written into the working folder";
}

TEST_F(EvidenceTest, TheFolderIsMadeAndHoldsTheWholeImagesAndTheDiff) {
    const fs::path root = Scratch / "not" / "there";
    setenv(EvidenceVariable, root.c_str(), 1);
    const TPixelBuffer actual = WithBlock(40, 30, Bounds(20, 15, 1, 1));
    const auto result = ImageMatches(actual, Plain(40, 30), "one pixel");
    ASSERT_FALSE(result);
    const fs::path folder = TestFolder(root);
    for (const char* file :
         {"one_pixel-actual.png", "one_pixel-expected.png", "one_pixel-diff.png"}) {
        EXPECT_TRUE(fs::exists(folder / file)) << file;
        EXPECT_NE(std::string(result.message()).find((folder / file).string()), std::string::npos)
            << result.message();
    }
    EXPECT_EQ(LoadPNG(folder / "one_pixel-actual.png"), actual);
    EXPECT_EQ(LoadPNG(folder / "one_pixel-expected.png"), Plain(40, 30));
}

TEST_F(EvidenceTest, ImagesOfDifferentSizesGetNoDiff) {
    setenv(EvidenceVariable, Scratch.c_str(), 1);
    ASSERT_FALSE(ImageMatches(Plain(20, 10), Plain(10, 20), "sizes"));
    const fs::path folder = TestFolder(Scratch);
    EXPECT_TRUE(fs::exists(folder / "sizes-actual.png"));
    EXPECT_TRUE(fs::exists(folder / "sizes-expected.png"));
    EXPECT_FALSE(fs::exists(folder / "sizes-diff.png"));
}

// The diff holds the differing pixels and 8 around them, cut to the image, enlarged 8 times, or
// less so that it stays within 1024 pixels on a side, but never less than once.
TEST_F(EvidenceTest, TheDiffShowsOnlyTheDifferingPartEnlargedWithinBounds) {
    struct TCase {
        const char* Name;
        int Width, Height;
        TRect Differing;
        int DiffWidth, DiffHeight;
        // Where the first differing pixel shows in the diff, at its top-left.
        TPoint FirstRed;
    };
    const TCase cases[] = {
        {"a_pixel_inside", 400, 300, Bounds(200, 150, 1, 1), 17 * 8, 17 * 8, {8 * 8, 8 * 8}},
        {"a_pixel_in_the_corner", 400, 300, Bounds(0, 0, 1, 1), 9 * 8, 9 * 8, {0, 0}},
        {"a_block", 400, 300, Bounds(100, 50, 3, 2), 19 * 8, 18 * 8, {8 * 8, 8 * 8}},
        {"a_large_area", 300, 200, Bounds(0, 0, 300, 200), 300 * 3, 200 * 3, {0, 0}},
        {"a_long_strip", 1200, 40, Bounds(0, 20, 1200, 1), 1200, 17, {0, 8}},
    };
    setenv(EvidenceVariable, Scratch.c_str(), 1);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TPixelBuffer actual = WithBlock(c.Width, c.Height, c.Differing);
        ASSERT_FALSE(ImageMatches(actual, Plain(c.Width, c.Height), c.Name));
        const TPixelBuffer diff =
            LoadPNG(TestFolder(Scratch) / (std::string(c.Name) + "-diff.png"));
        EXPECT_EQ(diff.Width(), c.DiffWidth);
        EXPECT_EQ(diff.Height(), c.DiffHeight);
        EXPECT_EQ(diff.At(c.FirstRed.X, c.FirstRed.Y), RedPixel);
        if (c.FirstRed.X > 0) {
            EXPECT_NE(diff.At(c.FirstRed.X - 1, c.FirstRed.Y), RedPixel);
        }
    }
}

} // namespace
