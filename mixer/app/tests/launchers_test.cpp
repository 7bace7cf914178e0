// The launchers: the argument vectors worked out from outside values, their
// refusals, and what the application starts, brings forward or says.

#include "mixer/app/tests/mixdesk_app_test_support.h"

#include "mixer/app/launch_commands.h"
#include "mixer/mixtext/mixdesk_command_ids.h"

#include "controls/registry_settings.h"
#include "platform/afx/cmd_ui.h"
#include "platform/afx/wnd.h"
#include "platform/os/places.h"
#include "platform/testing/temp_places.h"
#include "platform/win/dialogs/ui_script.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace mixdesk_tests {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

using Argv = std::vector<std::string>;

// A file in the test's folder with the permissions given.
std::string MakeFile(const std::string& name, fs::perms perms)
{
    const fs::path path = testing_support::CurrentPlaces().root() / name;
    fs::create_directories(path.parent_path());
    { std::ofstream(path) << "#!/bin/sh\n"; }
    // The permissions are set after the stream's block has closed the file, so kPlainFile can take
    // execute away from a file that was just written.
    fs::permissions(path, perms);
    return path.string();
}

// kProgram gives the owner read, write and execute, which BankManagerArgv takes as a program.
// kPlainFile leaves out execute, the case refused as "is not a program".
constexpr fs::perms kProgram = fs::perms::owner_all;
constexpr fs::perms kPlainFile = fs::perms::owner_read | fs::perms::owner_write;

// The stored value is used only when it is the absolute path of an existing file with execute
// permission. It then becomes the whole argument vector with no splitting, so a name holding a
// semicolon and blanks stays one argument. An empty value is refused with an empty reason that
// overwrites why.
TEST(BankManagerArgv, IsTheAbsolutePathOfAnExistingProgramAlone)
{
    const std::string program = MakeFile("bank manager; rm -rf ~", kProgram);
    EXPECT_EQ(BankManagerArgv(program), Argv{program});

    std::string why = "unchanged";
    EXPECT_EQ(BankManagerArgv("", &why), std::nullopt);
    EXPECT_EQ(why, "");
    struct Refused {
        std::string value;
        const char* reason;
    };
    // "bankdesk -open x.sbs" is refused as relative before any split. program + " --other" is
    // taken whole and names no file. The root exists but is a folder, so it too "is not a file".
    const Refused refused[] = {
        {"bankdesk", "is not an absolute path"},
        {"bankdesk -open x.sbs", "is not an absolute path"},
        {program + " --other", "is not a file"},
        {(testing_support::CurrentPlaces().root() / "gone").string(), "is not a file"},
        {testing_support::CurrentPlaces().root().string(), "is not a file"},
        {MakeFile("plain", kPlainFile), "is not a program"},
    };
    for (const Refused& r : refused) {
        EXPECT_EQ(BankManagerArgv(r.value, &why), std::nullopt) << r.value;
        EXPECT_THAT(why, ::testing::HasSubstr(r.reason)) << r.value;
    }
}

// The cut follows the cases. "C:\A.exe\B.EXE x" ends after B.EXE because only the upper-case
// ".EXE" matches. A quoted program loses its quotes. Otherwise the text runs to the first blank,
// as for "player.Exe   ". An unclosed quote leaves the command whole, and a blank command gives
// "".
TEST(MidiPlayerProgram, IsTheOpenCommandCutAfterItsProgram)
{
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\Program Files\\Player\\MPLAY32.EXE /play /close \"%1\"", "C:\\Program Files\\Player\\MPLAY32.EXE"},
        {"\"C:\\Players\\midi.exe\" \"%1\"", "C:\\Players\\midi.exe"},
        {"C:\\A.exe\\B.EXE x", "C:\\A.exe\\B.EXE"}, // ".EXE" is looked for first
        {"/usr/bin/midiplayer %1", "/usr/bin/midiplayer"},
        {"\"/opt/my player/play\" --file %1", "/opt/my player/play"},
        {"\"/opt/unclosed quote %1", "/opt/unclosed quote %1"},
        {"player.Exe   ", "player.Exe"},
        {"  ", ""},
        {"", ""},
    };
    for (const auto& [command, program] : cases)
        EXPECT_EQ(MidiPlayerProgram(command), program) << command;
}

// The command is split into words first, and the folders are filled in afterwards. The first %s
// takes the Windows folder and the second the system folder, and a backslash right after one
// becomes a slash. A folder's own blanks, quotes, % or backslashes therefore neither split nor
// expand.
TEST(MultimediaControlArgv, FillsTheTwoFoldersIntoTheirOwnArguments)
{
    const std::string mixtextCommand = "%s\\rundll32.exe shell32.dll,Control_RunDLL %s\\MmSys.CPL ,2";
    EXPECT_EQ(MultimediaControlArgv(mixtextCommand, "/zarn/windows", "/zarn/system"),
              (Argv{"/zarn/windows/rundll32.exe", "shell32.dll,Control_RunDLL", "/zarn/system/MmSys.CPL", ",2"}));
    // A folder with blanks, quotes, a conversion or backslashes of its own
    // stays one argument, as it is.
    EXPECT_EQ(MultimediaControlArgv(mixtextCommand, "/my windows \"%s\"", "/sys\\x; reboot"),
              (Argv{"/my windows \"%s\"/rundll32.exe", "shell32.dll,Control_RunDLL", "/sys\\x; reboot/MmSys.CPL",
                    ",2"}));
    EXPECT_EQ(MultimediaControlArgv("%s%s", "/a", "/b"), Argv{"/a/b"});
    // Refused unless there are exactly two %s and no other % at all: one or three %s, %d, %n, an
    // escaped %%, a trailing lone %, upper-case %S and the empty command each give nullopt.
    for (const char* refused : {"%s", "%s %s %s", "%s %d %s", "%s %s %n", "%%s %s", "%s %s 100%", "", "%S %s"})
        EXPECT_EQ(MultimediaControlArgv(refused, "/a", "/b"), std::nullopt) << refused;
}

class Launchers : public MixdeskAppTest {
  protected:
    void SetUp() override
    {
        MixdeskAppTest::SetUp();
        MakeApp();
        ASSERT_TRUE(Start());
        // The host's record of steps is emptied after start-up, so each test sees only what its
        // launches did.
        host->steps.clear();
    }
    // Writes a key's default value under HKEY_CLASSES_ROOT through a separate settings object with
    // an empty base path. The application's own settings are not moved off their key by this.
    static void SetClassesValue(const char* key, const char* text)
    {
        CRegistrySettings classes;
        classes.SetRoot(HKEY_CLASSES_ROOT);
        classes.SetBasePath("");
        classes.SetString(key, "", text);
    }
};

// The bank manager starts from its stored path only; without a path, or
// with one that names no program, nothing starts and a box says why and how
// the suite's registration stores the path.
TEST_F(Launchers, TheBankManagerStartsFromItsStoredPathOnlyAndABoxSaysWhyNot)
{
    // Both boxes quote the suite's registration command, built from the install folder and in
    // single quotes, which is how the path gets stored.
    const std::string registration = "'" + (places::InstallDir() / "mixcore").string() + " -RegServer'";
    app->LaunchBankManager();
    EXPECT_THAT(host->started, IsEmpty());

    const std::string program = MakeFile("bin/bankdesk", kProgram);
    app->Settings().SetString("", "Zarn SF Manager Path", program.c_str());
    app->LaunchBankManager();
    EXPECT_THAT(host->started, ElementsAre(Argv{program}));

    // A command line in the value is not a program: nothing starts.
    app->Settings().SetString("", "Zarn SF Manager Path", (program + " & rm -rf /").c_str());
    app->LaunchBankManager();
    EXPECT_EQ(host->started.size(), 1u);

    const auto boxes = win_script::MessageBoxesAsked();
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& box : boxes) {
        EXPECT_THAT(box.text, StartsWith("The Sound Bank Manager cannot be started: "));
        EXPECT_THAT(box.text, HasSubstr(registration));
        EXPECT_EQ(box.caption, "Zarn Mixer");
        EXPECT_EQ(box.owner, app->GetMainWnd()->GetSafeHwnd());
    }
    EXPECT_THAT(boxes[0].text, HasSubstr("no program is registered as the Sound Bank Manager"));
    EXPECT_THAT(boxes[1].text, HasSubstr("\"" + program + " & rm -rf /\" is not a file"));
}

// The player is looked for as a file in the Windows folder. It is started once; when the host
// reports it running under that path, its process 4321 is activated instead of being started a
// second time.
TEST_F(Launchers, TheMediaPlayerIsBroughtForwardWhenItRunsElseStarted)
{
    host->windowsFolder = "/zarn/windows";
    host->programs = {"/zarn/windows/MPLAYER.EXE"};
    app->LaunchMediaPlayer();
    EXPECT_THAT(host->started, ElementsAre(Argv{"/zarn/windows/MPLAYER.EXE"}));
    host->runningPrograms["/zarn/windows/MPLAYER.EXE"] = 4321;
    app->LaunchMediaPlayer();
    EXPECT_EQ(host->started.size(), 1u);
    EXPECT_THAT(host->activated, ElementsAre(4321u));
    EXPECT_THAT(win_script::MessageBoxesAsked(), IsEmpty());
}

// The Media Player's item is grayed while the Windows folder has none, as
// the bank manager grays its own.
TEST_F(Launchers, TheMediaPlayerIsGrayedWhileItIsNotThere)
{
    struct EnabledState : CCmdUI {
        // -1 means Enable was never called, 0 grayed and 1 enabled, so the lambda can tell "not
        // updated" from "grayed".
        int enabled = -1;
        void Enable(BOOL on) override { enabled = on ? 1 : 0; }
    };
    const auto state = [&] {
        EnabledState item;
        item.SetItem(ID_LAUNCH_MEDIA_PLAYER, 0, nullptr);
        item.DoUpdate(app.get(), TRUE);
        return item.enabled;
    };
    // The item is enabled only when the Windows folder is known and the player file is among the
    // host's programs in it.
    EXPECT_EQ(state(), 0); // no Windows folder
    host->windowsFolder = "/zarn/windows";
    EXPECT_EQ(state(), 0);
    host->programs = {"/zarn/windows/MPLAYER.EXE"};
    EXPECT_EQ(state(), 1);
}

// The default value of ".mid" names the file class, and MidiPlayerProgram cuts the class's open
// command down to its program. It is started with no arguments, so "/play" and "%1" are dropped.
TEST_F(Launchers, TheMidiPlayerIsTheProgramOfTheMidiFileClass)
{
    SetClassesValue(".mid", "midfile");
    SetClassesValue("midfile\\Shell\\Open\\Command", "\"/opt/players/midi.exe\" /play \"%1\"");
    host->programs = {"/opt/players/midi.exe"};
    app->LaunchMidiPlayer();
    EXPECT_THAT(host->started, ElementsAre(Argv{"/opt/players/midi.exe"}));

    host->runningPrograms["/opt/players/midi.exe"] = 77;
    app->LaunchMidiPlayer();
    EXPECT_THAT(host->activated, ElementsAre(77u));
    EXPECT_EQ(host->started.size(), 1u);
    EXPECT_THAT(win_script::MessageBoxesAsked(), IsEmpty());
    // The settings point at the mixer's key again.
    EXPECT_EQ(app->Settings().GetRoot(), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(app->Settings().GetBasePath(), CRegistrySettings().GetBasePath());
}

TEST_F(Launchers, AMidiPlayerThatCannotStartIsReported)
{
    SetClassesValue(".mid", "midfile");
    SetClassesValue("midfile\\Shell\\Open\\Command", "/opt/players/gone %1");
    host->programs = {"/opt/players/gone"};
    // With a start error of 2, the box carries that number and the program path, under its own
    // caption and with a warning icon.
    host->startError = 2;
    app->LaunchMidiPlayer();
    const auto boxes = win_script::MessageBoxesAsked();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Error #:2, The MIDI files are registered with the /opt/players/gone program on your "
                             "system. Please verify whether the program is installed on the system.");
    EXPECT_EQ(boxes[0].caption, "Mixer Application");
    EXPECT_EQ(boxes[0].type, MB_ICONWARNING);
    EXPECT_EQ(boxes[0].owner, app->GetMainWnd()->GetSafeHwnd());
}

// The command text with two %s gives these four arguments once both folders are known and
// rundll32.exe exists in the Windows folder.
TEST_F(Launchers, TheMultimediaControlPanelStartsFromText2018)
{
    host->windowsFolder = "/zarn/windows";
    host->systemFolder = "/zarn/system";
    host->programs = {"/zarn/windows/rundll32.exe"};
    app->LaunchMultimediaControl();
    EXPECT_THAT(host->started, ElementsAre(Argv{"/zarn/windows/rundll32.exe", "shell32.dll,Control_RunDLL",
                                                "/zarn/system/MmSys.CPL", ",2"}));
    EXPECT_THAT(win_script::MessageBoxesAsked(), IsEmpty());
}

// A launcher that finds nothing to start, or whose program does not start,
// says so in the mixer's box and names what it looked for.
TEST_F(Launchers, ALauncherThatStartsNothingSaysWhatItLookedFor)
{
    // Two cases share this text: a ".mid" with no file type, and a file type with no open command.
    const std::string noMidiPlayer =
        "The MIDI Player cannot be started: no program is registered to open MIDI files (the open command of "
        "the file type of \".mid\" under HKEY_CLASSES_ROOT).";
    const std::string control = "/zarn/windows/rundll32.exe";
    struct Case {
        const char* what;
        std::function<void()> set;
        void (CMixdeskApp::*launch)();
        std::string box;
    };
    // The cases run in order, and each set adds to what earlier ones left. "no control panel" has
    // both folders because the Windows folder came two cases before. The last MIDI case uses the
    // "midfile" class set in the case before it.
    const Case cases[] = {
        {"no Windows folder", [] {}, &CMixdeskApp::LaunchMediaPlayer,
         "The Media Player cannot be started: the Windows folder is not known."},
        {"no system folder", [] {}, &CMixdeskApp::LaunchMultimediaControl,
         "The Multimedia Control Panel cannot be started: the Windows and system folders are not known."},
        {"no Media Player", [&] { host->windowsFolder = "/zarn/windows"; }, &CMixdeskApp::LaunchMediaPlayer,
         "The Media Player cannot be started: there is no \"/zarn/windows/MPLAYER.EXE\"."},
        {"no control panel", [&] { host->systemFolder = "/zarn/system"; }, &CMixdeskApp::LaunchMultimediaControl,
         "The Multimedia Control Panel cannot be started: there is no \"" + control + "\"."},
        {"a control panel that does not start",
         [&] {
             host->programs = {control};
             host->startError = 13;
         },
         &CMixdeskApp::LaunchMultimediaControl,
         "The Multimedia Control Panel cannot be started: \"" + control + "\" did not start (error 13)."},
        {"no file type for \".mid\"", [] {}, &CMixdeskApp::LaunchMidiPlayer, noMidiPlayer},
        {"a file type without an open command", [] { SetClassesValue(".mid", "midfile"); },
         &CMixdeskApp::LaunchMidiPlayer, noMidiPlayer},
        {"a MIDI player that is not there",
         [] { SetClassesValue("midfile\\Shell\\Open\\Command", "/opt/players/gone %1"); },
         &CMixdeskApp::LaunchMidiPlayer, "The MIDI Player cannot be started: there is no \"/opt/players/gone\"."},
    };
    // Only the boxes are reset between cases, never the host or the classes, so the order of the
    // list matters.
    for (const Case& c : cases) {
        c.set();
        win_script::Reset();
        (app.get()->*c.launch)();
        const auto boxes = win_script::MessageBoxesAsked();
        ASSERT_EQ(boxes.size(), 1u) << c.what;
        EXPECT_EQ(boxes[0].text, c.box) << c.what;
        EXPECT_EQ(boxes[0].caption, "Zarn Mixer") << c.what;
        EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONWARNING)) << c.what;
        EXPECT_EQ(boxes[0].owner, app->GetMainWnd()->GetSafeHwnd()) << c.what;
    }
    // Only the control panel that was there was started.
    EXPECT_EQ(host->started.size(), 1u);
}

} // namespace
} // namespace mixdesk_tests
