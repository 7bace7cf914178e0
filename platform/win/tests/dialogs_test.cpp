/*
 * Tests the scripted common dialogs: message boxes, open and save file dialogs and the folder
 * browser take the answers queued through win_script before each call. The tests check both what
 * each call returns and what win_script records as asked. Each case queues its answers first and
 * then makes the ordinary Win32 call, which is expected to return at once with the scripted
 * answer, or the default one when nothing is queued. The file cases share the Open helper, which
 * returns the result, the chosen name and CommDlgExtendedError together. ZARN_HOME names the
 * folder where files are written and looked for.
 */
#include "platform/win/dialogs/dialogs.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/tests/win_fixture.h"
#include "platform/win/windows/window_geometry.h"

#include <cstring>
#include <filesystem>
#include <fstream>

using namespace win_tests;
namespace fs = std::filesystem;

namespace {

using Dialogs = WinTest;

TEST_F(Dialogs, MessageBoxesTakeScriptedAnswersOrTheDefaultButton)
{
    WindowLog log;
    HWND owner = CreateLogged(&log);
    // Only the first box takes this IDNO. The two after it are unscripted and come back with their
    // default button: IDOK for a lone OK, and IDCANCEL for retry/cancel, where MB_DEFBUTTON2 makes
    // the second button the default.
    win_script::AnswerMessageBox(IDNO);
    EXPECT_EQ(MessageBox(owner, "Quit?", "Qor Zarn Mixer", MB_YESNO | MB_ICONWARNING), IDNO);
    EXPECT_EQ(MessageBox(nullptr, "Saved.", "Mixer", MB_OK), IDOK);
    EXPECT_EQ(MessageBox(owner, "Retry?", "Mixer", MB_RETRYCANCEL | MB_DEFBUTTON2), IDCANCEL);
    auto asked = win_script::MessageBoxesAsked();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].text, "Quit?");
    EXPECT_EQ(asked[0].type, MB_YESNO | MB_ICONWARNING);
    EXPECT_TRUE(asked[0].scripted);
    // asked[2] is the retry box, which was answered by default rather than by the script.
    EXPECT_FALSE(asked[2].scripted);
    // The owner was disabled while the box was up, and is enabled again.
    EXPECT_EQ(log.Count(WM_ENABLE), 4);
    // The count of four fits the two boxes that name owner, with one disable and one enable each;
    // the box with a null owner adds none to owner's log.
    EXPECT_TRUE(IsWindowEnabled(owner));
}

// A box or a file dialog the script answers is closed at once: the focus is
// back in the control of the owner that had it, as after a person's close.
TEST_F(Dialogs, AnsweredBoxesAndFileDialogsLeaveTheFocusWhereItWas)
{
    WindowLog log;
    HWND owner = CreateLogged(&log, nullptr, WS_POPUP | WS_VISIBLE);
    HWND control = CreateLogged(&log, owner, WS_CHILD | WS_VISIBLE);
    SetActiveWindow(owner);
    SetFocus(control);
    ASSERT_EQ(GetFocus(), control);
    // The unscripted OK box returns IDOK at once, and the focus must still be on the child control
    // rather than on the owner itself.
    EXPECT_EQ(MessageBox(owner, "No help.", "Mixer", MB_OK), IDOK);
    EXPECT_EQ(GetFocus(), control);
    char file[MAX_PATH] = {};
    OPENFILENAME ofn{};
    ofn.hwndOwner = owner;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    // Nothing is queued, so the open dialog counts as cancelled and returns FALSE; what is checked
    // here is only the focus afterwards.
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(GetFocus(), control);
}

struct OpenResult {
    BOOL ok;
    std::string file;
    DWORD error;
};

// Runs one open or save dialog with no owner and a name buffer of bufferSize characters, returning
// the result, the name and the extended error. An unset buffer gives an empty file string.
OpenResult Open(DWORD flags, bool save, DWORD bufferSize = 260)
{
    std::vector<char> buffer(bufferSize, '\0');
    std::strcpy(buffer.data(), "");
    OPENFILENAME ofn;
    // Description and pattern pairs, each ending in NUL, closed by an extra NUL. The record check
    // below expects two pairs, with *.fxs as the first pattern.
    ofn.lpstrFilter = "Effect settings\0*.fxs\0All files\0*.*\0";
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = bufferSize;
    ofn.lpstrDefExt = "fxs";
    ofn.Flags = flags;
    BOOL ok = save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn);
    // Reads all bufferSize bytes so that nothing after an embedded NUL is lost, then cuts the
    // trailing zeros. On an all-zero buffer find_last_not_of gives npos, and npos + 1 wraps to 0,
    // which empties the string.
    std::string file(buffer.data(), bufferSize);
    file.erase(file.find_last_not_of('\0') + 1);
    // CommDlgExtendedError is read after the call, so it reports the dialog that just ran.
    return {ok, file, CommDlgExtendedError()};
}

TEST_F(Dialogs, FileDialogsAnswerAsTheirFlagsAllow)
{
    const fs::path dir = fs::path(std::getenv("ZARN_HOME"));
    const std::string existing = (dir / "warm.fxs").string();
    // Creates the file that the existing-file and overwrite cases need.
    std::ofstream(existing) << "x";
    const std::string missing = (dir / "none.fxs").string();
    struct Case {
        const char* name;
        std::function<void()> script;
        DWORD flags;
        bool save;
        OpenResult expected;
    };
    // Each case queues its script and then runs Open. The expected file is compared only when ok
    // is expected, so the buffer of a failed dialog is never checked.
    const Case cases[] = {
        {"an existing file opens",
         [&] { win_script::AnswerFileDialog({existing}); },
         OFN_FILEMUSTEXIST,
         false,
         {TRUE, existing, 0}},
        {"a missing file must exist",
         [&] { win_script::AnswerFileDialog({missing}); },
         OFN_FILEMUSTEXIST,
         false,
         {FALSE, "", FNERR_INVALIDFILENAME}},
        {"cancelled", [] { win_script::CancelFileDialog(); }, 0, false, {FALSE, "", 0}},
        {"unscripted is cancelled", [] {}, 0, false, {FALSE, "", 0}},
        {"save adds the default extension",
         [&] { win_script::AnswerFileDialog({(dir / "cold").string()}); },
         0,
         true,
         {TRUE, (dir / "cold.fxs").string(), 0}},
        {"replacing asks, and yes replaces",
         [&] {
             // The overwrite prompt is a message box, so its answer is queued after the file
             // answer, in the order the two are asked.
             win_script::AnswerFileDialog({existing});
             win_script::AnswerMessageBox(IDYES);
         },
         OFN_OVERWRITEPROMPT,
         true,
         {TRUE, existing, 0}},
        {"replacing asks, and no cancels",
         [&] {
             win_script::AnswerFileDialog({existing});
             win_script::AnswerMessageBox(IDNO);
         },
         OFN_OVERWRITEPROMPT,
         true,
         {FALSE, "", 0}},
        {"several files need OFN_ALLOWMULTISELECT",
         [&] {
             // Two names without OFN_ALLOWMULTISELECT are expected to fail as an invalid file
             // name.
             win_script::AnswerFileDialog({existing, missing});
         },
         0,
         false,
         {FALSE, "", FNERR_INVALIDFILENAME}},
    };
    for (const auto& c : cases) {
        // Clears the answers and records left by the case before, so an answer one case didn't use
        // can't reach the next.
        win_script::Reset();
        c.script();
        OpenResult r = Open(c.flags, c.save);
        EXPECT_EQ(r.ok, c.expected.ok) << c.name;
        EXPECT_EQ(r.error, c.expected.error) << c.name;
        if (c.expected.ok) {
            EXPECT_EQ(r.file, c.expected.file) << c.name;
        }
    }
    // What the program asked is recorded.
    win_script::Reset();
    win_script::CancelFileDialog();
    Open(0, false);
    auto asked = win_script::FileDialogsAsked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].filters.size(), 2u);
    EXPECT_EQ(asked[0].filters[0].second, "*.fxs");
    EXPECT_EQ(asked[0].defaultExt, "fxs");
    // A buffer too small for the choice.
    win_script::AnswerFileDialog({existing});
    // The path of warm.fxs is at least the nine characters of "/warm.fxs" plus its NUL, so it
    // can't fit in eight, and the dialog is expected to fail with FNERR_BUFFERTOOSMALL.
    OpenResult small = Open(0, false, 8);
    EXPECT_FALSE(small.ok);
    EXPECT_EQ(small.error, FNERR_BUFFERTOOSMALL);
}

TEST_F(Dialogs, MultipleSelectionListsTheFolderThenTheNames)
{
    const fs::path dir = fs::path(std::getenv("ZARN_HOME"));
    win_script::AnswerFileDialog({(dir / "a.fxs").string(), (dir / "b.fxs").string()});
    char buffer[512] = {};
    OPENFILENAME ofn;
    ofn.lpstrFile = buffer;
    ofn.nMaxFile = sizeof buffer;
    ofn.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER;
    ASSERT_TRUE(GetOpenFileName(&ofn));
    // With multiple selection the buffer holds the folder, ended by a NUL, and then each name
    // ended by a NUL. nFileOffset points at the first name, one past the folder's NUL.
    EXPECT_EQ(std::string(buffer), dir.string());
    EXPECT_EQ(ofn.nFileOffset, dir.string().size() + 1);
    EXPECT_STREQ(buffer + ofn.nFileOffset, "a.fxs");
    // "a.fxs" is five characters plus its NUL, so the second name begins six characters further
    // on.
    EXPECT_STREQ(buffer + ofn.nFileOffset + 6, "b.fxs");
}

TEST_F(Dialogs, TheFolderBrowserAnswersAnExistingFolder)
{
    const std::string home = std::getenv("ZARN_HOME");
    win_script::AnswerFolderBrowser(home);
    BROWSEINFO info;
    char name[MAX_PATH];
    info.pszDisplayName = name;
    info.lpszTitle = "Choose the bank folder";
    // The queued folder exists, so an item list comes back. SHGetPathFromIDList turns it back into
    // the same path, and ILFree releases it.
    PIDLIST_ABSOLUTE pidl = SHBrowseForFolder(&info);
    ASSERT_NE(pidl, nullptr);
    char path[MAX_PATH];
    ASSERT_TRUE(SHGetPathFromIDList(pidl, path));
    EXPECT_EQ(std::string(path), home);
    ILFree(pidl);
    // A folder that isn't there is expected to make the browser return null.
    win_script::AnswerFolderBrowser(home + "/missing");
    EXPECT_EQ(SHBrowseForFolder(&info), nullptr);
    // The browser's title is kept in the same record as the file dialogs; index 0 is the first
    // browse of this test.
    EXPECT_EQ(win_script::FileDialogsAsked()[0].title, "Choose the bank folder");
}

} // namespace
