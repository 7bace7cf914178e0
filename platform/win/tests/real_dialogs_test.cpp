// The real message box and file dialogs, worked by injected keys and clicks
// while their modal loops run, with the answers they give the program.
#include "platform/gdi/gdi.h"
#include "platform/gdi/testing/drawing_recorder.h"
#include "platform/win/controls/list_types.h"
#include "platform/win/dialogs/dialog_box.h"
#include "platform/win/dialogs/dialogs.h"
#include "platform/win/dialogs/folder_listing.h"
#include "platform/win/dialogs/real_dialogs.h"
#include "platform/win/dialogs/ui_text.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/painting/paint.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/testing/text_clearance.h"
#include "platform/win/tests/win_fixture.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using win_tests::WinTest;
namespace fs = std::filesystem;

// The real dialogs answer, and a hidden driver window runs the test's steps
// one at a time from inside their modal loops.
class RealDialogs : public WinTest {
  protected:
    using Step = std::function<void(HWND dialog)>;

    // Installs the real presenter, so the program's MessageBox and file dialog calls open the real
    // dialogs. It also gives the driver window a handler that runs the steps one at a time as
    // posted messages arrive. TearDown puts back a null presenter before the base class tears
    // down.
    void SetUp() override
    {
        WinTest::SetUp();
        win_script::SetDialogPresenter(&presenter_);
        // Only WM_APP and kWatchdog are handled here; every other message gets nullopt.
        log_.handler = [this](HWND hwnd, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
            // The generation check drops a watchdog left over from an earlier Drive. For example,
            // case 1 posts its watchdog tagged 1, and case 2's Drive raises generation_ to 2. If
            // that stale watchdog reaches case 2's dialog, its tag does not match and it does
            // nothing.
            if (msg == kWatchdog) {
                // Reached inside the dialog's loop only when the last step did
                // not end it: end it so that the test fails instead of hanging.
                if (wParam == generation_ && IsWindow(GetActiveWindow())) {
                    ADD_FAILURE() << "the dialog is still up after the last step";
                    EndDialog(GetActiveWindow(), IDCANCEL);
                }
                return 0;
            }
            if (msg != WM_APP) return std::nullopt;
            // A WM_APP that arrives after every step has run does nothing.
            if (next_ < steps_.size()) {
                // The dialog is taken to be this thread's active window when the message is
                // dispatched. So a step acts on whichever box is on top, such as the "already
                // exists" box raised inside a save dialog.
                HWND dialog = GetActiveWindow();
                steps_[next_++](dialog);
                // Posting rather than looping lets the dialog take in the injected input between
                // steps. With three steps, the first two WM_APPs each post another WM_APP. The
                // third raises next_ to 3 and posts kWatchdog instead.
                PostMessage(hwnd, next_ < steps_.size() ? WM_APP : kWatchdog, generation_, 0);
            }
            return 0;
        };
        // The driver is a logged window whose handler is log_.handler. owner_ is the visible
        // top-level window that the dialogs under test are given as their owner.
        driver_ = win_tests::CreateLogged(&log_);
        owner_ = CreateWindowEx(0, win_tests::kLogClass, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                                600, 450, nullptr, nullptr, nullptr, &ownerLog_);
    }
    void TearDown() override
    {
        win_script::SetDialogPresenter(nullptr);
        WinTest::TearDown();
    }

    // The steps run once the next dialog is up.
    void Drive(std::vector<Step> steps)
    {
        // Drive must come before the call that opens the dialog. The posted WM_APP is dispatched
        // by the dialog's own modal loop, which is what lets the steps run while the call blocks.
        steps_ = std::move(steps);
        next_ = 0;
        // Each Drive gets a new generation, so only its own watchdog can end a dialog.
        ++generation_;
        PostMessage(driver_, WM_APP, 0, 0);
    }

    // Returns the centre of the control's window rectangle in screen coordinates, the form Click
    // takes. Integer halves round down: left 100 and right 181 give 140.
    static POINT CenterOf(HWND control)
    {
        RECT r;
        GetWindowRect(control, &r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    static Step Press(int vk)
    {
        return [vk](HWND) { win_input::PressAndReleaseKey(vk); };
    }

    // Alt stays down across the key, so the dialog receives Alt plus that key as one mnemonic.
    static Step AltKey(int vk)
    {
        return [vk](HWND) {
            win_input::PressKey(VK_MENU);
            win_input::PressAndReleaseKey(vk);
            win_input::ReleaseKey(VK_MENU);
        };
    }

    // The control is looked up by id in the dialog handed to the step when the step runs, not when
    // the step is built.
    static Step ClickOn(int id)
    {
        return [id](HWND d) { win_input::Click(CenterOf(GetDlgItem(d, id))); };
    }

    // Paints the dialog, and writes its picture where ZARN_SCREENSHOTS says;
    // what is pictured shows its texts whole and its controls apart.
    static void Look(HWND dialog, const std::string& name)
    {
        // Pending painting is done first, so the picture and the layout check see the dialog as
        // drawn.
        UpdateWindow(dialog);
        if (const char* folder = std::getenv("ZARN_SCREENSHOTS"))
            WriteWindowPng(dialog, std::string(folder) + "/" + name + ".png");
        // The layout check runs on every call; the picture is written only when ZARN_SCREENSHOTS
        // is set.
        EXPECT_THAT(win_testing::LayoutFaults(dialog), ::testing::IsEmpty()) << name;
    }

    static std::string TextOf(HWND dialog, int id)
    {
        // Texts longer than the buffer come back cut to fit it.
        char text[512];
        GetDlgItemText(dialog, id, text, sizeof text);
        return text;
    }

    win_dialogs::RealDialogPresenter presenter_;
    win_tests::WindowLog log_, ownerLog_;
    HWND driver_ = nullptr;
    HWND owner_ = nullptr;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    // Counts Drive calls; it is posted with each step message and matched by the watchdog.
    WPARAM generation_ = 0;
    // A message number of its own, so the handler can tell it apart from the step messages sent as
    // WM_APP.
    static constexpr UINT kWatchdog = WM_APP + 1;
};

TEST_F(RealDialogs, MessageBoxAnswersTheButtonPressed)
{
    struct Case {
        const char* what;
        UINT type;
        std::vector<Step> steps;
        int answer;
    };
    // In the third case, MB_DEFBUTTON3 names a button that a two-button box lacks, so Enter
    // answers the first button, Retry. In the "escape without cancel" case, Escape leaves the box
    // up, the middle step checks that, and 'N' answers No.
    const Case cases[] = {
        {"enter presses the first button", MB_YESNO | MB_ICONQUESTION, {Press(VK_RETURN)}, IDYES},
        {"MB_DEFBUTTON2 makes the second default", MB_YESNO | MB_DEFBUTTON2, {Press(VK_RETURN)}, IDNO},
        {"a default past the buttons is the first",
         MB_RETRYCANCEL | MB_DEFBUTTON3,
         {Press(VK_RETURN)},
         IDRETRY},
        {"escape is cancel", MB_YESNOCANCEL | MB_ICONWARNING, {Press(VK_ESCAPE)}, IDCANCEL},
        {"escape on a lone OK is OK", MB_OK | MB_ICONINFORMATION, {Press(VK_ESCAPE)}, IDOK},
        {"escape without cancel does nothing; a mnemonic answers",
         MB_YESNO,
         {Press(VK_ESCAPE), [](HWND d) { EXPECT_TRUE(IsWindowVisible(d)); }, Press('N')},
         IDNO},
        {"a click on a button",
         MB_ABORTRETRYIGNORE | MB_ICONERROR,
         {[](HWND d) { Look(d, "message_box_error"); }, ClickOn(IDIGNORE)},
         IDIGNORE},
        {"tab then space", MB_OKCANCEL, {Press(VK_TAB), Press(VK_SPACE)}, IDCANCEL},
        {"the close box is cancel", MB_OKCANCEL, {[](HWND d) { SendMessage(d, WM_CLOSE, 0, 0); }}, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drive(c.steps);
        // MessageBox blocks in its modal loop, and that loop is where the driver's posted steps
        // run.
        EXPECT_EQ(MessageBox(owner_, "The effect settings could not be loaded.", "Mixer", c.type), c.answer);
        // Equal counts show that every step ran while the box was still up.
        EXPECT_EQ(next_, c.steps.size());
        // The owner is disabled while the box is up (the next test checks this) and must be
        // enabled again once it returns.
        EXPECT_TRUE(IsWindowEnabled(owner_));
    }
}

TEST_F(RealDialogs, MessageBoxShowsItsTextIconAndButtons)
{
    const std::string text = "The file \"hall & room.fxs\" already exists.\nDo you want to replace it? This "
                             "line is long enough to be wrapped at the box's width.";
    // Capturing by reference is sound here: the step runs inside MessageBox, while text is still
    // alive.
    Drive({[&](HWND d) {
        Look(d, "message_box");
        EXPECT_EQ(TextOf(d, win_dialogs::kMessageText), text);
        char caption[64];
        GetWindowText(d, caption, sizeof caption);
        EXPECT_STREQ(caption, "Save As");
        EXPECT_NE(SendDlgItemMessage(d, win_dialogs::kMessageIcon, STM_GETICON, 0, 0), 0);
        // Focus starts on the button chosen by MB_DEFBUTTON2.
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDNO); // the default button
        EXPECT_EQ(LOWORD(SendMessage(d, DM_GETDEFID, 0, 0)), IDNO);
        EXPECT_FALSE(IsWindowEnabled(GetWindow(d, GW_OWNER)));
        // The three buttons in a row, left to right, below the text.
        RECT yes, no, cancel, words;
        GetWindowRect(GetDlgItem(d, IDYES), &yes);
        GetWindowRect(GetDlgItem(d, IDNO), &no);
        GetWindowRect(GetDlgItem(d, IDCANCEL), &cancel);
        GetWindowRect(GetDlgItem(d, win_dialogs::kMessageText), &words);
        EXPECT_EQ(yes.top, cancel.top);
        EXPECT_LT(yes.right, no.left);
        EXPECT_LT(no.right, cancel.left);
        EXPECT_GT(yes.top, words.bottom);
        // A height above 20 pixels is taken to mean the text wrapped onto more than one line.
        EXPECT_GT(words.bottom - words.top, 20); // wrapped onto several lines
        // The step closes the box itself; Enter answers the default, IDNO.
        win_input::PressAndReleaseKey(VK_RETURN);
    }});
    EXPECT_EQ(MessageBox(owner_, text.c_str(), "Save As", MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2),
              IDNO);
}

// A short text under a long caption: the box is as wide as its caption
// needs, so the title is drawn whole between the icon and the close box.
TEST_F(RealDialogs, MessageBoxIsWideEnoughForItsCaption)
{
    const std::string caption = "Qor Zarn SoundFont Bank Manager, a caption longer than its text";
    RECT titleRoom{};
    int titleWidth = 0;
    Drive({[&](HWND d) {
        Look(d, "message_box_long_caption");
        // The recorder collects the drawing calls made while it lives. RDW_FRAME makes the
        // non-client caption redraw, so the title's DrawText is among them.
        DrawingRecorder recorder;
        RedrawWindow(d, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        // The rectangle passed to the DrawText that drew the caption is the room the title was
        // given.
        for (const DrawingCall& call : recorder.Calls())
            if (call.text == caption && std::string(call.name) == "DrawText") titleRoom = call.rect;
        HDC dc = GetDC(nullptr);
        // The caption is measured in the caption font on a screen DC, and the old font is put back
        // before the DC is released.
        const HGDIOBJ old = SelectObject(dc, win_detail::CaptionFont());
        RECT measured{};
        DrawText(dc, caption.c_str(), -1, &measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        titleWidth = measured.right - measured.left;
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        win_input::PressAndReleaseKey(VK_RETURN);
    }});
    EXPECT_EQ(MessageBox(owner_, "Invalid file.", caption.c_str(), MB_OK | MB_ICONERROR), IDOK);
    ASSERT_GT(titleRoom.right, titleRoom.left) << "the caption was not drawn";
    // Room at least as wide as the measured text means the whole title fits.
    EXPECT_GE(titleRoom.right - titleRoom.left, titleWidth);
}

// A box is centred on its owner but placed whole on the screen, however its
// owner lies: near an edge, partly off the screen, or smaller than the box.
TEST_F(RealDialogs, MessageBoxLiesWholeOnTheWorkArea)
{
    RECT work{};
    // The work area is the screen minus the taskbar; the box's rectangle must lie inside it.
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    const struct {
        const char* what;
        RECT owner;
    } cases[] = {
        {"a small owner at the left edge", RECT{0, 200, 120, 260}},
        {"an owner half off the left and the top", RECT{-300, -200, 200, 150}},
        {"an owner in the bottom-right corner",
         RECT{work.right - 60, work.bottom - 40, work.right, work.bottom}},
        {"an owner past the right edge", RECT{work.right + 50, 100, work.right + 450, 400}},
    };
    const std::string text =
        "The engine server has stopped: the mixer cannot reach the card any more and ends now.";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The owner is moved to each case's rectangle before its box opens, since the box is
        // placed relative to the owner.
        MoveWindow(owner_, c.owner.left, c.owner.top, c.owner.right - c.owner.left,
                   c.owner.bottom - c.owner.top, TRUE);
        RECT box{};
        Drive({[&](HWND d) {
            GetWindowRect(d, &box);
            const char* folder = std::getenv("ZARN_SCREENSHOTS");
            // Only the first case is pictured; the element's address tells which case is running.
            if (folder && &c == &cases[0])
                WriteScreenPng(RECT{work.left, work.top, work.left + 640, work.top + 480},
                               std::string(folder) + "/message_box_owner_at_the_left_edge.png");
            win_input::PressAndReleaseKey(VK_RETURN);
        }});
        EXPECT_EQ(MessageBox(owner_, text.c_str(), "Zarn Mixer", MB_OK | MB_ICONERROR), IDOK);
        EXPECT_GE(box.left, work.left);
        EXPECT_GE(box.top, work.top);
        EXPECT_LE(box.right, work.right);
        EXPECT_LE(box.bottom, work.bottom);
    }
}

} // namespace

namespace {

// A folder of effect files with a sub-folder, a text file and a hidden file.
class RealFileDialogs : public RealDialogs {
  protected:
    void SetUp() override
    {
        RealDialogs::SetUp();
        // Every test of this class works in ZARN_HOME/banks. Each file holds one character. The
        // listings checked below show the folder in brackets before the files, and never show
        // .hidden.fxs or files outside the filter.
        dir_ = (fs::path(std::getenv("ZARN_HOME")) / "banks").string();
        fs::create_directories(dir_ + "/presets");
        for (const char* name : {"hall.fxs", "Room.fxs", "notes.txt", ".hidden.fxs", "presets/deep.fxs"})
            std::ofstream(dir_ + "/" + name) << "x";
    }

    // ok is the dialog call's return value, file is what it wrote into the buffer, and error is
    // CommDlgExtendedError read right after the call.
    struct Result {
        BOOL ok;
        std::string file; // the buffer up to its final double '\0'
        DWORD error;
    };

    Result Ask(bool save, DWORD flags, const std::string& initialDir)
    {
        char buffer[512] = {};
        OPENFILENAME ofn;
        ofn.hwndOwner = owner_;
        // Name and pattern pairs, each ending in '\0'; the literal's own terminator ends the list.
        ofn.lpstrFilter = "Effect settings\0*.fxs\0Text\0*.txt\0";
        ofn.lpstrFile = buffer;
        ofn.nMaxFile = sizeof buffer;
        ofn.lpstrInitialDir = initialDir.c_str();
        ofn.lpstrDefExt = "fxs";
        ofn.Flags = flags;
        BOOL ok = save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn);
        // The whole buffer is copied and only trailing zeros are trimmed, so the '\0' separators
        // of a multiple selection stay. An untouched, all-zero buffer trims to an empty string,
        // because npos + 1 wraps to 0.
        std::string file(buffer, sizeof buffer);
        file.erase(file.find_last_not_of('\0') + 1);
        return {ok, file, CommDlgExtendedError()};
    }

    static Step Type(std::string text)
    {
        return [text](HWND) {
            // The cast keeps bytes above 127 from reaching TypeCharacter as negative values.
            for (char c : text)
                win_input::TypeCharacter(static_cast<unsigned char>(c));
        };
    }

    // Expects the folder shown and the entries listed.
    static Step Shows(std::string folderEnd, std::string entries, std::string picture = "")
    {
        return [=](HWND d) {
            if (!picture.empty()) Look(d, picture);
            std::string folder = TextOf(d, win_dialogs::kFolderLabel);
            // Compares only the label's tail. The min keeps substr in range: a label "/x" checked
            // against "/banks" is compared whole and fails, rather than throwing.
            EXPECT_EQ(folder.substr(folder.size() - std::min(folder.size(), folderEnd.size())), folderEnd);
            HWND list = GetDlgItem(d, win_dialogs::kFileList);
            std::string listed;
            for (LRESULT i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
                char item[256] = {};
                SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
                // Each entry is followed by "\n", including the last, to match the expected
                // strings.
                listed += std::string(item) + "\n";
            }
            EXPECT_EQ(listed, entries);
        };
    }

    // Clicks (twice: a double click) on the list's entry `index`.
    static Step ClickEntry(int index, int clicks)
    {
        return [=](HWND d) {
            HWND list = GetDlgItem(d, win_dialogs::kFileList);
            RECT item{};
            // The item rectangle is in the list's client coordinates, so it is converted to screen
            // coordinates before clicking. Two quick clicks at one point make a double click.
            SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
            POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
            ClientToScreen(list, &at);
            for (int i = 0; i < clicks; ++i)
                win_input::Click(at);
        };
    }

    // Expects a message box whose text holds `words`.
    static Step Told(std::string words, std::string picture = "")
    {
        // Runs on the active window, which at that point is the message box over the file dialog.
        return [=](HWND d) {
            if (!picture.empty()) Look(d, picture);
            EXPECT_NE(TextOf(d, win_dialogs::kMessageText).find(words), std::string::npos) << words;
        };
    }

    std::string dir_;
};

TEST_F(RealFileDialogs, OpenAndSaveAnswerWhatIsTypedAndChosen)
{
    const std::string d = dir_;
    // A link beside the home to the presets: a ".." after it climbs from the
    // presets, as the kernel takes the path, so the answer keeps it.
    const std::string linked = (fs::path(d).parent_path().parent_path() / "linked").string();
    // The link sits two levels above banks and points into presets. So linked + "/../Room" reaches
    // banks/Room.fxs, as the existing comment explains.
    fs::create_directory_symlink(d + "/presets", linked);
    struct Case {
        const char* what;
        bool save;
        DWORD flags;
        std::string initialDir;
        std::vector<Step> steps;
        Result expected;
    };
    // In the last case, the answer is the folder followed by each name, with '\0' between them.
    // The literal has embedded zeros, so its length is given: 1 + 8 + 1 + 8 = 18.
    const Case cases[] = {
        {"typing a listed name opens it",
         false,
         OFN_FILEMUSTEXIST,
         d,
         {Shows("/banks", "[presets]\nhall.fxs\nRoom.fxs\n", "file_open"), Type("hall.fxs"),
          Press(VK_RETURN)},
         {TRUE, d + "/hall.fxs", 0}},
        {"a folder's name goes into it",
         false,
         0,
         d,
         {Type("presets"), Press(VK_RETURN), Shows("/banks/presets", "deep.fxs\n"), Type("deep"),
          Press(VK_RETURN)},
         {TRUE, d + "/presets/deep.fxs", 0}},
        {"up goes to the parent folder",
         false,
         0,
         d + "/presets",
         {ClickOn(win_dialogs::kFolderUp), Shows("/banks", "[presets]\nhall.fxs\nRoom.fxs\n"), AltKey('N'),
          Type("room.fxs"), Press(VK_RETURN)},
         {TRUE, d + "/room.fxs", 0}},
        {"a typed pattern becomes the filter",
         false,
         0,
         d,
         {Type("*.txt"), Press(VK_RETURN), Shows("/banks", "[presets]\nnotes.txt\n"), Type("notes.txt"),
          Press(VK_RETURN)},
         {TRUE, d + "/notes.txt", 0}},
        {"a click on an entry names it, a double click on a folder enters it",
         false,
         0,
         d,
         {ClickEntry(1, 1), [](HWND dlg) { EXPECT_EQ(TextOf(dlg, win_dialogs::kFileName), "hall.fxs"); },
          ClickEntry(0, 2), Shows("/banks/presets", "deep.fxs\n"), ClickEntry(0, 2)},
         {TRUE, d + "/presets/deep.fxs", 0}},
        {"another filter chosen with the keyboard",
         false,
         0,
         d,
         {AltKey('T'), Press(VK_DOWN), Shows("/banks", "[presets]\nnotes.txt\n"), AltKey('N'),
          Type("notes.txt"), Press(VK_RETURN)},
         {TRUE, d + "/notes.txt", 0}},
        {"a missing file is refused and the dialog stays",
         false,
         OFN_FILEMUSTEXIST,
         d,
         {Type("gone.fxs"), Press(VK_RETURN), Told("File not found", "file_not_found"), Press(VK_RETURN),
          Press(VK_ESCAPE)},
         {FALSE, "", 0}},
        {"saving over a file asks; no keeps the dialog",
         true,
         OFN_OVERWRITEPROMPT,
         d,
         {Type("Room"), Press(VK_RETURN), Told("Room.fxs already exists."), Press('N'), ClickOn(IDCANCEL)},
         {FALSE, "", 0}},
        {"saving over a file asks; yes replaces",
         true,
         OFN_OVERWRITEPROMPT,
         d,
         {Type("Room"), Press(VK_RETURN), Told("Room.fxs already exists."), Press('Y')},
         {TRUE, d + "/Room.fxs", 0}},
        {"a name typed past a link and '..' is answered as typed",
         true,
         OFN_OVERWRITEPROMPT,
         d,
         {Type(linked + "/../Room"), Press(VK_RETURN), Told("Room.fxs already exists."), Press('Y')},
         {TRUE, linked + "/../Room.fxs", 0}},
        {"a new name saves with the default extension",
         true,
         OFN_OVERWRITEPROMPT,
         d,
         {Type("cave"), Press(VK_RETURN)},
         {TRUE, d + "/cave.fxs", 0}},
        {"several quoted names with multiple selection",
         false,
         OFN_ALLOWMULTISELECT | OFN_EXPLORER,
         d,
         {Type("\"hall.fxs\" \"Room.fxs\""), Press(VK_RETURN)},
         {TRUE, d + std::string("\0hall.fxs\0Room.fxs", 18), 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drive(c.steps);
        Result r = Ask(c.save, c.flags, c.initialDir);
        EXPECT_EQ(next_, c.steps.size());
        EXPECT_EQ(r.ok, c.expected.ok);
        EXPECT_EQ(r.error, c.expected.error);
        // The file is compared only for cases that succeed; refused or cancelled cases check just
        // ok and error.
        if (c.expected.ok) {
            EXPECT_EQ(r.file, c.expected.file);
        }
        EXPECT_TRUE(IsWindowEnabled(owner_));
    }
    // The script was never asked.
    EXPECT_TRUE(win_script::FileDialogsAsked().empty());
    EXPECT_TRUE(win_script::MessageBoxesAsked().empty());
}

TEST_F(RealFileDialogs, FolderBrowserAnswersTheFolderReached)
{
    // The first step writes the folder into the name field directly. Enter then goes there, where
    // only folders are listed. Typing presets and pressing Enter goes into it, and a second Enter
    // accepts that folder.
    Drive({[&](HWND d) { SetDlgItemText(d, win_dialogs::kFileName, dir_.c_str()); }, Press(VK_RETURN),
           Shows("/banks", "[presets]\n", "folder_browser"), Type("presets"), Press(VK_RETURN),
           Press(VK_RETURN)});
    BROWSEINFO info;
    info.hwndOwner = owner_;
    info.lpszTitle = "Choose the bank folder";
    char name[MAX_PATH];
    info.pszDisplayName = name;
    PIDLIST_ABSOLUTE pidl = SHBrowseForFolder(&info);
    ASSERT_NE(pidl, nullptr);
    char path[MAX_PATH];
    ASSERT_TRUE(SHGetPathFromIDList(pidl, path));
    EXPECT_EQ(std::string(path), dir_ + "/presets");
    EXPECT_STREQ(name, "presets");
    // The item list returned by SHBrowseForFolder is released once its path has been read.
    ILFree(pidl);
    // Cancelled, it answers nothing.
    Drive({Press(VK_ESCAPE)});
    // info is reused, with only Escape as a step.
    EXPECT_EQ(SHBrowseForFolder(&info), nullptr);
}

} // namespace

namespace {

TEST(FolderListing, FilterPatternsMatchIgnoringCase)
{
    struct Case {
        const char* name;
        const char* patterns;
        bool matches;
    };
    // Patterns are separated by ';', and the spaces around each are ignored. '?' stands for
    // exactly one character, '*.*' matches a name without a dot, and an empty pattern list matches
    // nothing.
    const Case cases[] = {
        {"hall.fxs", "*.fxs", true},
        {"HALL.FXS", "*.fxs", true},
        {"hall.fx2", "*.fxs;*.fx2", true},
        {"hall.fxs.bak", "*.fxs", false},
        {"hall", "*.*", true},
        {"a.b", "?.b", true},
        {"ab.b", "?.b", false},
        {"hall.fxs", " *.txt ; *.fxs ", true},
        {"hall.fxs", "", false},
        {"reverb hall.sf2", "*hall*", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(win_dialogs::MatchesFilter(c.name, c.patterns), c.matches) << c.name << " / " << c.patterns;
    std::error_code error;
    // A folder that cannot be read lists nothing and sets the error code.
    EXPECT_TRUE(win_dialogs::ListFolder("/no/such/folder", "*.*", false, &error).empty());
    EXPECT_TRUE(error);
}

} // namespace
