// CString and the collection helpers: the members the programs call, with
// out-of-range positions clamped and formats that cannot read garbage.
#include "platform/afx/afx_string.h"
#include "platform/afx/tests/notes_ids.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// One row of the table: a label shown on failure, a lambda taking one part of the text, and the
// part it must give.
struct PartCase {
    const char* what;
    CString (*part)(const CString&);
    const char* expected;
};

TEST(CStringTest, PartsAreClampedToTheText)
{
    // Thirteen characters with s at index 5 and the dot at 9, so Mid(5, 4) is song and Mid(9, 100)
    // clamps to .wav; a negative start reads from 0.
    const CString text("C:\\a\\song.wav");
    const PartCase cases[] = {
        {"Mid from 5", [](const CString& s) { return s.Mid(5); }, "song.wav"},
        {"Mid(5, 4)", [](const CString& s) { return s.Mid(5, 4); }, "song"},
        {"Mid past the end", [](const CString& s) { return s.Mid(40); }, ""},
        {"Mid from a negative start", [](const CString& s) { return s.Mid(-3, 2); }, "C:"},
        {"Mid with a count past the end", [](const CString& s) { return s.Mid(9, 100); }, ".wav"},
        {"Mid with a negative count", [](const CString& s) { return s.Mid(2, -1); }, ""},
        {"Left(2)", [](const CString& s) { return s.Left(2); }, "C:"},
        {"Left beyond the text", [](const CString& s) { return s.Left(99); }, "C:\\a\\song.wav"},
        {"Right(3)", [](const CString& s) { return s.Right(3); }, "wav"},
        {"Right beyond the text", [](const CString& s) { return s.Right(99); }, "C:\\a\\song.wav"},
        {"Right(-1)", [](const CString& s) { return s.Right(-1); }, ""},
    };
    for (const PartCase& c : cases)
        EXPECT_EQ(c.part(text), c.expected) << c.what;
}

TEST(CStringTest, FindAnswersPositionsOrMinusOne)
{
    const CString text("song.BAK.wav");
    EXPECT_EQ(text.Find('.'), 4);
    EXPECT_EQ(text.Find('.', 5), 8);
    EXPECT_EQ(text.Find('x'), -1);
    EXPECT_EQ(text.Find(".wav"), 8);
    // BAK begins at 5, before the start at 6, so the search misses it.
    EXPECT_EQ(text.Find("BAK", 6), -1);
    EXPECT_EQ(text.Find("s", 99), -1);
    // A negative start is treated as 0, so the s at index 0 is found.
    EXPECT_EQ(text.Find('s', -4), 0);
    EXPECT_EQ(text.Find(static_cast<const char*>(nullptr)), -1);
    EXPECT_EQ(text.ReverseFind('.'), 8);
    EXPECT_EQ(text.ReverseFind('/'), -1);
    // B at 5 is the first position holding either character; K is at 7.
    EXPECT_EQ(text.FindOneOf("KB"), 5);
    EXPECT_EQ(text.FindOneOf("xyz"), -1);
}

TEST(CStringTest, FormatIsTypeSafe)
{
    CString text;
    text.Format("%d file%s converted successfully.", 3, "s");
    EXPECT_EQ(text, "3 files converted successfully.");
    CString name("song.wav");
    text.Format("%s is already in the file list.", name);
    EXPECT_EQ(text, "song.wav is already in the file list.");
    // A missing or mismatched argument stays literal instead of reading garbage.
    text.Format("%s doesn't have a sample rate of %d.", name);
    EXPECT_EQ(text, "song.wav doesn't have a sample rate of %d.");
    // A string given for %d does not match, so the specifier stays as written.
    text.Format("Percent Done: %d", "forty");
    EXPECT_EQ(text, "Percent Done: %d");
}

TEST(CStringTest, FormatAndLoadStringReadTheResourceChain)
{
    CString text;
    EXPECT_TRUE(text.Format(IDS_PAIR_FORMAT, 3, 4));
    EXPECT_EQ(text, "Wave 3/4");
    EXPECT_TRUE(text.LoadString(IDS_PLAIN_TEXT));
    EXPECT_EQ(text, "Select New User Bank");
    // A missing string empties the text and says so.
    EXPECT_FALSE(text.LoadString(9999));
    EXPECT_TRUE(text.IsEmpty());
    text = "kept";
    // The earlier text is discarded too, not left unchanged, when the id has no string.
    EXPECT_FALSE(text.Format(9999u, 1));
    EXPECT_TRUE(text.IsEmpty());
}

TEST(CStringTest, CaseTrimAndEditing)
{
    CString ext("sbk");
    EXPECT_EQ(ext.CompareNoCase("SBK"), 0);
    EXPECT_LT(ext.CompareNoCase("SBL"), 0);
    // Compared case-sensitively, sbk sorts after SBK because lowercase letters have higher
    // character codes.
    EXPECT_GT(ext.Compare("SBK"), 0);
    EXPECT_EQ(ext.MakeUpper(), "SBK");
    EXPECT_EQ(CString("MiXeD").MakeLower(), "mixed");

    CString tag("  Bass  \t");
    // Each trim works on a copy, so tag keeps its spaces and tab for the next line.
    EXPECT_EQ(CString(tag).Trim(), "Bass");
    EXPECT_EQ(CString(tag).TrimLeft(), "Bass  \t");
    EXPECT_EQ(CString(tag).TrimRight(), "  Bass");
    EXPECT_EQ(CString("   ").Trim(), "");
    EXPECT_EQ(CString("x--").TrimRight("-"), "x");

    CString path("a/b/c");
    EXPECT_EQ(path.Replace('/', '\\'), 2);
    EXPECT_EQ(path, "a\\b\\c");
    CString pattern("aXaXa");
    // Replace counts the occurrences it replaced and does not rescan inserted text: each of the
    // three a becomes aa, giving aaXaaXaa.
    EXPECT_EQ(pattern.Replace("a", "aa"), 3);
    EXPECT_EQ(pattern, "aaXaaXaa");
    EXPECT_EQ(pattern.Replace("", "z"), 0);
    EXPECT_EQ(pattern.Remove('X'), 2);
    EXPECT_EQ(pattern, "aaaaaa");

    CString word("wav");
    EXPECT_EQ(word.Insert(0, '.'), 4);
    // A position past the end appends, so .wav becomes .wave and the answer is the new length 5.
    EXPECT_EQ(word.Insert(99, "e"), 5);
    EXPECT_EQ(word, ".wave");
    EXPECT_EQ(word.Delete(4, 10), 4);
    // A negative position deletes nothing, so the length stays 4.
    EXPECT_EQ(word.Delete(-1), 4);
    EXPECT_EQ(word, ".wav");
    EXPECT_EQ(word.GetAt(1), 'w');
    // GetAt past the last character gives '\0', and SetAt out of range leaves the text as it is.
    EXPECT_EQ(word.GetAt(4), '\0');
    word.SetAt(10, 'x');
    EXPECT_EQ(word, ".wav");
}

TEST(CStringTest, BuffersFilledInPlaceTakeTheirTerminator)
{
    CString text;
    // GetBuffer(260) gives room to write into; ReleaseBuffer without a length takes the text up to
    // its terminator, 9 characters here.
    char* buffer = text.GetBuffer(260);
    std::strcpy(buffer, "C:\\SRCOut");
    text.ReleaseBuffer();
    EXPECT_EQ(text, "C:\\SRCOut");
    EXPECT_EQ(text.GetLength(), 9);
    std::memcpy(text.GetBufferSetLength(4), "abcd", 4);
    // With a length, ReleaseBuffer keeps just that many characters: abcd becomes ab.
    text.ReleaseBuffer(2);
    EXPECT_EQ(text, "ab");
}

TEST(CStringTest, ItIsAStdStringAndAConstCharPointer)
{
    CString a("Wave");
    const std::string& asStd = a;
    EXPECT_EQ(asStd, "Wave");
    const char* asPointer = a;
    EXPECT_STREQ(asPointer, "Wave");
    CString sum = a + " " + CString("Sub");
    EXPECT_EQ(sum, "Wave Sub");
    EXPECT_EQ(CString(a + "s").Mid(4), "s");
    EXPECT_EQ(CString(static_cast<const char*>(nullptr)), "");
    // The (text, 3) form takes the first three characters, while ('-', 3) repeats the character
    // three times.
    EXPECT_EQ(CString("abcdef", 3), "abc");
    EXPECT_EQ(CString('-', 3), "---");
    a += '!';
    a += std::string("?");
    EXPECT_EQ(a, "Wave!?");
}

TEST(CollectionTest, SetAndInsertGrowPastTheEnd)
{
    CStringArray names;
    // Setting index 2 of an empty array pads indexes 0 and 1 with empty strings.
    SetAtGrow(names, 2, CString("User 3"));
    EXPECT_EQ(names, (CStringArray{"", "", "User 3"}));
    InsertAtGrow(names, 0, "User 1");
    EXPECT_EQ(names, (CStringArray{"User 1", "", "", "User 3"}));
    // Inserting at 6 in a four-element array pads indexes 4 and 5, giving size 7.
    InsertAtGrow(names, 6, "User 7");
    EXPECT_EQ(names.size(), 7u);
    EXPECT_EQ(names[6], "User 7");

    CWordArray channels;
    InsertAtGrow(channels, 0, WORD{4});
    SetAtGrow(channels, 1, WORD{9});
    EXPECT_EQ(channels, (CWordArray{4, 9}));
}

} // namespace
