// The application object: command lines, profile settings, the whole run.
#include "platform/afx/tests/afx_fixture.h"

#include "platform/display/display.h"
#include "platform/display/testing/x11_test.h"
#include "platform/gdi/gdi.h"
#include "platform/os/files.h"
#include "platform/os/places.h"
#include "platform/registry/registry.h"
#include "platform/win/core/quit_signals.h"
#include "platform/win/core/window.h"
#include "platform/win/dialogs/real_dialogs.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/painting/icon_objects.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/shell/shell_testing.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace afx_tests {
namespace {

struct CommandLineCase {
    CStringArray arguments;
    CCommandLineInfo::Shell shell;
    std::string file;
    BOOL embedded;
};

TEST(CommandLine, FlagsAndFileNamesGiveTheShellCommand)
{
    const CommandLineCase cases[] = {
        {{}, CCommandLineInfo::FileNew, "", FALSE},
        {{"song.mxs"}, CCommandLineInfo::FileOpen, "song.mxs", FALSE},
        {{"/p", "song.mxs"}, CCommandLineInfo::FilePrint, "song.mxs", FALSE},
        {{"-Embedding"}, CCommandLineInfo::FileNothing, "", TRUE},
        {{"/EMBEDDING", "x"}, CCommandLineInfo::FileNothing, "x", TRUE},
        {{"/regserver"}, CCommandLineInfo::AppRegister, "", FALSE},
        {{"/Unregister"}, CCommandLineInfo::AppUnregister, "", FALSE},
        {{"/pt", "a.mxs", "printer", "driver", "port"}, CCommandLineInfo::FilePrintTo, "a.mxs", FALSE},
        {{"first", "second"}, CCommandLineInfo::FileOpen, "first", FALSE},
        {{"/unknown"}, CCommandLineInfo::FileNew, "", FALSE},
        {{"/home/user/song.mxs"}, CCommandLineInfo::FileOpen, "/home/user/song.mxs", FALSE},
    };
    for (const auto& c : cases) {
        CCommandLineInfo info;
        ParseCommandLineArguments(c.arguments, info);
        EXPECT_EQ(info.m_nShellCommand, c.shell) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(info.m_strFileName, c.file) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(info.m_bRunEmbedded, c.embedded) << ::testing::PrintToString(c.arguments);
    }
    CCommandLineInfo printTo;
    ParseCommandLineArguments({"/pt", "a.mxs", "printer", "driver", "port"}, printTo);
    EXPECT_EQ(printTo.m_strPrinterName, "printer");
    EXPECT_EQ(printTo.m_strDriverName, "driver");
    EXPECT_EQ(printTo.m_strPortName, "port");
}

TEST(RuntimeClasses, CreatableClassesAreMadeByName)
{
    notes::MakeNotesTemplate(); // registers the program's classes
    const CRuntimeClass* view = CRuntimeClass::FromName("CNotesView");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsDerivedFrom(CView::Class()));
    EXPECT_TRUE(view->IsDerivedFrom(CWnd::Class()));
    EXPECT_FALSE(view->IsDerivedFrom(CDocument::Class()));
    EXPECT_NE(CreateObjectAs<CView>(view), nullptr);
    EXPECT_EQ(CreateObjectAs<CDocument>(view), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
    EXPECT_FALSE(CView::Class()->IsCreatable());
}

TEST_F(NotesTest, ProfileValuesRoundTripThroughTheUsersKey)
{
    EXPECT_EQ(app->GetProfileInt("Parameters", "Mode", 1), 1u);
    EXPECT_EQ(app->GetProfileString("Parameters", "Output Folder", "c:\\SRCOut"), "c:\\SRCOut");
    ASSERT_TRUE(app->WriteProfileInt("Parameters", "Mode", -3));
    ASSERT_TRUE(app->WriteProfileString("Parameters", "Output Folder", "/tmp/out"));
    EXPECT_EQ(static_cast<int>(app->GetProfileInt("Parameters", "Mode", 1)), -3);
    EXPECT_EQ(app->GetProfileString("Parameters", "Output Folder"), "/tmp/out");

    // Where they live: HKCU\Software\<key>\<application>\<section>.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Kestrane\\Notes\\Parameters", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    DWORD type = 0;
    DWORD mode = 0;
    DWORD size = sizeof mode;
    EXPECT_EQ(RegQueryValueEx(key, "Mode", nullptr, &type, reinterpret_cast<BYTE*>(&mode), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(static_cast<int>(mode), -3);
    RegCloseKey(key);

    // A value of another type reads as the default; removing works per entry and section.
    ASSERT_TRUE(app->WriteProfileString("Parameters", "Width", "wide"));
    EXPECT_EQ(app->GetProfileInt("Parameters", "Width", 7), 7u);
    ASSERT_TRUE(app->WriteProfileString("Parameters", "Output Folder", nullptr));
    EXPECT_EQ(app->GetProfileString("Parameters", "Output Folder", "gone"), "gone");
    ASSERT_TRUE(app->WriteProfileString("Parameters", nullptr, nullptr));
    EXPECT_EQ(app->GetProfileInt("Parameters", "Mode", 1), 1u);
}

TEST(Profile, WithoutARegistryKeyTheProgramsIniFileHoldsTheValues)
{
    win_testing::ResetWindowSystem();
    CWinApp plain;
    plain.InitApplicationNames();
    EXPECT_TRUE(plain.RegistryKey().empty());
    ASSERT_TRUE(plain.WriteProfileString("Ports", "Input", "Virtual In"));
    ASSERT_TRUE(plain.WriteProfileInt("Ports", "Channel", 9));
    EXPECT_EQ(plain.GetProfileString("Ports", "Input"), "Virtual In");
    EXPECT_EQ(plain.GetProfileInt("Ports", "Channel", 0), 9u);
    EXPECT_TRUE(std::filesystem::exists(places::WindowsDir() / plain.ProfileFileName()));
}

TEST_F(NotesTest, MessageBoxesCarryTheApplicationsNameAndAnswerTheScript)
{
    EXPECT_EQ(app->AppName(), "Notes"); // the application title string
    win_script::AnswerMessageBox(IDNO);
    EXPECT_EQ(AfxMessageBox("Really?", MB_YESNO), IDNO);
    auto asked = win_script::MessageBoxesAsked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, "Notes");
    EXPECT_EQ(asked[0].owner, Frame()->GetSafeHwnd());
    EXPECT_EQ(AfxMessageBox(IDR_NOTES), IDOK);
    EXPECT_EQ(win_script::MessageBoxesAsked()[1].text, "Notes\n\nNote\n\n\nNotes.Document\nNotes Document");
}

TEST_F(NotesTest, TheFrameIsMadeFromTheTemplatesResources)
{
    EXPECT_EQ(Frame()->GetWindowText(), "Untitled - Notes");
    HMENU bar = Frame()->GetMenu();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(GetMenuItemCount(bar), 2);
    // The view spans the client area's width (the bars take its top and bottom).
    RECT client{};
    RECT view{};
    Frame()->GetClientRect(&client);
    View()->GetClientRect(&view);
    EXPECT_GT(view.right, client.right - 8);
    CString name;
    EXPECT_TRUE(Frame()->GetActiveDocument()->GetDocTemplate()->GetDocString(name, CDocTemplate::docName) ==
                    FALSE ||
                name.empty());
    EXPECT_TRUE(
        Frame()->GetActiveDocument()->GetDocTemplate()->GetDocString(name, CDocTemplate::regFileTypeName));
    EXPECT_EQ(name, "Notes Document");
    // The icon of the same id, the program's, in both sizes.
    EXPECT_NE(Frame()->SendMessage(WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_NE(Frame()->SendMessage(WM_GETICON, ICON_SMALL, 0), 0);

    const char* shots = std::getenv("ZARN_SCREENSHOTS");
    std::filesystem::path png =
        std::filesystem::path(shots ? shots : ::testing::TempDir()) / "afx_notes_frame.png";
    EXPECT_TRUE(WriteWindowPng(Frame()->GetSafeHwnd(), png.string()));
}

// True while the icon exists.
bool IconExists(HICON icon)
{
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return false;
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return true;
}

// The icons a frame loads with its resources are its own: they go with it.
TEST_F(NotesTest, TheIconsTheFrameLoadedGoWithTheFrame)
{
    const auto big = reinterpret_cast<HICON>(Frame()->SendMessage(WM_GETICON, ICON_BIG, 0));
    const auto small = reinterpret_cast<HICON>(Frame()->SendMessage(WM_GETICON, ICON_SMALL, 0));
    ASSERT_TRUE(IconExists(big));
    ASSERT_TRUE(IconExists(small));

    HWND frame = Frame()->GetSafeHwnd();
    Frame()->SendMessage(WM_CLOSE);
    ASSERT_FALSE(IsWindow(frame));
    EXPECT_FALSE(IconExists(big));
    EXPECT_FALSE(IconExists(small));
}

TEST_F(NotesTest, ClosingAModifiedDocumentAsksAndCancelKeepsTheFrame)
{
    Doc()->AddLine(nullptr, "unsaved");
    win_script::AnswerMessageBox(IDCANCEL);
    Frame()->SendMessage(WM_CLOSE);
    ASSERT_NE(app->GetMainWnd(), nullptr);
    EXPECT_EQ(win_script::MessageBoxesAsked().back().text, "Save changes to Untitled?");

    win_script::AnswerMessageBox(IDNO);
    HWND frame = Frame()->GetSafeHwnd();
    Frame()->SendMessage(WM_CLOSE);
    EXPECT_FALSE(IsWindow(frame));
    EXPECT_EQ(app->GetMainWnd(), nullptr);
}

TEST_F(NotesTest, ADroppedFileIsOpenedAndRememberedAmongTheRecentFiles)
{
    std::filesystem::path file = places::Home() / "tune.note";
    std::string error;
    ASSERT_TRUE(AtomicReplaceFile(file, "notes", &error)) << error;
    Frame()->DragAcceptFiles();
    RECT place{};
    Frame()->GetWindowRect(&place);
    ASSERT_TRUE(win_shell::DropFiles(POINT{place.left + 60, place.top + 80}, {file.string()}));
    Pump();
    EXPECT_EQ(Doc()->GetPathName(), file.string());
    EXPECT_EQ(Frame()->GetWindowText(), "tune.note - Notes");
    ASSERT_NE(app->RecentFileList(), nullptr);
    EXPECT_EQ(app->RecentFileList()->Files(), CStringArray{file.string()});

    // Written back at exit, read again at the next start.
    app->ExitInstance();
    EXPECT_EQ(app->GetProfileString("Recent File List", "File1"), file.string());
    app->LoadStdProfileSettings(2);
    EXPECT_EQ(app->RecentFileList()->Files(), CStringArray{file.string()});
}

TEST_F(NotesTest, ClosingTheDocumentTakesAFrameItsMainFrameOwnsOnlyOnce)
{
    // A second frame with a view of the same document, owned by the main
    // frame (as the mixer's editors are): destroying the main frame takes it
    // along before the document comes to it.
    CCreateContext context;
    context.m_pNewViewClass = notes::CNotesView::Class();
    context.m_pCurrentDoc = Frame()->GetActiveDocument();
    auto owned = std::make_unique<CFrameWnd>();
    ASSERT_TRUE(owned->Create(nullptr, "Owned", WS_POPUP | WS_CAPTION, RECT{10, 10, 200, 150}, Frame(), nullptr, 0,
                              &context));
    HWND ownedWindow = owned->GetSafeHwnd();
    AfxAdoptWindowObject(std::move(owned)); // deleted when its window goes
    HWND frame = Frame()->GetSafeHwnd();
    Frame()->GetActiveDocument()->OnCloseDocument();
    EXPECT_FALSE(IsWindow(ownedWindow));
    EXPECT_FALSE(IsWindow(frame));
}

TEST(RecentFiles, NewestFirstEachOnceWithinTheCapacity)
{
    CRecentFileList list(3);
    for (const char* file : {"a", "b", "c", "b", "d"})
        list.Add(file);
    EXPECT_EQ(list.Files(), (CStringArray{"d", "b", "c"}));
    list.Remove(1);
    list.Remove(9);
    EXPECT_EQ(list.Files(), (CStringArray{"d", "c"}));
}

// The program's whole run as its process would make it, without arguments.
int RunNotesMain()
{
    char name[] = "notes";
    char* argv[] = {name, nullptr};
    return AfxWinMain(1, argv);
}

class WholeRunOnX : public display_tests::X11Test {};

// On a display, the program lets it go (its thread stopped, the connection
// closed) before its main ends, and so before its exit takes away the window
// layer's state, which that thread reads while it runs.
TEST_F(WholeRunOnX, TheProgramLetsItsDisplayGoBeforeItsMainEnds)
{
    notes::CNotesApp program;
    program.exitAfterStart = true;
    EXPECT_EQ(RunNotesMain(), 0);
    EXPECT_EQ(program.exitInstanceCalls, 1);
    EXPECT_EQ(CurrentDisplay(), DisplayKind::Headless);
}

TEST(WholeRun, TheProgramStartsRunsItsLoopAndEndsWithExitInstance)
{
    win_testing::ResetWindowSystem();
    notes::CNotesApp program;
    program.exitAfterStart = true;
    EXPECT_EQ(RunNotesMain(), 0);
    EXPECT_EQ(program.exitInstanceCalls, 1);
    EXPECT_EQ(program.GetMainWnd(), nullptr);
    EXPECT_EQ(program.GetProfileInt("Settings", "Starts", 0), 1u);
    win_testing::ResetWindowSystem();
}

// SIGTERM or SIGINT while the loop runs ends the program the normal way, as
// when its main window closes, without the question about the unsaved line
// (nobody may be there to answer it): the frame and its document are gone,
// ExitInstance ran and the exit code is 0.
TEST(WholeRun, ASignalClosesTheProgramAsItsMainWindowCloses)
{
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        win_testing::ResetWindowSystem();
        notes::CNotesApp program;
        program.signalOnceRunning = signal;
        EXPECT_EQ(RunNotesMain(), 0);
        EXPECT_EQ(program.exitInstanceCalls, 1);
        EXPECT_EQ(program.GetMainWnd(), nullptr);
        EXPECT_TRUE(win_script::MessageBoxesAsked().empty());
        EXPECT_EQ(program.GetProfileInt("Settings", "Starts", 0), signal == SIGTERM ? 1u : 2u);
        win_script::Reset();
        win_testing::ResetWindowSystem();
    }
}

// A quit signal, or the display going away, while a box or a modal dialog
// is up, shown as the program starts or from its running loop: the box ends
// as a person closing it at once ends it (the message box with its OK, the
// dialog cancelled), the code that showed it goes on with the frame and its
// view still standing, and only then the program ends the normal way: the
// frame gone, ExitInstance once, exit code 0.
TEST(WholeRun, AnEndUnderABoxLeavesTheWindowsToTheCodeThatShowedItAndThenEndsTheProgram)
{
    struct End {
        const char* name;
        std::function<void()> request;
    };
    const End ends[] = {
        {"SIGTERM", [] { ::raise(SIGTERM); }},
        {"display gone", [] { RequestProgramEnd(kSessionHangUp); }},
    };
    win_dialogs::RealDialogPresenter realDialogs; // boxes with loops of their own
    for (const End& end : ends)
        for (bool atStart : {true, false})
            for (bool messageBox : {true, false}) {
                SCOPED_TRACE(std::string(end.name) + (atStart ? ", at the start, " : ", while running, ") +
                             (messageBox ? "message box" : "dialog"));
                win_testing::ResetWindowSystem();
                win_script::SetDialogPresenter(&realDialogs);
                notes::CNotesApp program;
                program.boxUnderEnd = notes::CNotesApp::BoxUnderEnd{atStart, messageBox, end.request};
                EXPECT_EQ(RunNotesMain(), 0);
                EXPECT_FALSE(program.boxOutlivedEnd) << "the box's loop went on after the end came";
                EXPECT_TRUE(program.windowsStoodAfterBox);
                EXPECT_EQ(program.boxAnswer, messageBox ? IDOK : IDCANCEL);
                EXPECT_EQ(program.exitInstanceCalls, 1);
                EXPECT_EQ(program.GetMainWnd(), nullptr);
                EXPECT_EQ(win_script::DialogStepsLeft(), notes::CNotesApp::kBoxWatchSteps)
                    << "the box took no step, or its watch's";
                win_script::SetDialogPresenter(nullptr);
                win_script::Reset();
                win_testing::ResetWindowSystem();
            }
}

TEST(WholeRun, AFailedStartEndsAtOnce)
{
    win_testing::ResetWindowSystem();
    notes::CNotesApp program;
    // A file that cannot be opened: the document template refuses it.
    char name[] = "notes";
    char missing[] = "/nonexistent/file.note";
    char* argv[] = {name, missing, nullptr};
    EXPECT_EQ(AfxWinMain(2, argv), 0);
    EXPECT_EQ(program.exitInstanceCalls, 1);
    auto asked = win_script::MessageBoxesAsked();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().text,
              "Failed to open document.\n\n/nonexistent/file.note\nNo such file or directory.");
    win_script::Reset();
    win_testing::ResetWindowSystem();
}

} // namespace
} // namespace afx_tests
