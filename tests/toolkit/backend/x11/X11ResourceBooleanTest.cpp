// Boolean X resources: the usual words in any case, and nothing for anything else.

#include "toolkit/backend/x11/X11ResourceBoolean.h"

#include <gtest/gtest.h>

namespace {

TEST(X11ResourceBoolean, TheUsualWordsInAnyCaseAndNothingElse) {
    // An unknown word gives no value rather than false, so the two can be told apart. "tru" and
    // "truee" rule out matching by prefix, "2" rules out taking any nonzero number as true, and
    // "on off" shows that only outer blanks are dropped.
    const std::pair<const char*, std::optional<bool>> cases[] = {
        {"true", true},
        {"TRUE", true},
        {"Yes", true},
        {"on", true},
        {"1", true},
        {"  true\t", true},
        {"false", false},
        {"No", false},
        {"OFF", false},
        {"0", false},
        {"", std::nullopt},
        {"tru", std::nullopt},
        {"truee", std::nullopt},
        {"2", std::nullopt},
        {"y", std::nullopt},
        {"on off", std::nullopt},
        {"enabled", std::nullopt},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(ResourceBoolean(value), expected) << '"' << value << '"';
    }
}

} // namespace
