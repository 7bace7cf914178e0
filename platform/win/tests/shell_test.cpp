#include "platform/gdi/gdi.h"
#include "platform/testing/patience.h"
#include "platform/testing/temp_places.h"
#include "platform/win/dialogs/dialogs.h"
#include "platform/win/input/focus.h"
#include "platform/win/shell/path_compact.h"
#include "platform/win/shell/shell.h"
#include "platform/win/shell/shell_execute.h"
#include "platform/win/shell/shell_testing.h"
#include "platform/win/tests/win_fixture.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace win_tests;

namespace {

using Shell = WinTest;

// Every icon is registered with this callback message, so ActOnTrayIcon delivers it to the window
// and the log can count it.
constexpr UINT kTrayMessage = WM_APP + 7;

// Fills in only the fields these tests read, and copies the tip into szTip without going past its
// last byte.
NOTIFYICONDATA Icon(HWND hwnd, UINT id, UINT flags, const char* tip)
{
    NOTIFYICONDATA d;
    d.hWnd = hwnd;
    d.uID = id;
    d.uFlags = flags;
    d.uCallbackMessage = kTrayMessage;
    std::strncpy(d.szTip, tip, sizeof d.szTip - 1);
    return d;
}

TEST_F(Shell, TheTrayKeepsIconsRecordsRequestsAndInjectsCallbacks)
{
    WindowLog log;
    HWND w = CreateLogged(&log);
    struct Step {
        DWORD message;
        UINT id;
        UINT flags;
        const char* tip;
        BOOL result;
        std::size_t iconsAfter;
    };
    // Each row is one request, the answer expected and the icon count after it. Adding id 1 twice
    // fails the second time, modifying id 2 before it exists fails, and deleting id 2 again after
    // it is gone fails.
    const Step steps[] = {
        {NIM_ADD, 1, NIF_MESSAGE | NIF_TIP, "Mixer", TRUE, 1},
        {NIM_ADD, 1, NIF_MESSAGE, "", FALSE, 1}, // already there
        {NIM_MODIFY, 1, NIF_TIP, "Mixer - muted", TRUE, 1},
        {NIM_MODIFY, 2, NIF_TIP, "no such icon", FALSE, 1},
        {NIM_ADD, 2, NIF_TIP, "silent", TRUE, 2},
        {NIM_DELETE, 2, 0, "", TRUE, 1},
        {NIM_DELETE, 2, 0, "", FALSE, 1},
    };
    for (const auto& s : steps) {
        NOTIFYICONDATA d = Icon(w, s.id, s.flags, s.tip);
        EXPECT_EQ(Shell_NotifyIcon(s.message, &d), s.result) << s.message << " " << s.id;
        EXPECT_EQ(win_shell::TrayIcons().size(), s.iconsAfter);
    }
    auto icons = win_shell::TrayIcons();
    EXPECT_EQ(icons[0].tip, "Mixer - muted");
    // Refused requests are recorded too, so all seven rows count, not only the four that
    // succeeded.
    EXPECT_EQ(win_shell::TrayRequests().size(), std::size(steps));

    // A right click on the icon: its callback, with the cursor in the task bar.
    ASSERT_TRUE(win_shell::ActOnTrayIcon(w, 1, WM_RBUTTONUP));
    // Id 5 was never added, so there is nothing to act on and no callback is posted.
    EXPECT_FALSE(win_shell::ActOnTrayIcon(w, 5, WM_RBUTTONUP));
    Pump();
    ASSERT_EQ(log.Count(kTrayMessage), 1);
    for (const auto& m : log.messages)
        if (m.message == kTrayMessage) {
            EXPECT_EQ(m.wParam, 1u);
            EXPECT_EQ(m.lParam, WM_RBUTTONUP);
        }
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_GT(cursor.y, 740); // below the work area

    // A shell that refuses.
    win_shell::RefuseTray(true);
    NOTIFYICONDATA d = Icon(w, 9, NIF_TIP, "x");
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &d));
}

TEST_F(Shell, HelpRequestsAreRecorded)
{
    WindowLog log;
    HWND w = CreateLogged(&log);
    // The first two calls are recorded. The third, HELP_CONTEXT without a file, is refused and
    // left out, so only two requests appear.
    EXPECT_TRUE(WinHelp(w, "VIZUZOR.ERU", HELP_CONTEXT, 132));
    EXPECT_TRUE(WinHelp(w, nullptr, HELP_QUIT, 0));
    EXPECT_FALSE(WinHelp(w, nullptr, HELP_CONTEXT, 1));
    auto asked = win_shell::HelpRequests();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].file, "VIZUZOR.ERU");
    EXPECT_EQ(asked[0].command, HELP_CONTEXT);
    EXPECT_EQ(asked[0].data, 132u);
    EXPECT_EQ(asked[1].command, HELP_QUIT);
}

TEST_F(Shell, AFileDropDeliversTheListToTheWindowThatAcceptsFiles)
{
    WindowLog log;
    std::vector<std::string> names;
    POINT where{};
    BOOL inClient = FALSE;
    // DragQueryFile with index 0xFFFFFFFF gives the count. With a null buffer it gives a name's
    // length without its terminator, so the buffer is passed as one byte longer. DragFinish
    // releases the drop once the handler is done with it.
    log.handler = [&](HWND, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (msg != WM_DROPFILES) return std::nullopt;
        auto drop = reinterpret_cast<HDROP>(wParam);
        UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            std::string name(DragQueryFile(drop, i, nullptr, 0), '\0');
            DragQueryFile(drop, i, name.data(), static_cast<UINT>(name.size() + 1));
            names.push_back(name);
        }
        inClient = DragQueryPoint(drop, &where);
        DragFinish(drop);
        return 0;
    };
    HWND frame = CreateLoggedAt(&log, kLogClass, WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
    HWND child = CreateLoggedAt(&log, kLogClass, WS_CHILD | WS_VISIBLE, {10, 10, 60, 60}, frame, 1);
    // The point lies on the child inside the frame, but no window has called DragAcceptFiles yet,
    // so the drop is refused.
    EXPECT_FALSE(win_shell::DropFiles(POINT{120, 120}, {"/banks/a.sf2"})); // nobody accepts files yet
    DragAcceptFiles(frame, TRUE);
    // Dropped on the child: the frame, its nearest ancestor that accepts files, takes them.
    ASSERT_TRUE(win_shell::DropFiles(POINT{120, 125}, {"/banks/a.sf2", "/banks/b é.sf2"}));
    Pump();
    EXPECT_EQ(names, (std::vector<std::string>{"/banks/a.sf2", "/banks/b é.sf2"}));
    EXPECT_TRUE(inClient);
    // The drop point is in the frame's client coordinates. The borderless popup's client area
    // starts at (100,100), so (120,125) becomes (20,25).
    EXPECT_EQ(where.x, 20);
    EXPECT_EQ(where.y, 25);
    (void)child;
}

} // namespace

namespace {

// A stand-in for the desktop's opener that writes its working directory and
// arguments, one a line, to `record`.
std::string RecordingOpener(const std::filesystem::path& folder, const std::filesystem::path& record)
{
    // The script writes the working directory, the argument count and each argument, one per line,
    // into a ".part" file and then renames it. AwaitLines therefore never reads a half-written
    // record.
    const auto script = folder / "opener";
    std::ofstream(script) << "#!/bin/sh\n"
                          << "{ pwd; echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > '" << record.string()
                          << ".part' && mv '" << record.string() << ".part' '" << record.string() << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script.string();
}

std::vector<std::string> AwaitLines(const std::filesystem::path& record)
{
    // Waits until the record exists, then removes it after reading, so the next case waits for a
    // record of its own.
    testing_support::Eventually([&] { return std::filesystem::exists(record); });
    std::vector<std::string> lines;
    std::ifstream in(record);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::filesystem::remove(record);
    return lines;
}

bool Opened(HINSTANCE answer)
{
    // ShellExecute's Win32 convention: values above 32 mean success, and smaller ones are error
    // codes.
    return reinterpret_cast<std::intptr_t>(answer) > 32;
}

} // namespace

TEST_F(Shell, ShellExecuteOpensTheTargetAsOneArgumentOfTheDesktopsOpener)
{
    const auto folder = std::filesystem::canonical(testing_support::CurrentPlaces().root());
    const auto record = folder / "opened";
    win_shell::SetOpenerForTesting(RecordingOpener(folder, record));
    std::filesystem::create_directory(folder / "Snapshots");
    // A name with a space, and one starting with a dash and holding shell metacharacters, must
    // reach the opener as one untouched argument.
    for (const char* name : {"Live set.snp", "-rf; echo x"})
        std::ofstream(folder / "Snapshots" / name) << "x";
    const std::string snapshots = (folder / "Snapshots").string();

    // A null operation acts as open, and "OPEN" is matched regardless of case. A relative file is
    // resolved against the directory, and "/../" is normalized away. URLs pass unchanged, and the
    // "--ignored" parameters never reach the opener, so the count line is always 1.
    struct Case {
        const char* operation;
        std::string file;
        const char* directory;
        std::string argument; // as the opener gets it
        std::string workingDirectory;
    } cases[] = {
        {"open", "Live set.snp", snapshots.c_str(), snapshots + "/Live set.snp", snapshots},
        {nullptr, "./-rf; echo x", snapshots.c_str(), snapshots + "/-rf; echo x", snapshots},
        {"OPEN", snapshots + "/../Snapshots/Live set.snp", nullptr, snapshots + "/Live set.snp", ""},
        {"open", "https://example.org/a b?x=1&y=$(id)", nullptr, "https://example.org/a b?x=1&y=$(id)", ""},
        {"open", "mailto:desk@example.org", nullptr, "mailto:desk@example.org", ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(
            Opened(ShellExecute(nullptr, c.operation, c.file.c_str(), "--ignored", c.directory, SW_SHOWNORMAL)))
            << c.file;
        const auto lines = AwaitLines(record);
        ASSERT_EQ(lines.size(), 3u) << c.file;
        // An empty workingDirectory marks a case with no directory given, where the opener's
        // working directory is not checked.
        if (!c.workingDirectory.empty()) {
            EXPECT_EQ(lines[0], c.workingDirectory);
        }
        EXPECT_EQ(lines[1], "1") << c.file;
        EXPECT_EQ(lines[2], c.argument);
    }
}

TEST_F(Shell, ShellExecuteRefusesWhatItCannotOpen)
{
    const auto folder = std::filesystem::canonical(testing_support::CurrentPlaces().root());
    win_shell::SetOpenerForTesting(RecordingOpener(folder, folder / "opened"));
    // A missing file gives SE_ERR_FNF, a missing folder SE_ERR_PNF, an empty name SE_ERR_FNF, and
    // verbs other than open SE_ERR_NOASSOC.
    struct Case {
        const char* operation;
        std::string file;
        std::intptr_t answer;
    } cases[] = {
        {"open", (folder / "missing.snp").string(), SE_ERR_FNF},
        {"open", (folder / "no folder" / "missing.snp").string(), SE_ERR_PNF},
        {"open", "", SE_ERR_FNF},
        {"print", (folder / "opener").string(), SE_ERR_NOASSOC},
        {"runas", (folder / "opener").string(), SE_ERR_NOASSOC},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reinterpret_cast<std::intptr_t>(
                      ShellExecute(nullptr, c.operation, c.file.c_str(), nullptr, nullptr, SW_SHOWNORMAL)),
                  c.answer)
            << c.operation << " " << c.file;
    // None of the refused calls ran the opener, since it would have left the record behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "opened"));

    // With an opener that does not exist, the URL cannot be handed over and ShellExecute answers
    // 0.
    win_shell::SetOpenerForTesting((folder / "no-opener").string());
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(
                  ShellExecute(nullptr, "open", "https://example.org", nullptr, nullptr, SW_SHOWNORMAL)),
              0);
}

TEST_F(Shell, MessageBeepIsRecordedInOrder)
{
    // Any value, even 0xFFFFFFFF, is accepted and recorded in call order. Reset empties the list.
    EXPECT_TRUE(MessageBeep(0xFFFFFFFF));
    EXPECT_TRUE(MessageBeep(MB_ICONEXCLAMATION));
    EXPECT_TRUE(MessageBeep(MB_OK));
    EXPECT_EQ(win_shell::Beeps(), (std::vector<UINT> {0xFFFFFFFF, MB_ICONEXCLAMATION, MB_OK}));
    win_shell::Reset();
    EXPECT_TRUE(win_shell::Beeps().empty());
}

// A path too wide for its room keeps its file's name and as much of its
// start as fits, "..." between; a name too wide alone keeps its extension;
// never cut inside a character.
TEST(PathCompactPath, KeepsTheNameAndTheStartThatFits)
{
    // The font is selected into a memory DC, and the width lambda measures in that same font. Each
    // case's room is then exactly the pixel width of its expected text.
    HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    auto width = [dc](const std::string& text) {
        SIZE size{};
        GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
        return static_cast<int>(size.cx);
    };
    // In the last case the room is one pixel short of also holding "ú". Its two UTF-8 bytes are
    // dropped together rather than leaving the lone lead byte.
    const std::string path = "/home/user/music/Strings.sf2";
    const struct {
        const char* what;
        std::string path;
        int width;
        std::string shown;
    } cases[] = {
        {"fits", path, width(path), path},
        {"cut in its folders", path, width("/home/u.../Strings.sf2"), "/home/u.../Strings.sf2"},
        {"too narrow even for the name", path, 1, ".../...gs.sf2"},
        {"a name too wide alone loses its middle", "/banks/Concert Grand Piano XL.sf2",
         width(".../Concert...XL.sf2"), ".../Concert...XL.sf2"},
        {"no folder: the name loses its middle", "Wide Strings.sf2", width("Wide...gs.sf2"), "Wide...gs.sf2"},
        {"a character is not cut in half", "/M\xC3\xBAsica/b.sf2",
         width("/M.../b.sf2") + width("\xC3\xBA") - 1, "/M.../b.sf2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathCompactPath(dc, c.path, c.width), c.shown) << c.what;
    // The stock font is selected out again before the DC is deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
}
