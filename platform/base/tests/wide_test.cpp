#include "platform/base/wide.h"

#include <gtest/gtest.h>

TEST(Wide, RoundTripsAcrossAllEncodingLengths)
{
    const std::string text = "Zarn \xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB9";  // é € 🎹
    WString w = Utf8ToWide(text);
    ASSERT_EQ(w.size(), 5u + 1 + 1 + 2);
    EXPECT_EQ(w[5], u'\u00E9');
    EXPECT_EQ(w[6], u'\u20AC');
    EXPECT_EQ(w[7], 0xD83C);
    EXPECT_EQ(WideToUtf8(w), text);
}

TEST(Wide, ReplacesMalformedInputInsteadOfDroppingIt)
{
    EXPECT_EQ(Utf8ToWide("a\xFF" "b"), u"a\uFFFDb");
    EXPECT_EQ(Utf8ToWide("\xC3"), u"\uFFFD");          // truncated sequence
    EXPECT_EQ(Utf8ToWide("\xC0\xAF"), u"\uFFFD");      // overlong
    EXPECT_EQ(WideToUtf8(WString(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(Wide, DecodesOneSequenceAndSaysWhenItIsMalformed)
{
    struct Case {
        std::string bytes;
        std::optional<char32_t> decoded;
        std::size_t consumed;
    };
    const Case cases[] = {
        {"A", U'A', 1},
        {"\xE2\x82\xAC!", U'\u20AC', 3},
        {"\xF0\x9F\x8E\xB9", U'\U0001F3B9', 4},
        {"\xEF\xBF\xBD", kReplacementCharacter, 3}, // a real U+FFFD is not a failure
        {"\x80", std::nullopt, 1},                  // stray continuation byte
        {"\xE2\x82", std::nullopt, 2},              // truncated
        {"\xE0\x80\x80", std::nullopt, 3},          // overlong
        {"\xED\xA0\x80", std::nullopt, 3},          // a surrogate
        {"\xF4\x90\x80\x80", std::nullopt, 4},      // beyond U+10FFFF
    };
    for (const Case& c : cases) {
        std::size_t i = 0;
        EXPECT_EQ(DecodeUtf8(c.bytes, i), c.decoded) << c.bytes;
        EXPECT_EQ(i, c.consumed) << c.bytes;
    }
}

TEST(Wide, CopyIntoFixedArrayAlwaysTerminates)
{
    WCHAR buf[4];
    EXPECT_EQ(WideCopy(buf, u"Reverb"), 3u);
    EXPECT_EQ(WString(buf), u"Rev");
    EXPECT_EQ(WideLength(buf), 3u);
    EXPECT_EQ(WideLength(nullptr), 0u);
}

TEST(Wide, AStartCutToALengthEndsOnAWholeCharacter)
{
    struct Case {
        std::string text;
        std::size_t maxBytes, kept;
    };
    const Case cases[] = {
        {"Glockenspiel", 5, 5},
        {"short", 20, 5},
        {"a\xC3\xA4\xC3\xA4", 4, 3},        // a, ä, then half an ä
        {"\xE2\x82\xAC\xE2\x82\xAC", 5, 3}, // one € of two
        {"\xF0\x9F\x8E\xB9x", 3, 0},        // the first character does not fit
        {"Pi\xE9"
         "ce \xE0 deux",
         4, 4},               // Latin-1: a byte is a character
        {"ab\xE2\x82", 3, 3}, // a sequence cut short is a byte each
    };
    for (const Case& c : cases)
        EXPECT_EQ(WholeCharactersPrefix(c.text, c.maxBytes), c.kept) << c.text << " at " << c.maxBytes;
}
