// The snapshot commands of the main dialog with scripted file dialogs and
// message boxes: what is saved when, what a failed save says and keeps,
// and loads of good, partly good, damaged and unopenable files.

#include "banks/bankdesk/snapshot/snapshot_commands.h"

#include "banks/bankdesk/snapshot/snapshot_file.h"
#include "banks/bankdesk/testing/banktext_loaded.h"
#include "banks/bankdesk/testing/snapshot_fixtures.h"
#include "banks/bankdesk/testing/synth_session.h"
#include "controls/resource_strings.h"
#include "platform/os/places.h"
#include "platform/testing/file_text.h"
#include "platform/testing/temp_places.h"
#include "platform/win/dialogs/ui_script.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace snapshot_fixtures;
using testing_support::ReadFileText;
using testing_support::WriteFileText;

namespace {

// The main dialog's parts as the commands meet them.
class RecordingHost : public ISnapshotHost {
  public:
    BankSnapshot current = FilledSnapshot();
    BOOL applyResult = TRUE;
    int collected = 0;
    std::vector<SnapshotDecodeResult> applied;

    BankSnapshot CollectSnapshot() override
    {
        ++collected;
        return current;
    }
    BOOL ApplySnapshot(const SnapshotDecodeResult& decoded) override
    {
        applied.push_back(decoded);
        return applyResult;
    }
};

class SnapshotCommands : public ::testing::Test {
  protected:
    void SetUp() override
    {
        win_script::Reset();
        ASSERT_TRUE(banktext);
        ASSERT_TRUE(owner.CreateMain());
        commands.SetFolders(Place("open").string(), Place("save").string());
        fs::create_directories(Place("open"));
        fs::create_directories(Place("save"));
    }
    void TearDown() override
    {
        owner.DestroyMain();
        win_script::Reset();
    }

    static fs::path Place(const std::string& name) { return testing_support::CurrentPlaces().root() / name; }

    // The texts of the message boxes asked so far.
    static std::vector<std::string> Boxes()
    {
        std::vector<std::string> texts;
        for (const win_script::MessageBoxAsked& box : win_script::MessageBoxesAsked())
            texts.push_back(box.text);
        return texts;
    }

    BanktextLoaded banktext;
    TestBankdeskApp app;
    TestBankdeskOwner owner;
    RecordingHost host;
    CSnapshotCommands commands{host};
};

TEST_F(SnapshotCommands, AnUnchangedConfigurationIsNeverWrittenAndSaveAsAlwaysWrites)
{
    EXPECT_TRUE(commands.SaveSnapshot());
    EXPECT_EQ(host.collected, 0);
    EXPECT_TRUE(win_script::FileDialogsAsked().empty());

    // Changed, without a current file: Save asks where, as Save As does.
    const fs::path path = Place("save") / "studio.sbs";
    commands.SetModified(TRUE);
    win_script::AnswerFileDialog({path.string()});
    EXPECT_TRUE(commands.SaveSnapshot());
    EXPECT_EQ(ReadFileText(path), Encoded(host.current));
    EXPECT_FALSE(commands.IsModified());
    EXPECT_EQ(commands.GetFileName(), path.string());
    const auto asked = win_script::FileDialogsAsked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, win_script::FileDialogKind::Save);
    EXPECT_EQ(asked[0].initialDir, Place("save").string());
    EXPECT_EQ(asked[0].initialFile, "");
    EXPECT_EQ("." + asked[0].defaultExt, LoadResString(IDS_SNAPSHOT_EXTENSION)); // without its dot
    EXPECT_EQ(asked[0].flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT),
              DWORD(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
    ASSERT_FALSE(asked[0].filters.empty());
    EXPECT_EQ(asked[0].filters[0].second, "*.sbs");

    // Unchanged again: Save writes nothing, Save As writes anyway, into the
    // folder it remembers from last time.
    host.current = EmptySnapshot();
    EXPECT_TRUE(commands.SaveSnapshot());
    EXPECT_NE(ReadFileText(path), Encoded(host.current));
    const fs::path other = Place("other") / "second.sbs";
    fs::create_directories(other.parent_path());
    win_script::AnswerFileDialog({other.string()});
    EXPECT_TRUE(commands.SaveSnapshotAs());
    EXPECT_EQ(ReadFileText(other), Encoded(host.current));
    EXPECT_EQ(commands.GetSaveFolder(), other.parent_path().string());
    EXPECT_EQ(win_script::FileDialogsAsked()[1].initialDir, Place("save").string());

    // Cancelled: nothing changes.
    win_script::CancelFileDialog();
    EXPECT_FALSE(commands.SaveSnapshotAs());
    EXPECT_EQ(commands.GetFileName(), other.string());
    EXPECT_TRUE(Boxes().empty());
}

// Save Snapshot clears away what a save killed half-way left beside the
// file, and nothing else: the user's files named like it stay as they are.
TEST_F(SnapshotCommands, SavingRemovesOnlyWhatAKilledSaveLeftBesideTheFile)
{
    const fs::path path = Place("save") / "bank.sbs";
    const fs::path dead = testing_support::PlantDeadTemporaryOf(path, "half a snapshot");
    const char* mine[] = {"bank.sbs.tmp-notes1", "bank.sbs.tmp-backup", "bank.sbs.tmp-Ab12Cd"};
    for (const char* name : mine)
        WriteFileText(Place("save") / name, "the user's own");
    commands.SetModified(TRUE);
    win_script::AnswerFileDialog({path.string()});
    EXPECT_TRUE(commands.SaveSnapshot());
    EXPECT_EQ(ReadFileText(path), Encoded(host.current));
    EXPECT_FALSE(fs::exists(dead));
    for (const char* name : mine)
        EXPECT_EQ(ReadFileText(Place("save") / name), "the user's own") << name;
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SnapshotCommands, ANameTypedWithoutExtensionGetsTheSnapshotsOne)
{
    win_script::AnswerFileDialog({(Place("save") / "conf1").string()});
    EXPECT_TRUE(commands.SaveSnapshotAs());
    const fs::path saved = Place("save") / "conf1.SBS";
    EXPECT_EQ(commands.GetFileName(), saved.string());
    EXPECT_EQ(ReadFileText(saved), Encoded(host.current));
    std::vector<fs::path> files(fs::directory_iterator(Place("save")), fs::directory_iterator());
    EXPECT_EQ(files, std::vector<fs::path>{saved});
}

TEST_F(SnapshotCommands, AFailedSaveSaysWhyKeepsTheOldFileAndStaysModified)
{
    const std::string old = Encoded(EmptySnapshot());
    const fs::path locked = Place("locked.sbs");
    WriteFileText(locked, old);
    fs::permissions(locked, fs::perms::owner_read);
    const struct {
        const char* name;
        fs::path path;
        std::string tooLong;
        const char* says;
    } cases[] = {
        {"read-only", locked, "", "read-only"},
        {"a path of 256 characters", Place("studio.sbs"), std::string(256, 'w'),
         "longer than 255 characters"},
    };
    WriteFileText(Place("studio.sbs"), old);
    for (const auto& c : cases) {
        win_script::Reset();
        host.current = FilledSnapshot();
        if (!c.tooLong.empty()) host.current.userPresets[0].path = c.tooLong;
        commands.SetFileName(c.path.string());
        commands.SetModified(TRUE);
        EXPECT_FALSE(commands.SaveSnapshot()) << c.name;
        EXPECT_TRUE(commands.IsModified()) << c.name;
        EXPECT_EQ(ReadFileText(c.path), old) << c.name;
        const auto boxes = win_script::MessageBoxesAsked();
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_NE(boxes[0].text.find(c.says), std::string::npos) << boxes[0].text;
        EXPECT_EQ(boxes[0].caption, kBankdeskCaption);
        EXPECT_EQ(boxes[0].type & MB_ICONERROR, UINT(MB_ICONERROR));
        EXPECT_EQ(boxes[0].owner, owner.GetSafeHwnd());
    }
    // The box took the focus without releasing the MIDI devices.
    EXPECT_EQ(owner.releaseChanges, (std::vector<BOOL>{FALSE, TRUE, FALSE, TRUE}));
}

// Save As through a link to a folder that no save follows (here the user's
// own link into the suite's home): after the "replace?" question, which names
// the path typed, the save is refused and its box names the link and says
// why; the file the link led to stays as it was.
TEST_F(SnapshotCommands, ASaveAsThroughAFolderLinkThatIsNotFollowedIsRefusedAndSaysWhy)
{
    const fs::path kept = places::SystemDir() / "kept.sbs", link = Place("save") / "zl";
    WriteFileText(kept, "kept");
    fs::create_symlink(places::SystemDir(), link);
    win_script::AnswerFileDialog({(link / "kept.sbs").string()});
    win_script::AnswerMessageBox(IDYES); // replace it
    EXPECT_FALSE(commands.SaveSnapshotAs());
    EXPECT_TRUE(commands.IsModified());
    EXPECT_EQ(ReadFileText(kept), "kept");
    const std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].rfind("kept.sbs already exists.", 0), 0u) << boxes[0];
    EXPECT_EQ(boxes[1], "Cannot save the snapshot: the link " + link.string() +
                            " leads into the suite's own folders (its home folder " +
                            testing_support::CurrentPlaces().home().string() +
                            "), where no link is followed.");
}

// A load's caller hears whether the file was loaded before any box: a
// second start that handed the file over has its answer while the box waits.
TEST_F(SnapshotCommands, ALoadHandsOnOnlyACheckedSnapshotAndReportsWhatWasLeftOut)
{
    const std::string partly = LoadResString(IDS_SNAPSHOT_PARTLY_LOADED);
    // A file that is no snapshot is named in the box, on a line of its own.
    const std::string invalid = "%s\n\n" + LoadResString(IDS_INVALID_SNAPSHOT);
    BankSnapshot skipped = FilledSnapshot();
    skipped.controllers.octave = 9;
    const std::string large = Encoded(FilledSnapshot(20, 30));
    fs::create_directories(Place("folder.sbs"));
    const struct {
        const char* name;
        std::string bytes; // empty: no file written
        BOOL applyResult;
        int result;
        bool applied;
        std::string box; // the start of the box's text ("%s" the file), empty for none
    } cases[] = {
        {"good", Encoded(FilledSnapshot()), TRUE, 1, true, ""},
        {"saved over a larger one",
         Encoded(FilledSnapshot()) + large.substr(Encoded(FilledSnapshot()).size()), TRUE, 1, true, ""},
        {"values out of range", Encoded(skipped), TRUE, 1, true, partly},
        {"files missing", Encoded(FilledSnapshot()), FALSE, 1, true, partly},
        {"not a snapshot", "plain words", TRUE, 0, false, invalid},
        {"cut short", Encoded(FilledSnapshot()).substr(0, 200), TRUE, 0, false, invalid},
        {"missing", "", TRUE, 0, false, "Cannot open the snapshot"},
        {"folder", "", TRUE, 0, false, "Cannot open the snapshot"},
    };
    for (const auto& c : cases) {
        win_script::Reset();
        host.applied.clear();
        host.applyResult = c.applyResult;
        const fs::path path = Place(std::string(c.name) + ".sbs");
        if (!c.bytes.empty()) WriteFileText(path, c.bytes);
        commands.SetFileName("previous.sbs");
        commands.SetModified(TRUE);

        // Whether it was loaded is heard once, before any box says why not.
        std::vector<std::pair<bool, std::size_t>> heard; // loaded, boxes asked by then
        EXPECT_EQ(commands.LoadSnapshot(path.string(),
                                        [&](bool loaded) { heard.emplace_back(loaded, Boxes().size()); }),
                  c.result)
            << c.name;
        EXPECT_EQ(heard, (std::vector<std::pair<bool, std::size_t>>{{c.result == 1, 0}})) << c.name;
        ASSERT_EQ(host.applied.size(), c.applied ? 1u : 0u) << c.name;
        if (c.applied) {
            EXPECT_EQ(host.applied[0].snapshot.userPresets, FilledSnapshot().userPresets) << c.name;
        }
        EXPECT_EQ(commands.GetFileName(), c.applied ? path.string() : "previous.sbs") << c.name;
        EXPECT_TRUE(commands.IsModified()) << c.name;
        const std::vector<std::string> boxes = Boxes();
        ASSERT_EQ(boxes.size(), c.box.empty() ? 0u : 1u) << c.name;
        if (!c.box.empty()) {
            std::string box = c.box;
            if (const std::size_t file = box.find("%s"); file != std::string::npos)
                box.replace(file, 2, path.string());
            EXPECT_EQ(boxes[0].rfind(box, 0), 0u) << c.name << ": " << boxes[0];
        }
    }
}

TEST_F(SnapshotCommands, OpenAsksForAnExistingFileInTheOpenFolderAndLoadsIt)
{
    const fs::path path = Place("elsewhere") / "live set.sbs";
    fs::create_directories(path.parent_path());
    WriteFileText(path, Encoded(FilledSnapshot(5, 5)));
    win_script::CancelFileDialog();
    commands.OnOpenSnapshot();
    EXPECT_TRUE(host.applied.empty());

    win_script::AnswerFileDialog({path.string()});
    commands.OnOpenSnapshot();
    ASSERT_EQ(host.applied.size(), 1u);
    EXPECT_EQ(host.applied[0].snapshot, FilledSnapshot(5, 5));
    EXPECT_EQ(commands.GetOpenFolder(), path.parent_path().string());
    const auto asked = win_script::FileDialogsAsked();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].kind, win_script::FileDialogKind::Open);
    EXPECT_EQ(asked[1].initialDir, Place("open").string());
    EXPECT_EQ(asked[1].flags & (OFN_FILEMUSTEXIST | OFN_HIDEREADONLY),
              DWORD(OFN_FILEMUSTEXIST | OFN_HIDEREADONLY));
}

} // namespace
