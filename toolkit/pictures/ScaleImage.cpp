/*
 * Resizes an image by area averaging, one axis at a time in the weights but both at once in the
 * sum. The overlaps of target cells with source pixels are worked out once per column and once per
 * row, and each target pixel then adds up its block of source pixels with the products of those
 * weights. The sum is kept premultiplied and turned back into plain ARGB at the end.
 */
#include "toolkit/pictures/ScaleImage.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct TTap {
    int Index = 0;
    double Weight = 0;
};

// For each target position, the source positions it overlaps and the share of the target
// cell each of them covers; the shares of one target position add up to 1.
std::vector<std::vector<TTap>> AreaTaps(int sourceSize, int targetSize) {
    // Source pixels per target pixel. From 3 to 2 it is 1.5: target 0 spans 0 to 1.5 and takes
    // source 0 with 1/1.5 = 2/3 and source 1 with 0.5/1.5 = 1/3.
    const double scale = static_cast<double>(sourceSize) / targetSize;
    std::vector<std::vector<TTap>> taps(static_cast<std::size_t>(targetSize));
    for (int i = 0; i < targetSize; ++i) {
        const double start = i * scale;
        const double end = (i + 1) * scale;
        // Rounding can push end just past the source, so the limit keeps every index inside it.
        const int last = std::min(sourceSize, static_cast<int>(std::ceil(end)));
        for (int s = static_cast<int>(std::floor(start)); s < last; ++s) {
            const double overlap = std::min(end, s + 1.0) - std::max(start, double(s));
            if (overlap > 0) {
                taps[static_cast<std::size_t>(i)].push_back({s, overlap / scale});
            }
        }
    }
    return taps;
}

struct TPremultiplied {
    double A = 0;
    double R = 0;
    double G = 0;
    double B = 0;

    void Add(std::uint32_t argb, double weight) {
        const double alpha = (argb >> 24U) / 255.0;
        const double w = weight * alpha;
        A += w;
        R += w * ((argb >> 16U) & 0xFFU);
        G += w * ((argb >> 8U) & 0xFFU);
        B += w * (argb & 0xFFU);
    }

    // Dividing by A undoes the premultiplying. Opaque red and a clear pixel at half each give A
    // 0.5 and R 127.5, hence alpha 128 and red 255.
    std::uint32_t Pixel() const {
        const auto alpha = static_cast<std::uint32_t>(std::lround(A * 255));
        // Also keeps A = 0 away from the division below.
        if (alpha == 0) {
            return 0;
        }
        auto channel = [this](double sum) {
            return static_cast<std::uint32_t>(std::clamp(std::lround(sum / A), 0L, 255L));
        };
        return (std::min(alpha, 255U) << 24U) | (channel(R) << 16U) | (channel(G) << 8U) |
               channel(B);
    }
};

} // namespace

TPixelBuffer ScaleImage(const TPixelBuffer& source, int width, int height) {
    if (width < 0 || height < 0) {
        throw std::invalid_argument("ScaleImage: the size " + std::to_string(width) + " by " +
                                    std::to_string(height) + " is negative");
    }
    // Tested before the source, so an empty image may be scaled to an empty size.
    if (width == 0 || height == 0) {
        return {};
    }
    if (source.Width() == 0 || source.Height() == 0) {
        throw std::invalid_argument("ScaleImage: an empty image cannot be scaled to " +
                                    std::to_string(width) + " by " + std::to_string(height));
    }
    const auto columns = AreaTaps(source.Width(), width);
    const auto rows = AreaTaps(source.Height(), height);
    TPixelBuffer target(width, height, 0);
    for (int y = 0; y < height; ++y) {
        std::uint32_t* out = target.Row(y);
        for (int x = 0; x < width; ++x) {
            TPremultiplied sum;
            for (const TTap& row : rows[static_cast<std::size_t>(y)]) {
                const std::uint32_t* in = source.Row(row.Index);
                for (const TTap& column : columns[static_cast<std::size_t>(x)]) {
                    sum.Add(in[column.Index], row.Weight * column.Weight);
                }
            }
            out[x] = sum.Pixel();
        }
    }
    return target;
}
