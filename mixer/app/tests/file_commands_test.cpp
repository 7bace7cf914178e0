// The snapshot and effect-settings commands with scripted file dialogs and
// message boxes: the dialogs' settings and folders, the paths the engine
// gets (always absolute), the title, and every refusal.

#include "mixer/app/tests/mixdesk_app_test_support.h"

#include "mixer/app/mixdesk_doc.h"

#include "platform/afx/command_ids.h"
#include "platform/afx/message_map.h"
#include "platform/afx/wnd.h"
#include "platform/testing/temp_places.h"
#include "platform/win/core/window.h"
#include "platform/win/dialogs/ui_script.h"
#include "varimix/varimix_events.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

namespace mixdesk_tests {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using win_script::FileDialogKind;

// Opens the box for a snapshot load the engine refused, with a blank line and the path after it;
// an effect-settings load the engine refused shows this text alone.
constexpr const char* kLoadFailed =
    "The settings could not be loaded. Please verify that the file exists and holds settings of this kind.";
// Opens the box for a snapshot save the engine refused; the tests expect a blank line and the path
// asked for after it.
constexpr const char* kSaveFailed =
    "The mixer settings could not be saved. Please verify that the folder exists and can be written to.";

// Starts the application with the fake engine, takes its current document and makes a "settings
// files" folder under the test's temporary root. It also keeps the working folder from the start,
// so tests can check that dialogs and relative paths leave it as it was.
class FileCommands : public MixdeskAppTest {
  protected:
    void SetUp() override
    {
        MixdeskAppTest::SetUp();
        MakeApp();
        // Start must succeed before Current can hand back the document the commands act on.
        ASSERT_TRUE(Start());
        doc = CMixdeskDoc::Current();
        ASSERT_NE(doc, nullptr);
        folder = testing_support::CurrentPlaces().root() / "settings files";
        fs::create_directories(folder);
        startFolder = fs::current_path();
        // Taken last, so the first TakeCalls in a test lists only the calls that test caused, not
        // the start-up's reading of the mixer.
        fake->TakeCalls();
    }
    // Gives the full path of name in the settings folder. With exists true it writes a few bytes
    // so the file is there to be read; with exists false it only builds the path, for a save
    // target or a missing file.
    std::string File(const char* name, bool exists = true)
    {
        const fs::path path = folder / name;
        if (exists) std::ofstream(path) << "settings";
        return path.string();
    }
    std::string Title() const
    {
        // A title longer than 255 characters would come back cut; the titles checked here are
        // short.
        char text[256] = {};
        GetWindowText(app->GetMainWnd()->GetSafeHwnd(), text, sizeof text);
        return text;
    }
    // Goes through the main frame's message map as a menu choice would. SendMessage returns only
    // after the handler has run, so its calls, dialogs and boxes can be checked on the next line.
    void Command(UINT id) { app->GetMainWnd()->SendMessage(WM_COMMAND, id, 0); }

    CMixdeskDoc* doc = nullptr;
    fs::path folder;
    fs::path startFolder;
};

// The remembered open folder becomes the dialog's initial folder. The chosen file reaches the
// engine unchanged and becomes the snapshot path, while the framework's own path stays empty. The
// title shows only the file name.
TEST_F(FileCommands, OpenAsksInTheRememberedFolderAndHandsTheFileToTheEngine)
{
    app->Folders().snapshotOpen = folder.string();
    const std::string file = File("live set.mxs");
    win_script::AnswerFileDialog({file});
    Command(ID_FILE_OPEN);

    const auto asked = win_script::FileDialogsAsked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, FileDialogKind::Open);
    EXPECT_EQ(asked[0].owner, app->GetMainWnd()->GetSafeHwnd());
    EXPECT_EQ(asked[0].initialDir, folder.string());
    EXPECT_EQ(asked[0].initialFile, "");
    EXPECT_EQ(asked[0].defaultExt, "mxs");
    EXPECT_EQ(asked[0].flags, OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY);
    EXPECT_THAT(asked[0].filters, ElementsAre(std::pair<std::string, std::string>{"Mixer Settings (*.mxs)", "*.mxs"}));
    // The dialog must not move the process's working folder, because relative paths are made
    // absolute against it.
    EXPECT_EQ(fs::current_path(), startFolder);

    EXPECT_THAT(fake->TakeCalls(), ElementsAre("ZarnLoadMixerSnapShot(" + file + ")"));
    EXPECT_EQ(doc->GetSnapshotPath(), file);
    EXPECT_EQ(doc->GetPathName(), ""); // the framework's path is not used
    EXPECT_EQ(Title(), "Zarn Mixer - live set.mxs");
    EXPECT_EQ(app->Folders().snapshotOpen, folder.string());
}

// Each file is opened twice in a row. Opening the file already open must also clear the mark that
// UpdateTitle(TRUE) sets, and the title with no asterisk shows that it did.
TEST_F(FileCommands, OpeningASnapshotClearsTheModifiedMarkAlsoForTheFileOpenAlready)
{
    const std::string first = File("first.mxs"), second = File("second.mxs");
    for (const std::string& file : {first, first, second, second}) {
        doc->UpdateTitle(TRUE); // a change of the user's
        win_script::AnswerFileDialog({file});
        Command(ID_FILE_OPEN);
        EXPECT_THAT(fake->TakeCalls(), ElementsAre("ZarnLoadMixerSnapShot(" + file + ")"));
        // The engine reports the load; the document reads the mixer again.
        CMixdeskDoc::DispatchVarimixEvent(VarimixMixerSnapshotLoaded, 0);
        // Pumping lets any work the event left queued run before its calls are dropped and the
        // title is read.
        Pump();
        fake->TakeCalls();
        EXPECT_EQ(Title(), "Zarn Mixer - " + fs::path(file).filename().string());
    }
}

// A cancelled dialog makes no engine call. It leaves the remembered folder as it was, even one
// that does not exist, and leaves the working folder as well.
TEST_F(FileCommands, ACancelledOpenChangesNothing)
{
    app->Folders().snapshotOpen = "/nowhere";
    win_script::CancelFileDialog();
    Command(ID_FILE_OPEN);
    EXPECT_THAT(fake->TakeCalls(), IsEmpty());
    EXPECT_EQ(app->Folders().snapshotOpen, "/nowhere");
    EXPECT_EQ(fs::current_path(), startFolder);
}

// After a good load, the engine's E_FAIL on the second load makes OnOpenDocument return FALSE and
// show one error box owned by the main window. The snapshot path and title stay those of the good
// file.
TEST_F(FileCommands, ADamagedFileRefusedByTheEngineKeepsThePathAndTheTitle)
{
    const std::string good = File("good.mxs");
    doc->OnOpenDocument(good.c_str());
    fake->FailMethod("ZarnLoadMixerSnapShot", E_FAIL);
    const std::string damaged = File("damaged.mxs");
    EXPECT_FALSE(doc->OnOpenDocument(damaged.c_str()));
    const auto boxes = win_script::MessageBoxesAsked();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, std::string(kLoadFailed) + "\n\n" + damaged);
    EXPECT_EQ(boxes[0].caption, "Zarn Mixer");
    EXPECT_EQ(boxes[0].type, MB_ICONERROR);
    EXPECT_EQ(boxes[0].owner, app->GetMainWnd()->GetSafeHwnd());
    EXPECT_EQ(doc->GetSnapshotPath(), good);
    EXPECT_EQ(Title(), "Zarn Mixer - good.mxs");
}

// A missing file, a file in a missing folder and a folder named like a snapshot are all refused
// before any engine call. The box names the path and the system's reason text.
TEST_F(FileCommands, AFileThatCannotBeReadNeverReachesTheEngineAndTheBoxSaysWhichAndWhy)
{
    const std::string folderPath = (folder / "a folder.mxs").string();
    fs::create_directories(folderPath);
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {{File("gone.mxs", false), "No such file or directory"},
                 {(folder / "no folder" / "gone.mxs").string(), "No such file or directory"},
                 {folderPath, "Is a directory"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Clears the boxes of the case before, so each case counts exactly one.
        win_script::Reset();
        EXPECT_FALSE(doc->OnOpenDocument(c.path.c_str()));
        EXPECT_THAT(fake->TakeCalls(), IsEmpty());
        const auto boxes = win_script::MessageBoxesAsked();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_THAT(boxes[0].text, ::testing::HasSubstr(c.path));
        EXPECT_THAT(boxes[0].text, ::testing::HasSubstr(c.reason));
        EXPECT_EQ(boxes[0].caption, "Zarn Mixer");
        EXPECT_EQ(boxes[0].type, MB_ICONERROR);
        EXPECT_EQ(boxes[0].owner, app->GetMainWnd()->GetSafeHwnd());
    }
    // No load succeeded, so the snapshot path is still the empty one from start-up.
    EXPECT_EQ(doc->GetSnapshotPath(), "");
}

// A relative path reaches the engine absolute, its "." parts dropped and its
// ".." parts kept: "out" may be a link, from whose folder the ".." climbs,
// as the kernel (and the engine's file layer) takes the path.
TEST_F(FileCommands, RelativePathsReachTheEngineAbsoluteWithTheirClimbsKept)
{
    File("rel.mxs");
    fs::create_directories(folder / "elsewhere/sub");
    fs::create_directories(folder / "fx");
    // Here "out" leads to elsewhere/sub, so out/.. is elsewhere and not the settings folder.
    // Collapsing the ".." as text would give folder/saved.mxs, a different place.
    fs::create_directory_symlink(folder / "elsewhere/sub", folder / "out");
    // The working folder is moved only for the three calls and set back before any check, so the
    // checks run from the start folder.
    fs::current_path(folder);
    doc->OnOpenDocument("rel.mxs");
    // Reaches the engine as folder/out/../saved.mxs: the leading "./" is gone and the ".." stays.
    doc->OnSaveDocument("./out/../saved.mxs");
    std::string effect = "fx/../rel.FXS";
    File("rel.FXS");
    doc->LoadEffectSettings(2, effect);
    fs::current_path(startFolder);
    EXPECT_THAT(fake->TakeCalls(),
                ElementsAre("ZarnLoadMixerSnapShot(" + (folder / "rel.mxs").string() + ")",
                            "ZarnSaveMixerSnapShot(" + (folder / "out/../saved.mxs").string() + ")",
                            "ZarnLoadEffectSnapshot(2, " + (folder / "fx/../rel.FXS").string() + ", &)"));
    // A successful save makes its path the snapshot path, replacing the one opened before.
    EXPECT_EQ(doc->GetSnapshotPath(), (folder / "out/../saved.mxs").string());
}

// With no snapshot path, Save opens a Save dialog in the remembered save folder; the chosen file
// does not have to exist. Once a path is set, Save goes straight to the engine and clears the
// mark.
TEST_F(FileCommands, SaveWithoutAPathAsksForOne)
{
    app->Folders().snapshotSave = folder.string();
    const std::string file = File("new.mxs", false);
    win_script::AnswerFileDialog({file});
    Command(ID_FILE_SAVE);
    const auto asked = win_script::FileDialogsAsked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, FileDialogKind::Save);
    EXPECT_EQ(asked[0].owner, app->GetMainWnd()->GetSafeHwnd());
    EXPECT_EQ(asked[0].initialDir, folder.string());
    EXPECT_EQ(asked[0].defaultExt, "mxs");
    EXPECT_EQ(asked[0].flags, OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    EXPECT_THAT(fake->TakeCalls(), ElementsAre("ZarnSaveMixerSnapShot(" + file + ")"));
    EXPECT_EQ(Title(), "Zarn Mixer - new.mxs");

    // With a path, Save asks nothing.
    doc->UpdateTitle(TRUE);
    // The modified mark is an asterisk in front of the file name.
    EXPECT_EQ(Title(), "Zarn Mixer - *new.mxs");
    Command(ID_FILE_SAVE);
    EXPECT_EQ(win_script::FileDialogsAsked().size(), 1u);
    EXPECT_THAT(fake->TakeCalls(), ElementsAre("ZarnSaveMixerSnapShot(" + file + ")"));
    EXPECT_EQ(Title(), "Zarn Mixer - new.mxs");
}

// Picking an existing file in Save As brings a box that names it. No gives no engine call; Yes
// saves over the file and remembers its folder for the next Save dialog.
TEST_F(FileCommands, SaveAsAsksBeforeReplacingAFile)
{
    const std::string existing = File("existing.mxs");
    win_script::AnswerFileDialog({existing});
    win_script::AnswerMessageBox(IDNO);
    Command(ID_FILE_SAVE_AS);
    EXPECT_THAT(fake->TakeCalls(), IsEmpty());
    ASSERT_EQ(win_script::MessageBoxesAsked().size(), 1u);
    EXPECT_THAT(win_script::MessageBoxesAsked()[0].text, ::testing::HasSubstr("existing.mxs"));

    win_script::AnswerFileDialog({existing});
    win_script::AnswerMessageBox(IDYES);
    Command(ID_FILE_SAVE_AS);
    EXPECT_THAT(fake->TakeCalls(), ElementsAre("ZarnSaveMixerSnapShot(" + existing + ")"));
    EXPECT_EQ(app->Folders().snapshotSave, folder.string());
}

// A save the engine refuses still returns TRUE. The failure shows only in the box, which names the
// path asked for, while the earlier path and the asterisk remain, so the document still counts as
// changed.
TEST_F(FileCommands, AFailedSaveSaysWhereAndKeepsTheModifiedMark)
{
    const std::string first = File("first.mxs", false);
    doc->OnSaveDocument(first.c_str());
    doc->UpdateTitle(TRUE);
    fake->FailMethod("ZarnSaveMixerSnapShot", E_FAIL);
    const std::string elsewhere = (folder / "no such folder" / "x.mxs").string();
    EXPECT_TRUE(doc->OnSaveDocument(elsewhere.c_str()));
    const auto boxes = win_script::MessageBoxesAsked();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, std::string(kSaveFailed) + "\n\n" + elsewhere);
    EXPECT_EQ(boxes[0].type, MB_ICONERROR);
    EXPECT_EQ(doc->GetSnapshotPath(), first);
    EXPECT_EQ(Title(), "Zarn Mixer - *first.mxs");
}

// The command sent here makes the document reset the engine to its default mixer. That clears the
// snapshot path and drops the file name from the title, so the next Save asks for a path again.
TEST_F(FileCommands, TheDefaultMixerForgetsTheFile)
{
    doc->OnOpenDocument(File("old.mxs").c_str());
    fake->TakeCalls();
    Command(61449);
    EXPECT_THAT(fake->TakeCalls(), ElementsAre("ZarnInitialiseToDefaultMixer()"));
    EXPECT_EQ(doc->GetSnapshotPath(), "");
    EXPECT_EQ(Title(), "Zarn Mixer");
    win_script::CancelFileDialog();
    Command(ID_FILE_SAVE);
    EXPECT_EQ(win_script::FileDialogsAsked().size(), 1u);
}

// For unit 0, a Save dialog limited to FXS files asks for the file. The choice is written into
// path, replacing "stale", and TRUE comes back when the engine takes it.
TEST_F(FileCommands, EffectSettingsAreSavedThroughTheDialog)
{
    app->Folders().effectSettingsSave = folder.string();
    const std::string file = File("hall.FXS", false);
    win_script::AnswerFileDialog({file});
    std::string path = "stale";
    EXPECT_TRUE(doc->SaveEffectSettings(0, path));
    EXPECT_EQ(path, file);
    const auto asked = win_script::FileDialogsAsked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, FileDialogKind::Save);
    EXPECT_EQ(asked[0].owner, app->GetMainWnd()->GetSafeHwnd());
    EXPECT_EQ(asked[0].defaultExt, "FXS");
    EXPECT_EQ(asked[0].flags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    EXPECT_THAT(asked[0].filters, ElementsAre(std::pair<std::string, std::string>{"Effect Settings (*.FXS)", "*.FXS"}));
    EXPECT_THAT(fake->TakeCalls(), ElementsAre("ZarnSaveEffectSnapshot(0, " + file + ", &)"));

    // Refused by the engine: FALSE, no path, no message.
    fake->SetReply("ZarnSaveEffectSnapshot", {"0", file}, {S_OK, {5}, {}});
    win_script::AnswerFileDialog({file});
    path = "stale";
    EXPECT_FALSE(doc->SaveEffectSettings(0, path));
    EXPECT_EQ(path, "");
    EXPECT_THAT(win_script::MessageBoxesAsked(), IsEmpty());

    // A cancelled dialog also gives FALSE.
    win_script::CancelFileDialog();
    EXPECT_FALSE(doc->SaveEffectSettings(0, path));
}

// A path already given, as for a dropped file, goes to the engine with no dialog. An empty path
// asks with an Open dialog in the remembered effect folder and writes the choice back.
TEST_F(FileCommands, EffectSettingsLoadAsksOnlyWithoutAPath)
{
    const std::string dropped = File("dropped.FXS");
    std::string path = dropped;
    EXPECT_TRUE(doc->LoadEffectSettings(3, path));
    EXPECT_THAT(win_script::FileDialogsAsked(), IsEmpty());
    EXPECT_THAT(fake->TakeCalls(), ElementsAre("ZarnLoadEffectSnapshot(3, " + dropped + ", &)"));

    app->Folders().effectSettingsOpen = folder.string();
    const std::string chosen = File("chosen.FXS");
    win_script::AnswerFileDialog({chosen});
    path.clear();
    EXPECT_TRUE(doc->LoadEffectSettings(3, path));
    EXPECT_EQ(path, chosen);
    const auto asked = win_script::FileDialogsAsked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, FileDialogKind::Open);
    EXPECT_EQ(asked[0].owner, app->GetMainWnd()->GetSafeHwnd());
    EXPECT_EQ(asked[0].flags, static_cast<DWORD>(OFN_HIDEREADONLY));
    EXPECT_EQ(asked[0].initialDir, folder.string());

    win_script::CancelFileDialog();
    path.clear();
    EXPECT_FALSE(doc->LoadEffectSettings(3, path));
    EXPECT_EQ(path, "");

    // This is the same refusing reply as in the save test, but a refused load does show a box,
    // with the plain load text and no path after it.
    fake->SetReply("ZarnLoadEffectSnapshot", {"3", dropped}, {S_OK, {5}, {}});
    path = dropped;
    EXPECT_FALSE(doc->LoadEffectSettings(3, path));
    const auto boxes = win_script::MessageBoxesAsked();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kLoadFailed);
}

} // namespace
} // namespace mixdesk_tests
