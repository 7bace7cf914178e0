// CBankdeskApp on a recording launcher host with a stand-in main dialog:
// its start (Banktext, its own path, the snapshot folders, the command
// line's file), its refusal without Banktext, a file handed over while the
// dialog runs, and the Launch menu with what each item starts or brings
// forward.

#include "banks/bankdesk/app/bankdesk_app.h"
#include "banks/bankdesk/app/bankdesk_dlg.h"
#include "banks/bankdesk/engine/bankdesk_key.h"
#include "banks/bankdesk/engine/bankdesk_owner.h"
#include "banks/bankdesk/snapshot/snapshot_file.h"
#include "banks/bankdesk/testing/banktext_loaded.h"
#include "banks/bankdesk/testing/snapshot_fixtures.h"
#include "banks/bankdesk/testing/synth_session.h"

#include "platform/afx/wnd.h"
#include "platform/os/places.h"
#include "platform/testing/patience.h"
#include "platform/testing/temp_places.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/dialogs/ui_script.h"

#include <gmock/gmock.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <thread>

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using Argv = std::vector<std::string>;

class CRecordingLauncher : public CBankdeskHost {
  public:
    bool banktextMissing = false;
    std::map<std::string, DWORD> runningPrograms;
    std::optional<std::string> windowsFolder = "/win";
    std::optional<std::string> systemFolder = "/sys";
    // The programs that are there to be started (ProgramExists).
    std::set<std::string> programs;
    // Every start fails with this error when not 0.
    DWORD startError = 0;
    std::vector<Argv> started;
    std::vector<DWORD> activated;

    HMODULE LoadInstalledLibrary(const char* name) override
    {
        return banktextMissing ? nullptr : CBankdeskHost::LoadInstalledLibrary(name);
    }
    bool FindProcessByExePath(const std::string& path, DWORD* processId) override
    {
        const auto it = runningPrograms.find(path);
        if (it == runningPrograms.end()) return false;
        *processId = it->second;
        return true;
    }
    bool ActivateProcessWindow(DWORD processId) override
    {
        activated.push_back(processId);
        return true;
    }
    bool StartProgram(const Argv& argv, int, DWORD* error) override
    {
        started.push_back(argv);
        *error = startError;
        return startError == 0;
    }
    std::optional<std::string> WindowsFolder() override { return windowsFolder; }
    std::optional<std::string> SystemFolder() override { return systemFolder; }
    bool ProgramExists(const std::string& program) override { return programs.count(program) != 0; }
};

// The main dialog, whose modal run is a hidden window for the length of the
// test's step: what the application hands it is read back from it.
class CStandInDialog : public CBankdeskDlg {
  public:
    CStandInDialog(CRegistrySettings& settings, std::function<void(CStandInDialog&)> step)
        : CBankdeskDlg(settings), step_(std::move(step))
    {
    }
    INT_PTR DoModal() override
    {
        if (!CreateEx(0, AfxRegisterWndClass(0), "Bank Manager", WS_POPUP, RECT{0, 0, 100, 100}, nullptr, 0))
            return -1;
        if (step_) step_(*this);
        DestroyWindow();
        MSG msg{};
        while (PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        return IDCANCEL;
    }
    // The snapshot the dialog holds once it has handled one
    // WM_BANKDESK_OPEN_SHELL_FILE: the file queued first, when it loads.
    std::string LoadQueued()
    {
        SendMessage(WM_BANKDESK_OPEN_SHELL_FILE);
        return Snapshots().GetFileName();
    }

  private:
    std::function<void(CStandInDialog&)> step_;
};

class CTestBankdeskApp : public CBankdeskApp {
  public:
    explicit CTestBankdeskApp(std::unique_ptr<CBankdeskHost> host) : CBankdeskApp(std::move(host)) {}
    std::function<void(CStandInDialog&)> whileRunning;
    int dialogsMade = 0;

  protected:
    std::unique_ptr<CBankdeskDlg> CreateMainDialog() override
    {
        ++dialogsMade;
        return std::make_unique<CStandInDialog>(Settings(), whileRunning);
    }
};

class BankdeskAppTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        win_script::Reset();
        ASSERT_TRUE(SynthSession::SetUp());
    }
    // A bank snapshot of a fresh configuration in the test's folder; its
    // absolute path.
    static std::string WriteSnapshot(const std::string& name)
    {
        const fs::path path = testing_support::CurrentPlaces().root() / name;
        std::string error;
        EXPECT_TRUE(WriteBankSnapshotFile(path, snapshot_fixtures::EmptySnapshot(), &error)) << error;
        return path.string();
    }

    void MakeApp(std::vector<std::string> arguments = {})
    {
        auto recording = std::make_unique<CRecordingLauncher>();
        host = recording.get();
        app = std::make_unique<CTestBankdeskApp>(std::move(recording));
        app->SetStartArguments(CStringArray(arguments.begin(), arguments.end()), SW_SHOWNORMAL);
        app->InitApplicationNames();
    }
    // InitInstance and ExitInstance, as the framework runs them: the exit code.
    int Run()
    {
        EXPECT_FALSE(app->InitInstance());
        return app->ExitInstance();
    }
    std::string MixerKeyValue(const char* name)
    {
        char text[CRegistrySettings::kStringCapacity] = {};
        CRegistrySettings().GetString("", name, text);
        return text;
    }

    CRecordingLauncher* host = nullptr;
    std::unique_ptr<CTestBankdeskApp> app;
};

TEST_F(BankdeskAppTest, StartsWithBanktextAndGivesTheDialogItsFileFoldersAndSettings)
{
    {
        CRegistrySettings settings;
        BankdeskKey key(settings);
        settings.SetString("Preferences", "SBSOpenFileName", "/banks/opened");
    }
    // Named as a user names it, from the folder the program starts in, past
    // a link and "..", which climbs from where the link leads (as the kernel
    // takes the path): the name reaches the dialog absolute, its ".." kept.
    const fs::path root = testing_support::CurrentPlaces().root();
    fs::create_directories(root / "sets/inner");
    fs::create_directory_symlink(root / "sets/inner", root / "up");
    WriteSnapshot("sets/piano set.sbs");
    const std::string file = (root / "up/../piano set.sbs").string();
    const fs::path startedIn = fs::current_path();
    fs::current_path(root);
    MakeApp({"./up/../piano set.sbs"});
    std::string loaded;
    std::string openFolder;
    app->whileRunning = [&](CStandInDialog& dialog) {
        loaded = dialog.LoadQueued();
        openFolder = dialog.Snapshots().GetOpenFolder();
        dialog.Snapshots().SetFolders(openFolder, "/banks/saved");
        EXPECT_NE(app->ResourceLibrary(), nullptr);
        EXPECT_TRUE(app->Channel().IsOpen());
    };
    EXPECT_EQ(Run(), 0);
    fs::current_path(startedIn);
    EXPECT_EQ(app->dialogsMade, 1);
    EXPECT_EQ(loaded, file);
    EXPECT_EQ(openFolder, "/banks/opened");
    EXPECT_EQ(MixerKeyValue("Zarn SF Manager Path"), places::ProgramFile().string());
    EXPECT_EQ(app->HelpFilePath(), (places::InstallDir() / "Help/VIZUZOR.ERU").string());

    CRegistrySettings settings;
    BankdeskKey key(settings);
    char saved[CRegistrySettings::kStringCapacity] = {};
    settings.GetString("Preferences", "SBSSaveFileName", saved);
    EXPECT_STREQ(saved, "/banks/saved");
    // The channel went with the instance.
    EXPECT_FALSE(fs::exists(fs::symlink_status(*ShellFileChannelPath())));
}

TEST_F(BankdeskAppTest, WithoutBanktextSaysSoAndEndsBeforeAnyWindow)
{
    MakeApp();
    host->banktextMissing = true;
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(app->dialogsMade, 0);
    const auto boxes = win_script::MessageBoxesAsked();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Please ensure that Banktext.DLL has been installed correctly");
    EXPECT_EQ(boxes[0].caption, std::string(app->AppName()));
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK));
    EXPECT_EQ(MixerKeyValue("Zarn SF Manager Path"), "");
}

// Hands file over from another thread while the dialog's queue is served, as
// the running program's loop serves it: the second start's result.
HandOverResult HandOverWhileRunning(CStandInDialog& dialog, const std::string& file)
{
    std::atomic<int> answer{-1};
    std::string why;
    std::thread second([&] { answer = static_cast<int>(HandShellFileOver(file, &why)); });
    bool posted = false;
    EXPECT_TRUE(testing_support::Eventually([&] {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.hwnd == dialog.GetSafeHwnd() && msg.message == WM_BANKDESK_OPEN_SHELL_FILE) posted = true;
            DispatchMessage(&msg);
        }
        return posted && answer >= 0;
    }));
    second.join();
    return static_cast<HandOverResult>(answer.load());
}

// The second start's answer is the dialog's word on the file: taken once it
// has loaded it, refused when it could not.
TEST_F(BankdeskAppTest, AFileHandedOverWhileTheDialogRunsIsPostedToIt)
{
    const std::string file = WriteSnapshot("strings.sbs");
    const std::string missing = (testing_support::CurrentPlaces().root() / "gone.sbs").string();
    MakeApp();
    std::string loaded;
    app->whileRunning = [&](CStandInDialog& dialog) {
        EXPECT_EQ(dialog.LoadQueued(), ""); // no file named at the start
        EXPECT_EQ(HandOverWhileRunning(dialog, missing), HandOverResult::Refused);
        EXPECT_EQ(HandOverWhileRunning(dialog, file), HandOverResult::Taken);
        loaded = dialog.Snapshots().GetFileName();
    };
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(loaded, file);
}

// The launchers, reached through the application's command map.
class BankdeskLaunchTest : public BankdeskAppTest {
  protected:
    void SetUp() override
    {
        BankdeskAppTest::SetUp();
        ASSERT_TRUE(banktext);
        MakeApp();
    }
    void Command(UINT id) { EXPECT_TRUE(app->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)) << id; }
    static std::string MakeProgram(const std::string& name)
    {
        const fs::path path = testing_support::CurrentPlaces().root() / name;
        {
            std::ofstream(path) << "#!/bin/sh\n";
        }
        fs::permissions(path, fs::perms::owner_all);
        return path.string();
    }
    static void SetClassesValue(const char* key, const char* value)
    {
        CRegistrySettings classes;
        classes.SetRoot(HKEY_CLASSES_ROOT);
        classes.SetBasePath("");
        classes.SetString(key, "", value);
    }

    BanktextLoaded banktext;
};

// The mixer starts from its stored path only; without a path, or with one
// that names no program, nothing starts and a box says why and how the
// suite's registration stores the path.
TEST_F(BankdeskLaunchTest, TheMixerIsItsStoredPathStartedAsTheProgram)
{
    Command(ID_LAUNCH_MIXER); // no value
    const std::string mixer = MakeProgram("zarn mixer; echo");
    CRegistrySettings().SetString("", "Zarn Mixer Path", (mixer + " --other").c_str());
    Command(ID_LAUNCH_MIXER); // no such file
    CRegistrySettings().SetString("", "Zarn Mixer Path", mixer.c_str());
    Command(ID_LAUNCH_MIXER);
    EXPECT_THAT(host->started, ElementsAre(Argv{mixer}));
    const auto boxes = win_script::MessageBoxesAsked();
    ASSERT_EQ(boxes.size(), 2u);
    const std::string registration = "'" + (places::InstallDir() / "mixcore").string() + " -RegServer'";
    for (const auto& box : boxes) {
        EXPECT_THAT(box.text, StartsWith("The Zarn Mixer cannot be started: "));
        EXPECT_THAT(box.text, HasSubstr(registration));
        EXPECT_EQ(box.caption, "Qor Zarn SoundFont Bank Manager");
    }
    EXPECT_THAT(boxes[0].text, HasSubstr("no program is registered as the mixer"));
    EXPECT_THAT(boxes[1].text, HasSubstr("\"" + mixer + " --other\" is not a file"));
}

TEST_F(BankdeskLaunchTest, TheMidiPlayerIsTheOpenCommandOfMidiFilesRunOrBroughtForward)
{
    SetClassesValue(".mid", "midfile");
    SetClassesValue("midfile\\Shell\\Open\\Command", "\"/opt/my player/play\" --loop \"%1\"");
    host->programs = {"/opt/my player/play", "C:\\Program Files\\Player\\MPLAY32.EXE"};
    Command(ID_LAUNCH_MIDI_PLAYER);
    // The player starts without a document and without the command's switches.
    EXPECT_THAT(host->started, ElementsAre(Argv{"/opt/my player/play"}));
    host->runningPrograms["/opt/my player/play"] = 4711;
    Command(ID_LAUNCH_MIDI_PLAYER);
    EXPECT_EQ(host->started.size(), 1u);
    EXPECT_THAT(host->activated, ElementsAre(4711u));
    SetClassesValue("midfile\\Shell\\Open\\Command",
                    "C:\\Program Files\\Player\\MPLAY32.EXE /play /close \"%L\"");
    Command(ID_LAUNCH_MIDI_PLAYER);
    EXPECT_THAT(host->started,
                ElementsAre(Argv{"/opt/my player/play"}, Argv{"C:\\Program Files\\Player\\MPLAY32.EXE"}));
    EXPECT_THAT(win_script::MessageBoxesAsked(), IsEmpty());
    // The settings service is back at the mixer's key.
    EXPECT_EQ(app->Settings().GetRoot(), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(app->Settings().GetBasePath(), CRegistrySettings().GetBasePath());
}

// A launcher that finds nothing to start, or whose program does not start,
// says so in the bank manager's box and names what it looked for.
TEST_F(BankdeskLaunchTest, ALauncherThatStartsNothingSaysWhatItLookedFor)
{
    const std::string noMidiPlayer =
        "The MIDI Player cannot be started: no program is registered to open MIDI files (the open command of "
        "the file type of \".mid\" under HKEY_CLASSES_ROOT).";
    const std::string control = "/win/rundll32.exe";
    struct Case {
        const char* what;
        std::function<void()> set;
        UINT command;
        std::string box;
    };
    const Case cases[] = {
        {"no file type for \".mid\"", [] {}, ID_LAUNCH_MIDI_PLAYER, noMidiPlayer},
        {"a file type without an open command", [] { SetClassesValue(".mid", "midfile"); }, ID_LAUNCH_MIDI_PLAYER,
         noMidiPlayer},
        {"a MIDI player that is not there",
         [] { SetClassesValue("midfile\\Shell\\Open\\Command", "/opt/players/gone %1"); }, ID_LAUNCH_MIDI_PLAYER,
         "The MIDI Player cannot be started: there is no \"/opt/players/gone\"."},
        {"no Media Player", [] {}, ID_LAUNCH_MEDIA_PLAYER,
         "The Media Player cannot be started: there is no \"/win/MPLAYER.EXE\"."},
        {"no control panel", [] {}, ID_LAUNCH_MULTIMEDIA_CONTROL,
         "The Multimedia Control Panel cannot be started: there is no \"" + control + "\"."},
        {"a control panel that does not start",
         [&] {
             host->programs = {control};
             host->startError = 13;
         },
         ID_LAUNCH_MULTIMEDIA_CONTROL,
         "The Multimedia Control Panel cannot be started: \"" + control + "\" did not start (error 13)."},
        {"no Windows folder", [&] { host->windowsFolder.reset(); }, ID_LAUNCH_MEDIA_PLAYER,
         "The Media Player cannot be started: the Windows folder is not known."},
        {"no system folder", [&] { host->systemFolder.reset(); }, ID_LAUNCH_MULTIMEDIA_CONTROL,
         "The Multimedia Control Panel cannot be started: the Windows and system folders are not known."},
    };
    for (const Case& c : cases) {
        c.set();
        win_script::Reset();
        Command(c.command);
        const auto boxes = win_script::MessageBoxesAsked();
        ASSERT_EQ(boxes.size(), 1u) << c.what;
        EXPECT_EQ(boxes[0].text, c.box) << c.what;
        EXPECT_EQ(boxes[0].caption, "Qor Zarn SoundFont Bank Manager") << c.what;
        EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONWARNING)) << c.what;
    }
    // Only the control panel that was there was started.
    EXPECT_EQ(host->started.size(), 1u);
}

TEST_F(BankdeskLaunchTest, TheMediaPlayerAndTheControlPanelComeFromTheirFolders)
{
    host->programs = {"/win/MPLAYER.EXE", "/win/rundll32.exe"};
    Command(ID_LAUNCH_MEDIA_PLAYER);
    host->runningPrograms["/win/MPLAYER.EXE"] = 99;
    Command(ID_LAUNCH_MEDIA_PLAYER);
    Command(ID_LAUNCH_MULTIMEDIA_CONTROL);
    EXPECT_THAT(host->started,
                ElementsAre(Argv{"/win/MPLAYER.EXE"},
                            Argv{"/win/rundll32.exe", "shell32.dll,Control_RunDLL", "/sys/MmSys.CPL", ",2"}));
    EXPECT_THAT(host->activated, ElementsAre(99u));
    EXPECT_THAT(win_script::MessageBoxesAsked(), IsEmpty());
}

} // namespace
