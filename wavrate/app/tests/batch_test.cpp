// Whole batches driven through the window: Start's checks, each output mode,
// the questions before a file is written over, Cancel in the processing
// dialog, and the summary.
#include "wavrate/app/tests/wavrate_window_fixture.h"

#include "wavrate/app/wavrate_ids.h"

#include "platform/formats/wave/wave_file.h"
#include "platform/os/places.h"
#include "platform/os/replacing_file.h"
#include "platform/os/thread.h"
#include "platform/testing/file_faults.h"
#include "platform/testing/patience.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace wavrate_window_test {
namespace {

namespace fs = std::filesystem;
using job_test::Bytes;
using job_test::Entries;
using Row = std::vector<std::string>;

struct WaveLook {
    float rate = 0;
    std::uint32_t frames = 0;
    std::vector<AudioMarker> markers;
};

WaveLook LookAt(const fs::path& path)
{
    CWaveFile w;
    w.SetPath(path.string());
    WaveLook look;
    if (!w.OpenRead()) return look;
    look.rate = w.SampleRate();
    look.frames = w.Frames();
    look.markers.resize(w.GetMarkerCount());
    w.GetMarkers(look.markers.data(), static_cast<std::uint32_t>(look.markers.size()));
    w.Close();
    return look;
}

std::string Summary(int done, int failed)
{
    auto files = [](int n) { return std::to_string(n) + (n == 1 ? " file" : " files"); };
    return files(done) + " converted successfully.\n" +
           (failed ? files(failed) + " not converted due to errors." : "There were no errors.");
}

class BatchTest : public WavrateWindowTest {
  protected:
    // Chooses the mode and its pattern or folder on the form, as a person does.
    void Choose(int modeButton, const std::string& pattern)
    {
        Click(modeButton);
        if (modeButton != IDC_MODE_OVERWRITE) TypeText(IDC_PATTERN, pattern);
    }
    void PressStart()
    {
        Click(IDC_START);
        EXPECT_FALSE(Enabled(IDC_START));
    }
};

TEST_F(BatchTest, EachModePutsTheConvertedFileWhereItSays)
{
    struct Case {
        int button;
        std::string pattern; // "@" stands for the case's folder
        std::vector<int> answers;
        std::vector<std::string> questions; // "@" as above
        std::vector<std::string> entries;   // of the song's folder
        std::string converted;              // where the 48000 Hz file is
        std::string original;               // where the input's bytes are afterwards ("": gone)
    };
    const Case cases[] = {
        {IDC_MODE_OVERWRITE, "", {IDYES}, {"Your original file will be overwritten! Continue?"}, {"song.wav"},
         "song.wav", ""},
        {IDC_MODE_NEW_FILE, "_48", {}, {}, {"song.wav", "song_48.wav"}, "song_48.wav", "song.wav"},
        {IDC_MODE_BACKUP, "BAK", {}, {}, {"song.wav", "songBAK.wav"}, "song.wav", "songBAK.wav"},
        {IDC_MODE_OUTPUT_FOLDER,
         "@/out",
         {IDYES},
         {"The folder @/out does not exist.\nWould you like to create it?"},
         {"out", "song.wav"},
         "out/song.wav",
         "song.wav"},
    };
    int round = 0;
    for (const Case& c : cases) {
        const fs::path folder = job_test::CasePath("round" + std::to_string(++round) + "/x").parent_path();
        const auto at = [&](std::string text) {
            for (std::size_t p; (p = text.find('@')) != std::string::npos;)
                text.replace(p, 1, folder.string());
            return text;
        };
        const fs::path song = folder / "song.wav";
        job_test::Tone tone;
        tone.rate = 44100.0f;
        tone.frames = 44100;
        tone.markers = {AudioMarker{44100, 0, "end"}};
        ASSERT_TRUE(job_test::WriteTone(song, tone));
        const std::string before = Bytes(song);
        Start({song.string()});
        Choose(c.button, at(c.pattern));
        for (int answer : c.answers)
            win_script::AnswerMessageBox(answer);
        TakeMessages();
        PressStart();
        EXPECT_TRUE(View().BatchRunning());
        EXPECT_TRUE(View().ProcessingDialog().IsWindowVisible());
        ASSERT_TRUE(RunBatchToEnd());

        std::vector<std::string> expected;
        for (const std::string& q : c.questions)
            expected.push_back(at(q));
        expected.push_back(Summary(1, 0));
        EXPECT_EQ(TakeMessages(), expected) << c.button;
        EXPECT_EQ(Entries(folder), c.entries) << c.button;
        const WaveLook converted = LookAt(folder / c.converted);
        EXPECT_EQ(converted.rate, 48000.0f) << c.button;
        EXPECT_EQ(converted.frames, 48001u) << c.button;
        EXPECT_EQ(converted.markers, (std::vector<AudioMarker>{{48000, 0, "end"}})) << c.button;
        if (!c.original.empty()) {
            EXPECT_EQ(Bytes(folder / c.original), before) << c.button;
        }
        EXPECT_EQ(Rows()[0][3], "Done!");
        // A file converted in place shows its new rate.
        EXPECT_EQ(Rows()[0][1], c.converted == "song.wav" ? "48000 Hz, 16 bit, 2 channels"
                                                            : "44100 Hz, 16 bit, 2 channels");
        EXPECT_FALSE(View().ProcessingDialog().IsWindowVisible());
        EXPECT_TRUE(Enabled(IDC_START));
        EXPECT_EQ(View().SuccessCount(), 1);
    }
}

TEST_F(BatchTest, AnExistingTargetIsAskedAboutOrSkipped)
{
    const fs::path song = Wav("song.wav"), target = job_test::CasePath("song_48.wav");
    struct Case {
        std::string name;
        int answer;
        std::string question;
        bool converted, batchStopped;
    };
    const std::string t = target.string();
    const Case cases[] = {
        {"yes", IDYES, t + " already exists. Overwrite it?\n\t(Cancel to abort all)", true, false},
        {"no", IDNO, t + " already exists. Overwrite it?\n\t(Cancel to abort all)", false, false},
        {"cancel", IDCANCEL, t + " already exists. Overwrite it?\n\t(Cancel to abort all)", false, true},
        {"read only", IDOK, t + " already exists and is read only. Skipping to next.\n\t(Cancel to abort all)",
         false, false},
        {"read only, cancel", IDCANCEL,
         t + " already exists and is read only. Skipping to next.\n\t(Cancel to abort all)", false, true},
        {"folder", IDOK, t + " is a directory. Skipping to next.\n\t(Cancel to abort all)", false, false},
    };
    for (const Case& c : cases) {
        fs::remove_all(target);
        if (c.name == "folder") {
            fs::create_directory(target);
        } else {
            ASSERT_TRUE(job_test::WriteTone(target, job_test::Tone{}));
            if (c.name.starts_with("read only")) fs::permissions(target, fs::perms::owner_read);
        }
        const std::string before = c.name == "folder" ? "" : Bytes(target);
        Start({song.string(), Wav("second.wav").string()});
        Choose(IDC_MODE_NEW_FILE, "_48");
        win_script::AnswerMessageBox(c.answer);
        TakeMessages();
        PressStart();
        ASSERT_TRUE(RunBatchToEnd());
        const auto messages = TakeMessages();
        ASSERT_EQ(messages.size(), 2u) << c.name;
        EXPECT_EQ(messages[0], c.question) << c.name;
        // The second file goes on unless the batch was stopped.
        EXPECT_EQ(messages[1], Summary(c.batchStopped ? 0 : (c.converted ? 2 : 1), 0)) << c.name;
        EXPECT_EQ(Rows()[0][3], c.converted ? "Done!" : "Not converted yet") << c.name;
        EXPECT_EQ(Rows()[1][3], c.batchStopped ? "Not converted yet" : "Done!") << c.name;
        if (c.converted) {
            EXPECT_EQ(LookAt(target).rate, 48000.0f);
        } else if (c.name != "folder") {
            EXPECT_EQ(Bytes(target), before) << c.name;
        }
        fs::permissions(target, fs::perms::owner_all);
        fs::remove(job_test::CasePath("second_48.wav"));
    }
}

TEST_F(BatchTest, AReadOnlyFileIsNotConvertedInPlace)
{
    const fs::path song = Wav("song.wav");
    fs::permissions(song, fs::perms::owner_read);
    const std::string before = Bytes(song);
    Start({song.string()});
    Choose(IDC_MODE_OVERWRITE, "");
    win_script::AnswerMessageBox(IDYES);
    win_script::AnswerMessageBox(IDOK);
    PressStart();
    ASSERT_TRUE(RunBatchToEnd());
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{
                                  "Your original file will be overwritten! Continue?",
                                  song.string() + " is read only. Skipping to next. \n\t(Cancel to abort all)",
                                  Summary(0, 0),
                              }));
    EXPECT_EQ(Bytes(song), before);
    fs::permissions(song, fs::perms::owner_all);
}

// Backup mode keeps the original as it was: a private file's backup is as
// private, and it tells when the recording was last changed.
TEST_F(BatchTest, TheBackupKeepsTheOriginalsModeAndTimes)
{
    const fs::path song = Wav("song.wav");
    fs::permissions(song, fs::perms::owner_read | fs::perms::owner_write);
    const timespec times[2] = {{1000000000, 0}, {1100000000, 500}}; // access, modification
    ASSERT_EQ(::utimensat(AT_FDCWD, song.c_str(), times, 0), 0);
    Start({song.string()});
    Choose(IDC_MODE_BACKUP, "BAK");
    PressStart();
    ASSERT_TRUE(RunBatchToEnd());
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{Summary(1, 0)});

    struct stat backup {};
    ASSERT_EQ(::stat((song.parent_path() / "songBAK.wav").c_str(), &backup), 0);
    EXPECT_EQ(backup.st_mode & 07777, 0600u);
    EXPECT_EQ(backup.st_mtim.tv_sec, times[1].tv_sec);
    EXPECT_EQ(backup.st_mtim.tv_nsec, times[1].tv_nsec);
    EXPECT_EQ(fs::status(song).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(BatchTest, StartChecksThePatternOrFolderFirst)
{
    const fs::path file = Wav("plain.wav");
    const std::string missing = job_test::CasePath("missing/x").parent_path().string();
    fs::remove_all(missing);
    struct Case {
        int button;
        std::string pattern;
        int answer;
        std::string message;
    };
    const Case cases[] = {
        {IDC_MODE_OVERWRITE, "", IDNO, "Your original file will be overwritten! Continue?"},
        {IDC_MODE_NEW_FILE, "", IDOK, "Please enter a new filename pattern."},
        {IDC_MODE_BACKUP, "", IDOK, "Please enter a backup filename pattern."},
        {IDC_MODE_OUTPUT_FOLDER, "", IDOK, "Please enter an output folder."},
        {IDC_MODE_OUTPUT_FOLDER, file.string(), IDOK, file.string() + " is not a folder."},
        {IDC_MODE_OUTPUT_FOLDER, missing, IDNO,
         "The folder " + missing + " does not exist.\nWould you like to create it?"},
        {IDC_MODE_OUTPUT_FOLDER, file.string() + "/below", IDOK, "Not a directory"},
    };
    Start({Wav("song.wav").string()});
    for (const Case& c : cases) {
        Choose(c.button, c.pattern);
        win_script::AnswerMessageBox(c.answer);
        TakeMessages();
        Click(IDC_START);
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{c.message}) << c.pattern;
        EXPECT_FALSE(View().BatchRunning());
        EXPECT_FALSE(View().ProcessingDialog().IsWindowVisible());
        for (int id : {IDC_START, IDC_MODE_OVERWRITE, IDC_MODE_OUTPUT_FOLDER, IDC_PATTERN})
            EXPECT_TRUE(Enabled(id)) << id;
    }
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(BatchTest, AnEmptyListRunsStraightToTheSummary)
{
    Choose(IDC_MODE_NEW_FILE, "_48");
    PressStart();
    ASSERT_TRUE(RunBatchToEnd());
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"0 files converted successfully.\nThere were no errors."});
    // The menu's Start stays off with nothing to convert.
    Command(ID_CONVERT_START);
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(BatchTest, DoneItemsAreSkippedUntilTheyAreReset)
{
    const fs::path a = Wav("a.wav"), b = Wav("b.wav");
    Start({a.string(), b.string()});
    Choose(IDC_MODE_NEW_FILE, "_48");
    PressStart();
    ASSERT_TRUE(RunBatchToEnd());
    EXPECT_EQ(TakeMessages().back(), Summary(2, 0));

    // Again: nothing left to do.
    PressStart();
    ASSERT_TRUE(RunBatchToEnd());
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{Summary(0, 0)});

    // Reset one: it is converted again (after the question about its output).
    SelectOnly({1});
    Command(ID_EDIT_RESET_SELECTED);
    EXPECT_EQ(Rows()[1][3], "Not converted yet");
    win_script::AnswerMessageBox(IDYES);
    PressStart();
    ASSERT_TRUE(RunBatchToEnd());
    EXPECT_EQ(TakeMessages().back(), Summary(1, 0));
}

// A converted file that lacks loops of its input says so in its row and in
// the summary, and counts as converted: a new batch passes it by.
TEST_F(BatchTest, LoopsLeftOutAreToldInTheRowAndTheSummary)
{
    const fs::path looped = job_test::CasePath("looped.wav"), plain = Wav("plain.wav");
    job_test::Tone tone;
    tone.markers = {{500, 0, "attack"}, {2000, 0, "body"}};
    ASSERT_TRUE(job_test::WriteToneWithLoops(
        looped, tone, {{10, 0, 100, 900, 0, 0}, {20, 0, 1000, 2000, 0, 0}, {30, 0, 2500, 3000, 0, 0}}));
    Start({looped.string(), plain.string()});
    Choose(IDC_MODE_NEW_FILE, "_48");
    PressStart();
    ASSERT_TRUE(RunBatchToEnd());
    EXPECT_EQ(TakeMessages(),
              std::vector<std::string>{"2 files converted successfully.\n"
                                       "Sampler loops after the first were left out of 1 file."});
    EXPECT_EQ(Rows()[0][3], "Done! 2 loops left out");
    EXPECT_EQ(Rows()[1][3], "Done!");

    PressStart();
    ASSERT_TRUE(RunBatchToEnd());
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{Summary(0, 0)});
}

TEST_F(BatchTest, AFileThatNoLongerHasItsRateIsRefusedByTheJob)
{
    // The list says 48000 Hz; the target typed into the rate setter is one the
    // converter has no filter for, and the file changed since it was listed.
    const fs::path a = Wav("a.wav"), b = Wav("b.wav", 48000.0f);
    Start({a.string(), b.string()});
    SelectOnly({0});
    SetDlgItemText(View().Form(), IDC_NEW_RATE, "22050");
    View().SendMessage(WM_COMMAND, MAKELONG(IDC_SET_RATE, BN_CLICKED),
                       reinterpret_cast<LPARAM>(View().Item(IDC_SET_RATE)->GetSafeHwnd()));
    ASSERT_TRUE(job_test::WriteTone(b, job_test::Tone{})); // now 44100 Hz, still listed for 44100
    const std::string beforeA = Bytes(a), beforeB = Bytes(b);
    Choose(IDC_MODE_NEW_FILE, "_x");
    PressStart();
    ASSERT_TRUE(RunBatchToEnd());
    EXPECT_EQ(TakeMessages().back(), Summary(0, 2));
    EXPECT_EQ(Rows()[0][3], "Unexpected Error!");
    EXPECT_EQ(Rows()[1][3], "Unexpected Error!");
    EXPECT_EQ(Bytes(a), beforeA);
    EXPECT_EQ(Bytes(b), beforeB);
    EXPECT_EQ(Entries(a.parent_path()), (std::vector<std::string>{"a.wav", "b.wav"}));
}

// An output or a backup that the file layer refuses to write (a link it does
// not follow) reads "Write Error!" in its row, and the summary gives the
// file layer's reason: it is refused before any question, since the file
// the link leads to is no file the user named; a full disk keeps its own
// question, with no reason.
TEST_F(BatchTest, AWriteRefusedSaysWhyInTheSummaryAndAFullDiskAsksAboutTheDisk)
{
    using testing_support::FileCall;
    const fs::path inHome = places::Home() / "kept.wav", elsewhere = job_test::CasePath("elsewhere.wav");
    ASSERT_TRUE(job_test::WriteTone(inHome, job_test::Tone{}));
    ASSERT_TRUE(job_test::WriteTone(elsewhere, job_test::Tone{}));
    const struct {
        const char* what;
        int modeButton;
        const char* pattern;
        const char* folder; // of the input, in the case's folder; "shared": open to all, with the sticky bit
        const char* link;   // the output or backup there, a link to leadsTo; or, without a link,
        fs::path leadsTo;   // the file the full disk refuses to write
        uid_t linkOwner;    // 0: the user's own
        const char* status;
    } cases[] = {
        {"a full disk", IDC_MODE_NEW_FILE, "_48", "own", "", "song_48.wav", 0, "Write Error! Disk Full?"},
        {"a full disk at the backup", IDC_MODE_BACKUP, "BAK", "own", "", "songBAK.wav", 0,
         "Write Error! Disk Full?"},
        {"an output that is a link into the suite's folders", IDC_MODE_NEW_FILE, "_48", "own", "song_48.wav",
         inHome, 0, "Write Error!"},
        {"a backup that is a link into the suite's folders", IDC_MODE_BACKUP, "BAK", "own", "songBAK.wav",
         inHome, 0, "Write Error!"},
        {"another user's link in a shared folder", IDC_MODE_NEW_FILE, "_48", "shared", "song_48.wav",
         elsewhere, 65533, "Write Error!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.linkOwner != 0 && ::geteuid() != 0) continue; // only root can give a link to another user
        const fs::path song = Wav(std::string(c.folder) + "/song.wav"), folder = song.parent_path();
        if (std::string(c.folder) == "shared")
            fs::permissions(folder, fs::perms::all | fs::perms::sticky_bit);
        std::string why; // the file layer's reason
        if (*c.link) {
            fs::create_symlink(c.leadsTo, folder / c.link);
            if (c.linkOwner) {
                ASSERT_EQ(::lchown((folder / c.link).c_str(), c.linkOwner, c.linkOwner), 0);
            }
            ReplacingFile probe;
            ASSERT_FALSE(probe.Begin(folder / c.link, &why));
        }
        const fs::path untouched = *c.link ? c.leadsTo : song;
        const std::string kept = Bytes(untouched);
        std::optional<testing_support::FileFaults> full;
        if (!*c.link) {
            full.emplace();
            full->Fail(FileCall::Write, folder / (c.leadsTo.string() + ".tmp-"), ENOSPC);
        }
        Start({song.string()});
        Choose(c.modeButton, c.pattern);
        TakeMessages();
        PressStart();
        ASSERT_TRUE(RunBatchToEnd());
        const std::vector<std::string> messages = TakeMessages();
        ASSERT_FALSE(messages.empty());
        if (*c.link) {
            EXPECT_EQ(messages.size(), 1u) << "asked about a file the file layer refuses: " << messages[0];
        }
        EXPECT_EQ(messages.back(), Summary(0, 1) + (why.empty() ? "" : "\n\nsong.wav: " + why));
        EXPECT_EQ(Rows()[0][3], c.status);
        Look(Frame().GetSafeHwnd(), "wavrate_write_refused");
        EXPECT_EQ(Bytes(untouched), kept);
        if (full) {
            EXPECT_TRUE(full->Triggered());
        }
        Close();
        fs::remove_all(folder);
    }
}

// An output folder is followed by the file layer's rules: another user's
// link (in a folder of theirs below a shared folder) to the user's folder
// sends nothing there, neither a file that would be asked about ("already
// exists. Overwrite it?") nor a folder that would be made; nor does the
// user's own link into the suite's home. Each refusal says why. The user's
// own link to a folder of hers is written through.
TEST_F(BatchTest, AnOutputFolderGoesOnlyWhereTheLinksOfItsPathMayLead)
{
    constexpr uid_t kAnotherUser = 65533;
    const fs::path song = Wav("mine/song.wav"), mine = song.parent_path(),
                   shared = mine.parent_path() / "shared";
    const fs::path y = shared / "x/y";
    fs::create_directories(y);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    fs::create_directories(mine.parent_path() / "outs");
    fs::create_symlink(mine.parent_path() / "outs", y / "own");
    fs::create_symlink(places::Home(), mine.parent_path() / "home");
    const bool root = ::geteuid() == 0;
    if (root) {
        fs::create_symlink(mine, y / "d1");
        ASSERT_EQ(::lchown((y / "d1").c_str(), kAnotherUser, kAnotherUser), 0);
        for (const fs::path& theirs : {y.parent_path(), y}) {
            ASSERT_EQ(::chown(theirs.c_str(), kAnotherUser, kAnotherUser), 0);
        }
    }
    const struct {
        const char* what;
        fs::path folder;
        bool ofAnotherUser;
        const char* refusal; // part of the last message; null: converted
    } cases[] = {
        {"another user's link to the song's folder", y / "d1", true, "belongs to another user"},
        {"a folder to make below another user's link", y / "d1/out", true, "belongs to another user"},
        {"a folder to make below the user's own link into the home", mine.parent_path() / "home/out", false,
         "leads into the suite's own folders"},
        {"the user's own link to a folder of hers", y / "own", false, nullptr},
    };
    const std::string before = Bytes(song);
    const std::vector<std::string> inHome = Entries(places::Home());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.ofAnotherUser && !root) continue; // only root can give a link to another user
        Start({song.string()});
        Choose(IDC_MODE_OUTPUT_FOLDER, c.folder.string());
        if (!fs::exists(c.folder)) win_script::AnswerMessageBox(IDYES); // "... Would you like to create it?"
        TakeMessages();
        Click(IDC_START);
        ASSERT_TRUE(RunBatchToEnd());
        const std::vector<std::string> messages = TakeMessages();
        ASSERT_FALSE(messages.empty());
        EXPECT_TRUE(Bytes(song) == before) << "the user's song was written over";
        EXPECT_EQ(Entries(mine), std::vector<std::string>{"song.wav"});
        EXPECT_EQ(Entries(places::Home()), inHome);
        if (!c.refusal) {
            EXPECT_EQ(messages, std::vector<std::string>{Summary(1, 0)});
            EXPECT_EQ(LookAt(mine.parent_path() / "outs/song.wav").rate, 48000.0f);
        } else {
            for (const std::string& m : messages)
                EXPECT_EQ(m.find("Overwrite it?"), std::string::npos) << m;
            EXPECT_NE(messages.back().find(c.refusal), std::string::npos) << messages.back();
            EXPECT_NE(messages.back().find(c.folder.parent_path().string()), std::string::npos)
                << messages.back();
        }
        Close();
    }
}

// A converted file that cannot be made in the output folder (one the user
// may not write) is told in the summary by the file the user chose, never
// by the temporary name the converter writes first.
TEST_F(BatchTest, AFileThatCannotBeMadeIsToldByTheNameTheUserChose)
{
    using testing_support::FileCall;
    const fs::path song = Wav("song.wav"), out = job_test::CasePath("out/x").parent_path();
    Start({song.string()});
    Choose(IDC_MODE_OUTPUT_FOLDER, out.string());
    testing_support::FileFaults closed;
    closed.FailEvery(FileCall::Create, out / "", EACCES);
    TakeMessages();
    PressStart();
    ASSERT_TRUE(RunBatchToEnd());
    EXPECT_TRUE(closed.Triggered());
    const std::vector<std::string> messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    const std::string told = Summary(0, 1) + "\n\nsong.wav: ";
    ASSERT_TRUE(messages[0].starts_with(told)) << messages[0];
    const std::string why = messages[0].substr(told.size());
    EXPECT_NE(why.find((out / "song.wav").string() + ": " + std::strerror(EACCES)), std::string::npos) << why;
    EXPECT_EQ(why.find(".tmp-zarn"), std::string::npos) << why;
    EXPECT_EQ(Entries(out), std::vector<std::string>{});
}

// The worker waits at a step until the window has asked it to stop.
void WaitForTheStop(const CConversionJob& job)
{
    testing_support::Eventually([&] { return job.StopRequested(); });
}

TEST_F(BatchTest, CancelInTheProcessingDialogStopsTheJobAtAnyStepAndLeavesNoTrace)
{
    using testing_support::FileCall;
    struct Case {
        int button;
        std::string pattern;
        FileCall call;
        std::string prefix; // where the worker is held
    };
    const Case cases[] = {
        {IDC_MODE_NEW_FILE, "_48", FileCall::Write, "song_48.wav.tmp-"}, // converting
        {IDC_MODE_BACKUP, "BAK", FileCall::Write, "songBAK.wav.tmp-"},   // copying the backup
        {IDC_MODE_BACKUP, "BAK", FileCall::Sync, "songBAK.wav.tmp-"},    // completing the backup
    };
    for (const Case& c : cases) {
        const fs::path song = Wav("song.wav", 44100.0f, 2, 44100 * 4);
        const std::string before = Bytes(song);
        Start({song.string(), Wav("next.wav").string()});
        Choose(c.button, c.pattern);
        testing_support::FileFaults faults;
        const CConversionJob* job = &View().Job();
        faults.Before(c.call, song.parent_path() / c.prefix, [job] { WaitForTheStop(*job); });
        TakeMessages();
        PressStart();
        // The batch runs until the worker is held, then Cancel is pressed.
        ASSERT_TRUE(testing_support::Eventually([&] {
            View().SendMessage(WM_TIMER, CWavrateView::kBatchTimer, 0);
            return faults.Triggered();
        }));
        HWND cancel = GetDlgItem(View().ProcessingDialog().GetSafeHwnd(), IDCANCEL);
        View().ProcessingDialog().SendMessage(WM_COMMAND, MAKELONG(IDCANCEL, BN_CLICKED),
                                              reinterpret_cast<LPARAM>(cancel));
        EXPECT_TRUE(View().ProcessingDialog().IsWindowVisible()); // until the window's next tick
        ASSERT_TRUE(RunBatchToEnd());
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{Summary(0, 1)});
        EXPECT_EQ(Rows()[0][3], "Canceled.");
        EXPECT_EQ(Rows()[1][3], "Not converted yet");
        EXPECT_EQ(Bytes(song), before);
        EXPECT_EQ(Entries(song.parent_path()), (std::vector<std::string>{"next.wav", "song.wav"}));
        EXPECT_FALSE(View().ProcessingDialog().IsWindowVisible());
        Close();
        fs::remove(song.parent_path() / "next.wav");
    }
}

} // namespace
} // namespace wavrate_window_test
