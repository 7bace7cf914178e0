/*
 * Checks GUID text in both directions: parsing with or without braces, upper-case output, and
 * refusal of any other form.
 */
#include "platform/base/guid.h"

#include <gtest/gtest.h>

TEST(Guid, FormatsInBracesWithUpperCaseHex)
{
    constexpr GUID g = MakeGuid("{d35d460f-8c51-11d1-b253-00a024d13ce1}");
    EXPECT_EQ(GuidToString(g), "{D35D460F-8C51-11D1-B253-00A024D13CE1}");
    // Data1 takes the first eight hex digits as they read, most significant first, so the text's
    // D35D460F is the value 0xD35D460F.
    EXPECT_EQ(g.Data1, 0xD35D460Fu);
    EXPECT_EQ(g.Data2, 0x8C51);
    EXPECT_EQ(g.Data3, 0x11D1);
    EXPECT_EQ(g.Data4[0], 0xB2);
    EXPECT_EQ(g.Data4[7], 0xE1);
}

TEST(Guid, ParsesWithAndWithoutBracesAndRoundTrips)
{
    auto a = GuidFromString("{C61556A0-8B65-11D1-B253-00A024D13CE1}");
    auto b = GuidFromString("c61556a0-8b65-11d1-b253-00a024d13ce1");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
    // Formatting and parsing again gives the same GUID, so the upper-case output is itself valid
    // input.
    EXPECT_EQ(GuidFromString(GuidToString(*a)), a);
}

TEST(Guid, RejectsMalformedText)
{
    // The cases lack a closing brace, hold a non-hex G, have a dash moved out of place, use
    // parentheses instead of braces, or carry one character past the brace.
    for (const char* bad : {"", "{}", "{C61556A0-8B65-11D1-B253-00A024D13CE1", "C61556A0-8B65-11D1-B253-00A024D13CEG",
                            "{C61556A08B65-11D1-B253-00A024D13CE1-}", "(C61556A0-8B65-11D1-B253-00A024D13CE1)",
                            "{C61556A0-8B65-11D1-B253-00A024D13CE1}x"})
        EXPECT_FALSE(GuidFromString(bad)) << bad;
}
