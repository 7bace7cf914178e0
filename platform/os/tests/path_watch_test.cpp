/*
 * Tests PathWatch, which watches a list of paths and tells through Gone the first path that no
 * longer names the file it named when the watch began. It also offers a descriptor that becomes
 * readable when the kernel reports a change. WatchHasNews polls that descriptor without waiting.
 * One table test covers losses and harmless changes; a second test covers a path missing from the
 * start.
 */
#include "platform/os/path_watch.h"

#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <poll.h>
#include <string>

namespace fs = std::filesystem;

namespace {

bool WatchHasNews(int fd)
{
    // A zero timeout checks readiness now without blocking; the result is true only when the one
    // descriptor reports POLLIN.
    pollfd ready{fd, POLLIN, 0};
    return ::poll(&ready, 1, 0) == 1 && (ready.revents & POLLIN);
}

// A folder with a file in it, both watched (the folder first): each change
// either takes one of the two paths from its file, which the descriptor
// tells at once and Gone names, or leaves both naming their files.
TEST(PathWatch, TellsAPathTakenFromItsFileAndNothingElse)
{
    struct Case {
        const char* what;
        std::function<void(const fs::path& folder, const fs::path& file)> change;
        const char* gone; // "folder", "file" or nullptr
    };
    const Case cases[] = {
        {"the file removed", [](const fs::path&, const fs::path& file) { fs::remove(file); }, "file"},
        {"the file renamed away",
         [](const fs::path& folder, const fs::path& file) { fs::rename(file, folder / "elsewhere"); },
         "file"},
        {"another file renamed over it",
         [](const fs::path& folder, const fs::path& file) {
             // Writing a new name and renaming it over the file keeps the path but makes it name a
             // different file, which counts as taken.
             std::ofstream(folder / "new") << "new";
             fs::rename(folder / "new", file);
         },
         "file"},
        {"the folder removed with it",
         [](const fs::path& folder, const fs::path&) { fs::remove_all(folder); }, "folder"},
        {"the folder renamed away",
         [](const fs::path& folder, const fs::path&) { fs::rename(folder, folder.string() + "-moved"); },
         "folder"},
        {"the file's mode changed",
         [](const fs::path&, const fs::path& file) { fs::permissions(file, fs::perms::owner_read); },
         nullptr},
        {"a file beside it removed",
         [](const fs::path& folder, const fs::path&) { fs::remove(folder / "beside"); }, nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A numbered folder per case keeps folders removed or moved by earlier cases from meeting
        // this one.
        const fs::path folder = testing_support::CurrentPlaces().root() / ("watched-" + std::to_string(++n));
        const fs::path file = folder / "socket";
        fs::create_directories(folder);
        std::ofstream(file) << "listening";
        // The sibling exists so the last case has something to remove.
        std::ofstream(folder / "beside") << "other";
        PathWatch watch({folder, file});
        ASSERT_GE(watch.Descriptor(), 0);
        EXPECT_FALSE(WatchHasNews(watch.Descriptor()));
        EXPECT_EQ(watch.Gone(), std::nullopt);

        c.change(folder, file);
        // Only a loss must make the descriptor readable at once; the other changes are not checked
        // here.
        if (c.gone) {
            EXPECT_TRUE(WatchHasNews(watch.Descriptor())) << "the loss is told at once";
        }
        // Gone must take in whatever is pending: the check at the end wants the descriptor quiet
        // in every case, harmless changes included.
        const std::optional<fs::path> gone = watch.Gone();
        if (c.gone) {
            EXPECT_EQ(gone, std::string(c.gone) == "file" ? file : folder);
        } else {
            EXPECT_EQ(gone, std::nullopt);
        }
        EXPECT_FALSE(WatchHasNews(watch.Descriptor())) << "Gone took in what the kernel told";
    }
}

TEST(PathWatch, APathMissingAtTheStartIsGoneAtOnce)
{
    const fs::path missing = testing_support::CurrentPlaces().root() / "never-made";
    PathWatch watch({missing});
    // A path missing at the start is reported by the first call; creating it later does not bring
    // it back.
    EXPECT_EQ(watch.Gone(), missing);
    std::ofstream(missing) << "made later";
    EXPECT_EQ(watch.Gone(), missing) << "a file made later is not the one the watch began with";
}

} // namespace
