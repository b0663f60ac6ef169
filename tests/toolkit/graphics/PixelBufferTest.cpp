// A pixel buffer that views memory it does not own (a window's shared image) next to one that
// owns its pixels: writes reach the memory viewed, copies own what they copied, moves keep the
// pixels where they are.

#include "toolkit/graphics/PixelBuffer.h"

#include "toolkit/graphics/Canvas.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <utility>

namespace {

constexpr std::uint32_t Red = 0xFFFF0000U;
constexpr std::uint32_t Blue = 0xFF0000FFU;

} // namespace

TEST(PixelBuffer, AViewPaintsIntoTheMemoryItViewsAndACopyOfItOwnsItsPixels) {
    std::array<std::uint32_t, 4 * 3> memory{};
    TPixelBuffer view = TPixelBuffer::View(memory.data(), 4, 3);
    TCanvas canvas(view);
    canvas.FillRect({1, 1, 3, 2}, TColor::FromPacked(Red));
    EXPECT_EQ(memory[1 * 4 + 1], Red);
    EXPECT_EQ(memory[1 * 4 + 2], Red);
    EXPECT_EQ(std::count(memory.begin(), memory.end(), Red), 2);
    EXPECT_EQ(view.Data().data(), memory.data());

    TPixelBuffer copy = view;
    EXPECT_EQ(copy, view);
    copy.Set(0, 0, Blue);
    EXPECT_EQ(memory[0], 0U);
    EXPECT_NE(copy, view);
    copy = view;
    EXPECT_NE(copy.Data().data(), memory.data());
    EXPECT_EQ(copy, view);

    // Resizing gives a view pixels of its own and leaves the memory as it was.
    view.Resize(2, 2, Blue);
    EXPECT_EQ(view.At(1, 1), Blue);
    EXPECT_EQ(std::count(memory.begin(), memory.end(), Red), 2);
    EXPECT_EQ(std::count(memory.begin(), memory.end(), Blue), 0);
}

TEST(PixelBuffer, MovesKeepThePixelsWhereTheyAreAndLeaveTheSourceEmpty) {
    std::array<std::uint32_t, 2 * 2> memory{Red, Red, Red, Red};
    TPixelBuffer owned(3, 2, Blue);
    const std::uint32_t* ownedPixels = owned.Data().data();
    TPixelBuffer view = TPixelBuffer::View(memory.data(), 2, 2);

    TPixelBuffer movedOwned(std::move(owned));
    TPixelBuffer movedView;
    movedView = std::move(view);
    EXPECT_EQ(movedOwned.Data().data(), ownedPixels);
    EXPECT_EQ(movedOwned.At(2, 1), Blue);
    EXPECT_EQ(movedView.Data().data(), memory.data());
    for (const TPixelBuffer* source : {&owned, &view}) {
        EXPECT_EQ(source->Width(), 0);
        EXPECT_TRUE(source->Data().empty());
    }
    movedView.Set(0, 0, Blue);
    EXPECT_EQ(memory[0], Blue);
}
