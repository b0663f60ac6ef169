/*
 * Pins down which decimal texts StrToInt turns into a 32-bit number, which it refuses with an
 * EConvertError, and how IntToStr writes numbers.
 */
#include "general/Conversion.h"

#include <climits>
#include <gtest/gtest.h>

TEST(StrToInt, ReadsSignedDecimalIntegers) {
    struct Case {
        const char* text;
        std::int32_t value;
    } cases[] = {{"0", 0},
                 {"7", 7},
                 {"900", 900},
                 {"-3", -3},
                 {"+12", 12},
                 {"007", 7},
                 {"2147483647", INT32_MAX},
                 {"-2147483648", INT32_MIN}};
    for (const auto& c : cases) {
        EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
    }
}

TEST(StrToInt, RefusesTextsThatAreNotWholeNumbers) {
    // The number must fill the whole text, so a space on either side is refused; 2147483648 and
    // -2147483649 lie one step past the two ends of the range.
    for (const char* text : {"", "-", "+", "abc", "12a", " 12", "12 ", "1 2", "--1", "+-1", "0x10",
                             "2147483648", "-2147483649", "99999999999999999999", "1.5"}) {
        try {
            StrToInt(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.what(), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

TEST(IntToStr, WritesPlainDecimal) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(900), "900");
    EXPECT_EQ(IntToStr(-42), "-42");
}
