// A stretch of one file copied into another at given offsets, inside the
// kernel or through the buffer alike: the bytes land where they belong, the
// files' positions stay, and a source that ends early is told apart.

#include "platform/os/file_copy.h"
#include "platform/testing/file_text.h"
#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace fs = std::filesystem;

namespace {

using Copy = bool (*)(int, std::uint64_t, int, std::uint64_t, std::uint64_t);

struct Way {
    const char* name;
    Copy copy;
};

class FileCopy : public ::testing::TestWithParam<Way> {};

// Bytes that tell every position apart within a few megabytes.
std::string Pattern(std::size_t n)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
    return s;
}

TEST_P(FileCopy, PutsTheStretchAtItsPlaceAndLeavesThePositions)
{
    const fs::path dir = testing_support::CurrentPlaces().root();
    const std::string source = Pattern(3 * 1024 * 1024 + 17);
    testing_support::WriteFileText(dir / "from", source);
    testing_support::WriteFileText(dir / "to", std::string(100, 'x'));
    const int from = ::open((dir / "from").c_str(), O_RDONLY | O_CLOEXEC);
    const int to = ::open((dir / "to").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(from, 0);
    ASSERT_GE(to, 0);
    ::lseek(from, 5, SEEK_SET);
    ::lseek(to, 9, SEEK_SET);
    const std::uint64_t length = source.size() - 1000 - 3;
    EXPECT_TRUE(GetParam().copy(from, 1000, to, 77, length));
    EXPECT_EQ(::lseek(from, 0, SEEK_CUR), 5);
    EXPECT_EQ(::lseek(to, 0, SEEK_CUR), 9);
    ::close(from);
    ::close(to);
    EXPECT_TRUE(testing_support::ReadFileText(dir / "to") ==
                std::string(77, 'x') + source.substr(1000, length));
}

// Descriptors of a file holding "0123456789" (read only) and of an empty
// file "to" opened with toFlags.
std::pair<int, int> DigitsAndAnEmptyFile(int toFlags)
{
    const fs::path dir = testing_support::CurrentPlaces().root();
    testing_support::WriteFileText(dir / "from", "0123456789");
    testing_support::WriteFileText(dir / "to", "");
    return {::open((dir / "from").c_str(), O_RDONLY | O_CLOEXEC),
            ::open((dir / "to").c_str(), toFlags | O_CLOEXEC)};
}

TEST_P(FileCopy, TellsASourceThatEndsEarly)
{
    const auto [from, to] = DigitsAndAnEmptyFile(O_RDWR);
    errno = 0;
    EXPECT_FALSE(GetParam().copy(from, 4, to, 0, 20));
    EXPECT_EQ(errno, ENODATA);
    ::close(from);
    ::close(to);
    EXPECT_EQ(testing_support::ReadFileText(testing_support::CurrentPlaces().root() / "to"), "456789");
}

TEST_P(FileCopy, FailsWhereItCannotWrite)
{
    const auto [from, readOnly] = DigitsAndAnEmptyFile(O_RDONLY);
    errno = 0;
    EXPECT_FALSE(GetParam().copy(from, 0, readOnly, 0, 10));
    EXPECT_EQ(errno, EBADF);
    ::close(from);
    ::close(readOnly);
}

INSTANTIATE_TEST_SUITE_P(BothWays, FileCopy,
                         ::testing::Values(Way{"Kernel", CopyFileRange},
                                           Way{"Buffer", os_detail::CopyThroughBuffer}),
                         [](const ::testing::TestParamInfo<Way>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
