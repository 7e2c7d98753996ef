/*
 * Checks that a fixed-capacity text cuts longer input to its capacity and reads the same through
 * view() and c_str() after being reassigned or cleared.
 */
#include <gtest/gtest.h>

#include "station/FixedText.h"

namespace aerotrace {
namespace {

TEST(FixedText, StoresAtMostItsCapacityAndStaysTerminated) {
    struct Case {
        std::string_view input;
        std::string_view stored;
    };
    const Case cases[] = {
        {std::string_view(), ""},  // null data pointer: what a missing database field gives
        {"", ""},
        {"ABC", "ABC"},
        {"ABCDEFGH", "ABCDEFGH"},
        {"ABCDEFGHIJK", "ABCDEFGH"},
    };
    for (const Case& c : cases) {
        // Starts full, with all 8 characters used, so leftovers would show: "ABC" stored without a
        // new terminator would read "ABCvious" through c_str().
        FixedText<8> text("previous");
        text.assign(c.input);
        EXPECT_EQ(text.view(), c.stored) << c.input;
        EXPECT_EQ(std::string_view(text.c_str()), c.stored) << c.input;
    }
}

TEST(FixedText, ClearEmptiesAFilledText) {
    FixedText<4> text("KLM1");
    text.clear();
    EXPECT_TRUE(text.empty());
    EXPECT_STREQ(text.c_str(), "");
}

}  // namespace
}  // namespace aerotrace
