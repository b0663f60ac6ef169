// Reading the value of the X resource Xft.dpi: what counts as a density, and what is left out.

#include "toolkit/backend/x11/X11Density.h"

#include <gtest/gtest.h>
#include <optional>
#include <string_view>

namespace {

TEST(X11Density, APositiveDecimalNumberIsADensityAndAnythingElseIsNot) {
    const struct {
        std::string_view Text;
        std::optional<double> Dpi;
    } cases[] = {
        {"192", 192},           {"96", 96},
        {"144.5", 144.5},       {" 120\t", 120},
        {"0.5", 0.5},           {"", std::nullopt},
        {" ", std::nullopt},    {"0", std::nullopt},
        {"-192", std::nullopt}, {"192dpi", std::nullopt},
        {"1 92", std::nullopt}, {"abc", std::nullopt},
        {"inf", std::nullopt},  {"nan", std::nullopt},
        {"1e3", std::nullopt},  {"0x60", std::nullopt},
        {"+192", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseScreenDensity(c.Text), c.Dpi) << "'" << c.Text << "'";
    }
}

} // namespace
