/*
 * Tests the on-disk table of top-level windows and the claiming of runtime slots. An entry is a
 * file in the windows folder named by the handle in eight hex digits. It holds a ZWIN2 header line
 * and null-terminated fields, and it is listed only while some descriptor holds an exclusive flock
 * on it. Tests publish entries through WindowTableEntry or plant raw files with WriteRaw, held or
 * not. They then check that listing, lookup and slot cleanup skip unheld, malformed, linked and
 * FIFO entries, and that nothing is written through a link out of the table.
 */
#include "platform/testing/file_text.h"
#include "platform/testing/temp_places.h"
#include "platform/win/core/runtime_slot.h"
#include "platform/win/core/window_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace win_detail;

namespace {

class WindowTable : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Each case works in table/windows under the current runtime places.
        dir_ = testing_support::CurrentPlaces().runtime() / "table";
        std::filesystem::create_directories(dir_ / "windows");
    }
    const std::filesystem::path& dir() const { return dir_; }

    // An entry file written by hand, as a process that died would leave it;
    // with `hold`, a descriptor keeps it locked as a live owner would.
    int WriteRaw(DWORD hwnd, const std::string& text, bool hold)
    {
        char name[16];
        // For example, MakeHandleValue(5, 1) gives the name "00500001", as checked further below.
        std::snprintf(name, sizeof name, "%08X", static_cast<unsigned>(hwnd));
        std::ofstream(dir_ / "windows" / name, std::ios::binary) << text;
        // Without hold the file is left unlocked, as a dead owner leaves it, and -1 is returned.
        // With hold the caller must close the descriptor to release the lock.
        if (!hold) return -1;
        int fd = ::open((dir_ / "windows" / name).c_str(), O_RDONLY | O_CLOEXEC);
        EXPECT_EQ(::flock(fd, LOCK_EX), 0);
        return fd;
    }

  private:
    std::filesystem::path dir_;
};

std::string Entry(const std::string& cls, const std::string& title, const std::string& pid)
{
    // The fields are the class, title, pid and visibility "1", each followed by a null. For
    // example, Entry("Live", "Held", "7") is 6 + 5 + 5 + 2 + 2 = 20 bytes.
    return std::string("ZWIN2\n") + cls + '\0' + title + '\0' + pid + '\0' + "1" + '\0';
}

TEST_F(WindowTable, PublishedEntriesAreListedUntilRemoved)
{
    auto a = WindowTableEntry::Publish(dir(), ListedWindow{MakeHandleValue(3, 9), "ClassA", "Title A", 100},
                                       nullptr);
    auto b = WindowTableEntry::Publish(dir(), ListedWindow{MakeHandleValue(2, 1), "ClassB", "Title B", 200},
                                       nullptr);
    ASSERT_TRUE(a && b);
    auto all = ListTopLevelWindows(dir(), 0);
    ASSERT_EQ(all.size(), 2u);
    // MakeHandleValue(2, 1) sorts before (3, 9), so B comes first.
    EXPECT_EQ(all[0].hwnd, MakeHandleValue(2, 1)); // ordered by handle
    EXPECT_EQ(all[1].className, "ClassA");
    EXPECT_EQ(all[1].title, "Title A");
    EXPECT_EQ(all[1].processId, 100u);
    // A nonzero second argument narrows the list: with 2, one of the two entries remains.
    EXPECT_EQ(ListTopLevelWindows(dir(), 2).size(), 1u);

    ASSERT_TRUE(a->SetTitle("Renamed"));
    EXPECT_EQ(FindListedWindow(dir(), MakeHandleValue(3, 9))->title, "Renamed");
    // A published entry starts hidden. SetVisible keeps the new title, and SetTitle keeps the
    // visibility.
    EXPECT_FALSE(FindListedWindow(dir(), MakeHandleValue(3, 9))->visible);
    ASSERT_TRUE(a->SetVisible(true));
    EXPECT_TRUE(FindListedWindow(dir(), MakeHandleValue(3, 9))->visible);
    EXPECT_EQ(FindListedWindow(dir(), MakeHandleValue(3, 9))->title, "Renamed");
    // Releasing the owner object removes the entry from lookup and listing.
    a.reset();
    EXPECT_FALSE(FindListedWindow(dir(), MakeHandleValue(3, 9)));
    EXPECT_EQ(ListTopLevelWindows(dir(), 0).size(), 1u);
}

// An owner rewrites its entry (a new title, shown or hidden) by putting a
// new locked file in its place and then letting the old one go. A reader
// that opened the old file just before meets it unlocked: the window is
// still there all the same, in the new file, and never read as gone.
TEST_F(WindowTable, AnEntryIsFoundAllTheWhileItsOwnerRewritesIt)
{
    const DWORD hwnd = MakeHandleValue(3, 9);
    auto entry = WindowTableEntry::Publish(dir(), ListedWindow{hwnd, "ClassA", "Title A", 100}, nullptr);
    ASSERT_TRUE(entry);
    std::atomic<bool> done{false};
    // The owner thread flips visibility as fast as it can while this thread looks 20000 times; any
    // look that finds nothing counts as lost.
    std::thread owner([&] {
        for (bool visible = true; !done; visible = !visible)
            ASSERT_TRUE(entry->SetVisible(visible));
    });
    int lost = 0;
    for (int look = 0; look < 20000; ++look)
        if (!FindListedWindow(dir(), hwnd)) ++lost;
    done = true;
    owner.join();
    EXPECT_EQ(lost, 0) << "looks of 20000 that read the live window as gone";
}

TEST_F(WindowTable, EntriesNobodyHoldsOrThatDoNotParseAreIgnored)
{
    // An unlocked entry with valid content is ignored.
    WriteRaw(MakeHandleValue(4, 1), Entry("Dead", "Owner gone", "1"), false);
    // Each held file breaks the format in one way: no terminators, a visibility of "y", the old
    // ZWIN1 header, pid "12x", no header at all, or a trailing byte.
    int held[] = {
        WriteRaw(MakeHandleValue(4, 2), Entry("Live", "Held", "7"), true),
        WriteRaw(MakeHandleValue(4, 3), "ZWIN2\nno terminators", true),
        WriteRaw(MakeHandleValue(4, 7), std::string("ZWIN2\nBad\0visibility\0" "1\0y\0", 25), true),
        WriteRaw(MakeHandleValue(4, 8), std::string("ZWIN1\nOld\0format\0" "1\0", 19), true),
        WriteRaw(MakeHandleValue(4, 4), Entry("Bad", "pid", "12x"), true),
        WriteRaw(MakeHandleValue(4, 5), "garbage", true),
        WriteRaw(MakeHandleValue(4, 6), Entry("Trailing", "bytes", "1") + "x", true),
    };
    // A file whose name is no handle is ignored even when its content is valid.
    std::ofstream(dir() / "windows" / "not-a-handle") << Entry("X", "Y", "1");
    auto all = ListTopLevelWindows(dir(), 0);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].className, "Live");
    EXPECT_EQ(all[0].processId, 7u);
    // Closing the descriptors releases the locks, so even "Live" is no longer listed.
    for (int fd : held)
        ::close(fd);
    EXPECT_TRUE(ListTopLevelWindows(dir(), 0).empty());
}

TEST_F(WindowTable, ANewOwnerOfASlotRemovesWhatTheOldOneLeft)
{
    // 00500001 belongs to slot 5 and 00600001 to slot 6; only slot 5's files may go.
    WriteRaw(MakeHandleValue(5, 1), Entry("Old", "one", "1"), false);
    WriteRaw(MakeHandleValue(6, 1), Entry("Other", "slot", "1"), false);
    // A leftover temporary of 00500002, as an interrupted rewrite leaves it, must be removed too.
    const auto half = testing_support::PlantDeadTemporaryOf(dir() / "windows" / "00500002", "half");
    RemoveEntriesOfSlot(dir(), 5);
    EXPECT_FALSE(std::filesystem::exists(dir() / "windows" / "00500001"));
    EXPECT_FALSE(std::filesystem::exists(half));
    EXPECT_TRUE(std::filesystem::exists(dir() / "windows" / "00600001"));
}

TEST(RuntimeSlots, EachClaimTakesTheLowestFreeSlot)
{
    auto dir = testing_support::CurrentPlaces().runtime() / "slots";
    std::filesystem::create_directories(dir);
    // Claims count up from kFirstSlot. Releasing the first slot lets the next claim take it again.
    auto first = RuntimeSlot::Claim(dir, nullptr);
    auto second = RuntimeSlot::Claim(dir, nullptr);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->number(), kFirstSlot);
    EXPECT_EQ(second->number(), kFirstSlot + 1);
    first.reset();
    auto third = RuntimeSlot::Claim(dir, nullptr);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->number(), kFirstSlot);
}

} // namespace

namespace {

namespace fs = std::filesystem;

// An entry of another process outside the table, held as a live owner would.
class PlantedInTable : public WindowTable {
  protected:
    // Adds an outside folder with mode 0755 holding one valid entry, 00700001, locked as a live
    // owner would hold it. ExpectOutsideUntouched then checks that nothing reached it through a
    // link.
    void SetUp() override
    {
        WindowTable::SetUp();
        outside_ = testing_support::CurrentPlaces().root() / "outside";
        fs::create_directory(outside_);
        ::chmod(outside_.c_str(), 0755);
        std::ofstream(outside_ / "00700001", std::ios::binary) << Entry("Outside", "planted", "1");
        held_ = ::open((outside_ / "00700001").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(::flock(held_, LOCK_EX), 0);
    }
    // Releases the held lock; WindowTable itself has no TearDown.
    void TearDown() override { ::close(held_); }

    // The outside entry keeps its content, the folder keeps exactly one file, and its mode stays
    // 0755.
    void ExpectOutsideUntouched() const
    {
        std::ifstream in(outside_ / "00700001", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, Entry("Outside", "planted", "1"));
        EXPECT_EQ(std::distance(fs::directory_iterator(outside_), fs::directory_iterator()), 1);
        struct stat st {};
        ASSERT_EQ(::stat(outside_.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0755u);
    }
    const fs::path& outside() const { return outside_; }

  private:
    fs::path outside_;
    int held_ = -1;
};

TEST_F(PlantedInTable, ALinkedTableFolderIsNeitherListedNorWritten)
{
    // The windows folder becomes a link to outside. Listing is then empty, lookup fails,
    // publishing fails with the link message, and slot 7 cleanup leaves the outside folder alone.
    fs::remove_all(dir() / "windows");
    fs::create_directory_symlink(outside(), dir() / "windows");
    EXPECT_TRUE(ListTopLevelWindows(dir(), 0).empty());
    EXPECT_FALSE(FindListedWindow(dir(), MakeHandleValue(7, 1)));
    std::string error;
    EXPECT_FALSE(WindowTableEntry::Publish(dir(), ListedWindow{MakeHandleValue(7, 2), "C", "T", 1}, &error));
    EXPECT_NE(error.find("is a link, which is not followed"), std::string::npos) << error;
    RemoveEntriesOfSlot(dir(), 7);
    ExpectOutsideUntouched();
}

TEST_F(PlantedInTable, ALinkOrAFifoInPlaceOfAnEntryIsPassedOverAtOnce)
{
    // A link to the outside entry and a FIFO take two slot-7 names; only the real locked file
    // 00700003 is listed.
    fs::create_symlink(outside() / "00700001", dir() / "windows" / "00700001");
    ASSERT_EQ(::mkfifo((dir() / "windows" / "00700002").c_str(), 0600), 0);
    WriteRaw(MakeHandleValue(7, 3), Entry("Live", "real", "5"), true);
    // Reading a FIFO would wait for a writer for ever: these calls return.
    auto all = ListTopLevelWindows(dir(), 0);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].className, "Live");
    EXPECT_FALSE(FindListedWindow(dir(), MakeHandleValue(7, 1)));
    EXPECT_FALSE(FindListedWindow(dir(), MakeHandleValue(7, 2)));
    ExpectOutsideUntouched();
}

TEST(RuntimeSlots, ALinkedWindowFolderIsRefused)
{
    const fs::path runtime = testing_support::CurrentPlaces().runtime();
    const fs::path outside = testing_support::CurrentPlaces().root() / "outside";
    fs::create_directory(outside);
    ::chmod(outside.c_str(), 0755);
    // With runtime/win as a link, WinRuntimeDir fails. It creates nothing in outside and leaves
    // its mode at 0755.
    fs::create_directory_symlink(outside, runtime / "win");
    std::string error;
    EXPECT_FALSE(WinRuntimeDir(&error));
    EXPECT_NE(error.find("is a link, which is not followed"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_empty(outside));
    struct stat st {};
    ASSERT_EQ(::stat(outside.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
}

} // namespace
