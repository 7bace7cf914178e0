// The batch window's file list: files from the Add dialog, drops and the
// command line, their formats, refusals, removing, selecting and rates.
#include "wavrate/app/tests/wavrate_window_fixture.h"

#include "wavrate/app/wavrate_ids.h"

#include "platform/formats/testing/wave_bytes.h"
#include "platform/registry/registry.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/shell/shell_testing.h"

#include <fstream>

namespace wavrate_window_test {
namespace {

namespace fs = std::filesystem;
using Row = std::vector<std::string>;

TEST_F(WavrateWindowTest, AddDialogAddsEveryChosenFileWithItsFormatAndTarget)
{
    // Wav writes a test file at the given rate and channel count, and the expected target is the
    // other of the two accepted rates: the 44100 Hz file gets 48000 and the 48000 Hz file gets
    // 44100.
    const fs::path a = Wav("a.wav", 44100.0f, 2), b = Wav("b.wav", 48000.0f, 1);
    // The answer is queued before the command, because the Add command opens the dialog and takes
    // whatever answer is waiting.
    win_script::AnswerFileDialog({a.string(), b.string()});
    Command(ID_FILE_ADD);

    // Exactly one dialog is shown; filter index 1 picks the first pair, so wave files are shown
    // first.
    const auto asked = win_script::FileDialogsAsked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, win_script::FileDialogKind::Open);
    EXPECT_EQ(asked[0].title, "Add Files");
    EXPECT_EQ(asked[0].initialDir, fs::current_path().string());
    EXPECT_EQ(asked[0].filterIndex, 1u);
    using Filters = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(asked[0].filters, (Filters{{"Wave Files (*.wav)", "*.wav"}, {"All Files (*.*)", "*.*"}}));
    EXPECT_TRUE(asked[0].flags & OFN_ALLOWMULTISELECT);
    EXPECT_TRUE(asked[0].flags & OFN_EXPLORER);
    EXPECT_TRUE(asked[0].flags & OFN_HIDEREADONLY);

    // Rows keep the order the files were chosen in, each holding path, format text, target rate
    // and status; a single channel is written in the singular.
    EXPECT_EQ(Rows(), (std::vector<Row>{{a.string(), "44100 Hz, 16 bit, 2 channels", "48000", "Not converted yet"},
                                        {b.string(), "48000 Hz, 16 bit, 1 channel", "44100", "Not converted yet"}}));
    // Every newly added item is left selected.
    EXPECT_EQ(View().FileList().GetSelectedCount(), 2u);
    // Good files raise no message box at all.
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(WavrateWindowTest, RefusedFilesLeaveTheListWithTheirMessageAndCancelStopsAdding)
{
    // slow is written at 22050 Hz, a rate the program refuses; good and late use the helper's
    // default rate.
    const fs::path slow = Wav("slow.wav", 22050.0f), good = Wav("good.wav"), late = Wav("late.wav");
    // notes.wav ends in .wav but holds plain text, so only its contents can show it is not a wave
    // file.
    const fs::path text = job_test::CasePath("notes.wav");
    std::ofstream(text) << "not a wave file";
    // gone is never created, and nowhere is a symbolic link whose target is never created.
    const fs::path gone = job_test::CasePath("gone.wav"), nowhere = job_test::CasePath("nowhere.wav");
    fs::create_symlink(job_test::CasePath("moved away.wav"), nowhere);

    struct Case {
        std::vector<fs::path> chosen;
        std::vector<int> answers;
        std::vector<std::string> messages;
        std::vector<std::string> listed;
    };
    // Each case gives the files chosen, the message box answers queued in order, the messages
    // expected and the paths listed afterwards.
    const Case cases[] = {
        {{slow, good}, {IDOK}, {slow.string() + " doesn't have a sample rate of 48000 or 44100."}, {good.string()}},
        {{text, good}, {IDOK}, {"Error! Is " + text.string() + " a wav file?"}, {good.string()}},
        // A file that is not there, or a link to none, is said to be missing.
        {{gone, good}, {IDOK}, {"Error! " + gone.string() + " does not exist."}, {good.string()}},
        {{nowhere, good}, {IDOK}, {"Error! " + nowhere.string() + " does not exist."}, {good.string()}},
        // Cancel at a refusal stops adding the rest.
        {{text, good}, {IDCANCEL}, {"Error! Is " + text.string() + " a wav file?"}, {}},
        // The same file twice: one item; Cancel at the question stops adding.
        {{good, good, late}, {IDCANCEL}, {good.string() + " is already in the file list."}, {good.string()}},
        {{good, good, late}, {IDOK}, {good.string() + " is already in the file list."}, {good.string(), late.string()}},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty list, so items left by an earlier case cannot set off the
        // already-listed question.
        View().FileList().DeleteAllItems();
        // Messages left by the previous case are taken and thrown away so that each case counts
        // only its own.
        TakeMessages();
        for (int answer : c.answers)
            win_script::AnswerMessageBox(answer);
        std::vector<std::string> chosen;
        for (const fs::path& p : c.chosen)
            chosen.push_back(p.string());
        win_script::AnswerFileDialog(chosen);
        Command(ID_FILE_ADD);
        // Streaming the first chosen path names the failing case in the test output.
        EXPECT_EQ(TakeMessages(), c.messages) << chosen.front();
        std::vector<std::string> listed;
        for (const Row& row : Rows())
            listed.push_back(row[0]);
        EXPECT_EQ(listed, c.listed) << chosen.front();
    }
    // Only the last box asked is checked; it is the duplicate question of the last case, offering
    // OK and Cancel with an exclamation icon.
    const auto asked = win_script::MessageBoxesAsked();
    EXPECT_EQ(asked.back().type, MB_OKCANCEL | MB_ICONEXCLAMATION);
}

// A WAVE file in a form that is not converted is told as what it is, with
// its form, and leaves the list; a plain 16-bit file of six channels is
// converted and listed.
TEST_F(WavrateWindowTest, AWaveFileInAFormThatIsNotConvertedIsToldWithItsForm)
{
    using namespace wave_bytes;
    // Every case shares the same data chunk of 48 zero bytes, so only the fmt chunk decides
    // whether the file is taken.
    const std::string frames = Chunk("data", std::string(48, '\0'));
    const struct {
        const char* name;
        std::string fmt;
        const char* form; // nullptr: listed
    } cases[] = {
        {"float.wav", Fmt(2, 44100, 32, 8, 3), "32-bit float, 2 channels"},
        {"pcm24.wav", Fmt(2, 44100, 24), "24-bit PCM, 2 channels"},
        {"ext24.wav", FmtExtensible(2, 48000, 24, 1), "24-bit PCM in the extensible format, 2 channels"},
        {"ext16.wav", FmtExtensible(6, 44100, 16, 1), "16-bit PCM in the extensible format, 6 channels"},
        {"six.wav", Fmt(6, 44100, 16), nullptr},
    };
    for (const auto& c : cases) {
        View().FileList().DeleteAllItems();
        const fs::path path = job_test::CasePath(c.name);
        // The file is opened in binary mode so the bytes Wave builds are written unchanged.
        std::ofstream(path, std::ios::binary) << Wave(c.fmt + frames);
        // OK is queued for the refusal message so the command can return.
        win_script::AnswerMessageBox(IDOK);
        win_script::AnswerFileDialog({path.string()});
        Command(ID_FILE_ADD);
        // A case with no form is the six-channel 16-bit file, which must be listed with no message
        // and a target of 48000, because its rate is 44100.
        if (!c.form) {
            EXPECT_TRUE(TakeMessages().empty()) << c.name;
            EXPECT_EQ(Rows(), (std::vector<Row>{{path.string(), "44100 Hz, 16 bit, 6 channels", "48000",
                                                 "Not converted yet"}}));
            continue;
        }
        // The refusal names the path and the form, then gives a fixed line saying which files are
        // converted; the refused file is not left in the list.
        EXPECT_EQ(TakeMessages(),
                  std::vector<std::string>{path.string() +
                                           " is a WAVE file in a form Wavrate does not convert: " + c.form +
                                           ".\nWavrate converts 8-bit and 16-bit PCM files, not "
                                           "those of the extensible format."})
            << c.name;
        EXPECT_TRUE(Rows().empty()) << c.name;
    }
}

TEST_F(WavrateWindowTest, DroppedFilesAreAddedWholeHoweverLongTheirPath)
{
    // A path far beyond 260 characters.
    fs::path deep = job_test::CasePath("d");
    // Eight folder names of 40 characters each, with their separators, add more than 320
    // characters to the case path, well past 260.
    for (int i = 0; i < 8; ++i)
        deep /= std::string(40, char('a' + i));
    fs::create_directories(deep);
    const fs::path far = deep / "far.wav";
    ASSERT_GT(far.string().size(), 300u);
    ASSERT_TRUE(job_test::WriteTone(far, job_test::Tone{}));
    const fs::path near = Wav("near.wav", 48000.0f);

    // The drop point is 40 pixels inside the list's top-left corner, in screen coordinates.
    RECT list{};
    View().FileList().GetWindowRect(&list);
    ASSERT_TRUE(win_shell::DropFiles({list.left + 40, list.top + 40}, {far.string(), near.string()}));
    // Pumping lets the window handle the drop before the rows are read.
    Pump();
    ASSERT_EQ(Rows().size(), 2u);
    // Dropped files keep the order they were given in, and the long path is listed whole.
    EXPECT_EQ(Rows()[0][0], far.string());
    // near is a 48000 Hz file, so its target is 44100.
    EXPECT_EQ(Rows()[1][2], "44100");
}

TEST_F(WavrateWindowTest, CommandLineFilesAreAddedUpToABarArgument)
{
    const fs::path a = Wav("a.wav"), b = Wav("b.wav"), c = Wav("c.wav"), d = Wav("d.wav");
    // The "|x" argument ends the list of names, so d is never added: three rows, with c last.
    Start({a.string(), b.string(), c.string(), "|x", d.string()});
    ASSERT_EQ(Rows().size(), 3u);
    EXPECT_EQ(Rows()[2][0], c.string());
}

TEST_F(WavrateWindowTest, ACommandLineNameOfNoFileIsSaidToBeMissing)
{
    const fs::path good = Wav("good.wav"), missing = job_test::CasePath("missing.wav");
    // OK is queued for the missing-file message so that adding goes on to good.
    win_script::AnswerMessageBox(IDOK);
    Start({missing.string(), good.string()});
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Error! " + missing.string() + " does not exist."});
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows()[0][0], good.string());
}

// The program changes to the remembered "Current Folder" as it starts; a
// name on its command line still means the file of the folder it was
// started in, never a file of the same name in the remembered one.
TEST_F(WavrateWindowTest, CommandLineNamesCountFromTheFolderTheProgramStartedIn)
{
    // The "x" leaf is there only to be stripped, so parent_path yields the case's "here" folder.
    const fs::path here = job_test::CasePath("here/x").parent_path();
    const fs::path remembered = job_test::CasePath("remembered/x").parent_path();
    // The two files share a name but differ in rate, so the listed format shows which one was
    // read: 44100 for here and 48000 for remembered.
    ASSERT_TRUE(job_test::WriteTone(here / "song.wav", job_test::Tone{}));
    job_test::Tone other;
    other.rate = 48000.0f;
    ASSERT_TRUE(job_test::WriteTone(remembered / "song.wav", other));
    Close(); // the program of SetUp, which writes its own folder back as it ends
    // The registry is written only after Close, because the closing program writes its own folder
    // back and would otherwise overwrite this value.
    ASSERT_EQ(RegSetString(HKEY_CURRENT_USER, "Software\\Kestrane\\Wavrate\\Parameters", "Current Folder",
                           remembered.string()),
              ERROR_SUCCESS);
    // The working folder is set before Start, so relative names on the command line resolve
    // against here.
    fs::current_path(here);
    // "./song.wav" names the same file as "song.wav"; "ignored.wav" comes after the bar and is
    // never looked at, so it raises no missing message.
    Start({"song.wav", "./song.wav", "|x", "ignored.wav"});

    EXPECT_EQ(fs::current_path(), remembered);
    // The second name is the same file, given another way.
    EXPECT_EQ(TakeMessages(),
              std::vector<std::string>{(here / "song.wav").string() + " is already in the file list."});
    ASSERT_EQ(Rows().size(), 1u);
    // The full path in here and the 44100 Hz format prove that the file in the starting folder was
    // read.
    EXPECT_EQ(Rows()[0], (Row{(here / "song.wav").string(), "44100 Hz, 16 bit, 2 channels", "48000",
                              "Not converted yet"}));
}

TEST_F(WavrateWindowTest, RemoveDeleteKeyAndSelectAllActOnTheSelection)
{
    Start({Wav("a.wav").string(), Wav("b.wav").string(), Wav("c.wav").string(), Wav("d.wav").string()});
    // Only b is selected, so Remove leaves a, c and d, and index 1 is then c.
    SelectOnly({1});
    Command(ID_FILE_REMOVE);
    ASSERT_EQ(Rows().size(), 3u);
    EXPECT_EQ(fs::path(Rows()[1][0]).filename(), "c.wav");

    // The Delete key in the list.
    SelectOnly({0, 2});
    // The key reaches the list only while the list has focus.
    View().FileList().SetFocus();
    win_input::PressAndReleaseKey(VK_DELETE);
    Pump();
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(fs::path(Rows()[0][0]).filename(), "c.wav");

    SelectOnly({});
    Start({Wav("a.wav").string(), Wav("b.wav").string()});
    // Adding selects every new item, so the selection is cleared here and only the accelerator can
    // select both items.
    SelectOnly({});
    // Ctrl is held down while A is pressed and released, then let go.
    win_input::PressKey(VK_CONTROL); // the accelerator of Select All
    win_input::PressAndReleaseKey('A');
    win_input::ReleaseKey(VK_CONTROL);
    Pump();
    EXPECT_EQ(View().FileList().GetSelectedCount(), 2u);
}

TEST_F(WavrateWindowTest, SetRateTakesRatesFrom8kTo96kForTheSelectedItems)
{
    Start({Wav("a.wav").string(), Wav("b.wav").string()});
    struct Case {
        std::string typed;
        bool taken;
    };
    // Rates from 8000 to 96000 inclusive are taken; 7999, 96001, text that is not a number and an
    // empty box are each refused.
    const Case cases[] = {{"22050", true}, {"8000", true}, {"96000", true}, {"7999", false},
                          {"96001", false}, {"fast", false}, {"", false}};
    for (const Case& c : cases) {
        SelectOnly({0});
        // Before each case only item 0 is selected and its target is reset to 48000, so a refused
        // value leaves 48000 in place and item 1 never changes.
        View().FileList().SetItemText(0, CWavrateView::kColumnTarget, "48000");
        SetDlgItemText(View().Form(), IDC_NEW_RATE, c.typed.c_str());
        // The click is sent the way the button would send it: WM_COMMAND with BN_CLICKED and the
        // button's window handle.
        View().SendMessage(WM_COMMAND, MAKELONG(IDC_SET_RATE, BN_CLICKED),
                           reinterpret_cast<LPARAM>(View().Item(IDC_SET_RATE)->GetSafeHwnd()));
        Pump();
        EXPECT_EQ(Rows()[0][2], c.taken ? c.typed : "48000") << c.typed;
        EXPECT_EQ(Rows()[1][2], "48000") << c.typed;
        const auto messages = TakeMessages();
        EXPECT_EQ(messages, c.taken ? std::vector<std::string>{}
                                    : std::vector<std::string>{"Sample rate must be between 8kHz and 96kHz."})
            << c.typed;
    }
}

TEST_F(WavrateWindowTest, ResetSelectedSetsDoneItemsBackAndDropsFilesThatWent)
{
    const fs::path a = Wav("a.wav"), b = Wav("b.wav");
    Start({a.string(), b.string()});
    // Item a is marked done with a changed target, and item b is marked done before its file is
    // deleted.
    View().FileList().SetItemText(0, CWavrateView::kColumnStatus, "Done!");
    View().FileList().SetItemText(0, CWavrateView::kColumnTarget, "22050");
    View().FileList().SetItemText(1, CWavrateView::kColumnStatus, "Done!");
    fs::remove(b);
    SelectOnly({0, 1});
    win_script::AnswerMessageBox(IDOK);
    // Reset puts a back to "Not converted yet" with its target worked out again as 48000, and
    // drops b with a missing message, which is answered OK.
    Command(ID_EDIT_RESET_SELECTED);
    EXPECT_EQ(Rows(), (std::vector<Row>{{a.string(), "44100 Hz, 16 bit, 2 channels", "48000", "Not converted yet"}}));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Error! " + b.string() + " does not exist."});
}

} // namespace
} // namespace wavrate_window_test
