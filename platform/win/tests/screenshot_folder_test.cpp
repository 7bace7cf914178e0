// The folder of screenshots (ZARN_SCREENSHOTS), which every program of the
// user may write at once: a program that writes there removes the temporary
// files that writers killed in the middle of a picture left behind, and
// leaves alone the one a live writer is filling; and a message box that a
// headless program's script answers is pictured there too.

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_surface.h"
#include "platform/os/files.h"
#include "platform/testing/file_text.h"
#include "platform/testing/temp_places.h"
#include "platform/win/dialogs/dialogs.h"
#include "platform/win/testing/wintest_peer_process.h"
#include "platform/win/tests/win_fixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

using namespace win_tests;

namespace {

namespace fs = std::filesystem;

std::set<std::string> ScreenshotEntries(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(ScreenshotFolder, AWriterRemovesTheTemporariesOfDeadWritersButNotOfLiveOnes)
{
    const fs::path shots = testing_support::CurrentPlaces().root() / "shots";
    fs::create_directories(shots);
    // What writers killed in the middle of a picture leave: an empty file and
    // a part of one, of any window's picture.
    testing_support::PlantDeadTemporaryOf(shots / "Mixer.png", "");
    testing_support::PlantDeadTemporaryOf(shots / "Other_Window.png", "\x89PNG");
    // A picture another live program is writing right now holds its lock.
    const fs::path writing = testing_support::PlantDeadTemporaryOf(shots / "Other_Window.png", "\x89PNG");
    const int live = ::open(writing.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    // Neither a finished picture nor another program's file is a temporary,
    // nor a file that is only named like one.
    std::ofstream(shots / "Other_Window.png") << "\x89PNG";
    const fs::path notes = testing_support::PlantDeadTemporaryOf(shots / "notes.txt", "not a picture");
    std::ofstream(shots / "Other_Window.png.tmp-Mine01") << "\x89PNG";

    ::setenv("ZARN_SCREENSHOTS", shots.c_str(), 1);
    PeerProcess peer({"show", "ShotClass", "Shot Window"});
    ::unsetenv("ZARN_SCREENSHOTS");
    ASSERT_TRUE(peer.started());
    ASSERT_EQ(peer.ReadLine(), "shown");

    EXPECT_EQ(ScreenshotEntries(shots),
              (std::set<std::string>{"Other_Window.png", writing.filename().string(), "Shot_Window.png",
                                     notes.filename().string(), "Other_Window.png.tmp-Mine01"}));
    ::close(live);
    peer.CloseInput();
    EXPECT_EQ(peer.Wait(), 0);
}

// The folder's path is followed by the file layer's rules: through another
// user's link (in a folder of theirs below a shared folder) to a folder of
// the user's, no picture replaces hers, and the program says once why it
// writes none; through the user's own link there the pictures are written.
TEST(ScreenshotFolder, APathThroughAnotherUsersLinkIsRefusedAndSaidOnce)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder or a link to another user";
    constexpr uid_t kAnotherUser = 54321;
    const fs::path root = testing_support::CurrentPlaces().root(), shots = root / "shots",
                   y = root / "shared/x/y";
    fs::create_directories(shots);
    fs::create_directories(y);
    fs::permissions(root / "shared", fs::perms::all | fs::perms::sticky_bit);
    for (const fs::path& theirs : {y.parent_path(), y}) {
        ASSERT_EQ(::chown(theirs.c_str(), kAnotherUser, kAnotherUser), 0);
    }
    fs::create_symlink(shots, y / "d1");
    ASSERT_EQ(::lchown((y / "d1").c_str(), kAnotherUser, kAnotherUser), 0);
    fs::create_symlink(shots, y / "own");
    const fs::path picture = shots / "Shot_Window.png";
    testing_support::WriteFileText(picture, "the user's own picture");

    for (const char* through : {"d1", "own"}) {
        SCOPED_TRACE(through);
        ::testing::internal::CaptureStderr();
        ::setenv("ZARN_SCREENSHOTS", (y / through).c_str(), 1);
        PeerProcess peer({"show", "ShotClass", "Shot Window"});
        ::unsetenv("ZARN_SCREENSHOTS");
        ASSERT_TRUE(peer.started());
        EXPECT_EQ(peer.ReadLine(), "shown");
        peer.CloseInput();
        EXPECT_EQ(peer.Wait(), 0);
        const std::string said = ::testing::internal::GetCapturedStderr();
        if (std::string(through) == "own") {
            EXPECT_EQ(said, "");
            EXPECT_TRUE(testing_support::ReadFileText(picture).starts_with("\x89PNG"));
            continue;
        }
        EXPECT_EQ(testing_support::ReadFileText(picture), "the user's own picture");
        const std::string refusal =
            "wintest_peer: cannot write screenshots to " + (y / through).string() + ": ";
        const std::size_t at = said.find(refusal);
        ASSERT_NE(at, std::string::npos) << said;
        EXPECT_EQ(said.find(refusal, at + 1), std::string::npos) << "said more than once:\n" << said;
        EXPECT_NE(said.find("the link " + (y / through).string() + " belongs to another user"),
                  std::string::npos)
            << said;
    }
    EXPECT_EQ(ScreenshotEntries(shots), std::set<std::string>{"Shot_Window.png"});
}

TEST(ScreenshotFolder, AHeadlessMessageBoxIsPicturedUnderItsCaption)
{
    const fs::path shots = testing_support::CurrentPlaces().root() / "shots";
    fs::create_directories(shots);
    ::setenv("ZARN_SCREENSHOTS", shots.c_str(), 1);
    PeerProcess peer({"ask", "Tape Deck", "The tape has run out. Rewind it now?"});
    ::unsetenv("ZARN_SCREENSHOTS");
    ASSERT_TRUE(peer.started());
    EXPECT_EQ(peer.ReadLine(), "answered " + std::to_string(IDYES)); // the default button, as headless
    EXPECT_EQ(peer.Wait(), 0);

    // The box as a person would have seen it: its own picture, nothing else.
    EXPECT_EQ(ScreenshotEntries(shots), std::set<std::string>{"Tape_Deck_message.png"});
    const HBITMAP picture = ReadBitmapPng((shots / "Tape_Deck_message.png").string());
    ASSERT_NE(picture, nullptr);
    const BitmapPixels pixels = ReadBitmapPixels(picture);
    EXPECT_GT(pixels.width, 200);
    EXPECT_GT(pixels.height, 80);
    DeleteObject(picture);
}

} // namespace
