/*
 * Checks clipboard ownership and lifetime through the Win32 clipboard calls. One logged window
 * opens the clipboard, which locks out the other, and fills it with text and a registered format.
 * The test then checks what each window can read, what survives win_testing::ResetClipboard, and
 * that emptying the clipboard removes the text for everyone.
 */
#include "platform/win/tests/win_fixture.h"
#include "platform/win/transfer/clipboard.h"

#include <cstring>
#include <string>

using namespace win_tests;

namespace {

using Clipboard = WinTest;

// Copies the text and its terminator into a movable global block. The block is not freed here:
// once SetClipboardData succeeds, the clipboard owns it.
HGLOBAL Text(const char* text)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
    std::strcpy(static_cast<char*>(GlobalLock(block)), text);
    GlobalUnlock(block);
    return block;
}

// Gives the CF_TEXT contents as hwnd would see them. The result is empty when there is no text,
// and is the marker "<not open>" when the clipboard is held elsewhere, so a lock shows up as its
// own mismatch.
std::string ReadText(HWND hwnd)
{
    std::string out;
    if (!OpenClipboard(hwnd)) return "<not open>";
    if (HGLOBAL block = GetClipboardData(CF_TEXT)) {
        out = static_cast<const char*>(GlobalLock(block));
        GlobalUnlock(block);
    }
    CloseClipboard();
    return out;
}

TEST_F(Clipboard, TextOutlivesTheProcessAndOtherFormatsStayInIt)
{
    WindowLog log;
    HWND a = CreateLogged(&log);
    HWND b = CreateLogged(&log);
    UINT record = RegisterClipboardFormat("ZarnStripSettings");
    ASSERT_TRUE(OpenClipboard(a));
    EXPECT_FALSE(OpenClipboard(b)); // a holds it
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_NE(SetClipboardData(CF_TEXT, Text("Reverb – Hall 2")), nullptr);
    EXPECT_NE(SetClipboardData(record, Text("strip 3")), nullptr);
    ASSERT_TRUE(CloseClipboard());
    // EmptyClipboard made a, the window that had it open, the owner, and closing keeps it so.
    EXPECT_EQ(GetClipboardOwner(), a);
    EXPECT_TRUE(IsClipboardFormatAvailable(record));
    // Once a has closed the clipboard, b can open it and read the text.
    EXPECT_EQ(ReadText(b), "Reverb – Hall 2");

    // A fresh process sees the text, not the process's own format.
    win_testing::ResetClipboard();
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(record));
    EXPECT_EQ(ReadText(b), "Reverb – Hall 2");

    // Emptied and closed: the text is gone for everyone.
    ASSERT_TRUE(OpenClipboard(b));
    EmptyClipboard();
    CloseClipboard();
    win_testing::ResetClipboard();
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(SetClipboardData(CF_TEXT, Text("x")), nullptr); // not open
}

} // namespace
