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

TEST(Wide, CopyIntoFixedArrayAlwaysTerminates)
{
    WCHAR buf[4];
    EXPECT_EQ(WideCopy(buf, u"Reverb"), 3u);
    EXPECT_EQ(WString(buf), u"Rev");
    EXPECT_EQ(WideLength(buf), 3u);
    EXPECT_EQ(WideLength(nullptr), 0u);
}
