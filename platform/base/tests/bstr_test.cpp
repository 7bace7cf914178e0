/*
 * Checks the BSTR layout the allocator builds: a byte-length prefix before the text, a terminating
 * zero after it, and null accepted everywhere as an empty string.
 */
#include "platform/base/bstr.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Bstr, CarriesItsByteLengthBeforeTheText)
{
    BSTR b = SysAllocString(u"Reverb");
    ASSERT_NE(b, nullptr);
    std::uint32_t prefix;
    // The four bytes just before the text hold the length in bytes: "Reverb" has six UTF-16 units
    // of two bytes each, so 12.
    std::memcpy(&prefix, reinterpret_cast<const char*>(b) - 4, 4);
    EXPECT_EQ(prefix, 12u);
    EXPECT_EQ(SysStringLen(b), 6u);
    EXPECT_EQ(SysStringByteLen(b), 12u);
    EXPECT_EQ(b[6], 0);
    EXPECT_EQ(WString(b), u"Reverb");
    SysFreeString(b);
}

TEST(Bstr, KeepsEmbeddedNulsAndTerminates)
{
    const WCHAR text[] = {u'a', 0, u'b'};
    BSTR b = SysAllocStringLen(text, 3);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(SysStringLen(b), 3u);
    EXPECT_EQ(BstrView(b), WStringView(text, 3));
    EXPECT_EQ(b[3], 0);
    SysFreeString(b);
}

TEST(Bstr, NullTextGivesZeroedCharactersOrNothing)
{
    BSTR zeros = SysAllocStringLen(nullptr, 4);
    ASSERT_NE(zeros, nullptr);
    EXPECT_EQ(SysStringLen(zeros), 4u);
    for (int i = 0; i <= 4; ++i)
        EXPECT_EQ(zeros[i], 0);
    SysFreeString(zeros);

    // A null source gives no string, while an empty literal gives a real zero-length BSTR that
    // must still be freed.
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    BSTR empty = SysAllocString(u"");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(SysStringLen(empty), 0u);
    SysFreeString(empty);
}

TEST(Bstr, NullIsAValidEmptyBstr)
{
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);
    EXPECT_TRUE(BstrView(nullptr).empty());
    SysFreeString(nullptr);
}

TEST(Bstr, RefusesImpossibleLengths)
{
    // Both lengths are refused with null rather than being allocated.
    EXPECT_EQ(SysAllocStringLen(nullptr, 0xFFFFFFFFu), nullptr);
    EXPECT_EQ(SysAllocStringLen(nullptr, kMaxBstrLength + 1), nullptr);
}

TEST(Bstr, ConvertsFromUtf8)
{
    BSTR b = SysAllocStringFromUtf8("Fl\xC3\xA4nger");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(BstrView(b), u"Fl\u00E4nger");
    SysFreeString(b);
}

}  // namespace
