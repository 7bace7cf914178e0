// The console questions before a target is replaced: injected keys, and a
// process without a terminal, which is never asked and never overwrites.

#include "banks/bankconv/confirm_and_convert.h"
#include "banks/bankconv/sf_converter.h"
#include "banks/bankconv/testing/sf1_fixture.h"
#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class ScriptedConsole : public ConverterConsole {
  public:
    explicit ScriptedConsole(int key) : key_(key) {}
    void Write(const std::string& text) override { shown += text; }
    bool CanAsk() override { return true; }
    int ReadKey() override { return key_; }
    std::string shown;

  private:
    int key_;
};

enum class Target { None, Existing, WriteProtected };

fs::path MakeTarget(Target kind)
{
    const fs::path target = testing_support::CurrentPlaces().root() / "out.sf2";
    if (kind == Target::None) return target;
    sf1_fixture::WriteFile(target, "old content");
    if (kind == Target::WriteProtected)
        fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    return target;
}

TEST(ConfirmTest, AsksBeforeReplacingAndHonoursTheKey)
{
    // The source is missing, so a conversion that goes ahead ends with
    // CONVERT_CANNOT_OPEN and the target is never touched.
    struct Case {
        Target target;
        int key;
        ConvertStatus expected;
        const char* question; // null: no question
    };
    const Case cases[] = {
        {Target::None, 'n', CONVERT_CANNOT_OPEN, nullptr},
        {Target::Existing, 'y', CONVERT_CANNOT_OPEN, "already exist. Do you want to overwrite it ?(y/n)\n"},
        {Target::Existing, 'n', CONVERT_TARGET_EXISTS, "already exist."},
        {Target::Existing, 'Y', CONVERT_TARGET_EXISTS, "already exist."},
        {Target::Existing, -1, CONVERT_TARGET_EXISTS, "already exist."},
        {Target::WriteProtected, 'y', CONVERT_CANNOT_OPEN,
         "is a write protected file. Do you want to overwrite it?(y/n)\n"},
        {Target::WriteProtected, 'n', CONVERT_WRITE_PROTECTED, "is a write protected file."},
    };
    for (const Case& c : cases) {
        const fs::path target = MakeTarget(c.target);
        const std::string source = (testing_support::CurrentPlaces().root() / "missing.sbk").string();
        ScriptedConsole console(c.key);
        EXPECT_EQ(ConfirmAndConvert(source, target.string(), console), c.expected) << c.key;
        const std::string announce = "\nConverting " + source + " to " + target.string() + " ...\n";
        EXPECT_EQ(console.shown.substr(0, announce.size()), announce);
        if (c.question) {
            EXPECT_NE(console.shown.find("\n< " + target.string() + " > " + c.question), std::string::npos)
                << console.shown;
        } else {
            EXPECT_EQ(console.shown, announce);
        }
        if (c.target != Target::None) {
            EXPECT_EQ(sf1_fixture::ReadFile(target), "old content");
            const bool writable =
                (fs::status(target).permissions() & fs::perms::owner_write) != fs::perms::none;
            EXPECT_EQ(writable, c.target == Target::Existing || c.key == 'y');
        }
        fs::remove(target);
    }
}

// Runs a conversion onto the target in a child process that has left its
// controlling terminal; gives the result and what it wrote to standard output.
std::pair<int, std::string> ConvertWithoutTerminal(const fs::path& source, const fs::path& target)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {-1, ""};
    const pid_t child = ::fork();
    if (child == 0) {
        ::setsid();
        ::dup2(pipeFds[1], STDOUT_FILENO);
        const std::string s = source.string(), t = target.string();
        const SFConverterPath sp{std::uint32_t(s.size() + 1), s.c_str()},
            tp{std::uint32_t(t.size() + 1), t.c_str()};
        ::_exit(SFConverterConvert(&sp, &tp, SFC_TYPE_SF2) & 0xFF);
    }
    ::close(pipeFds[1]);
    std::string out;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, n);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(ConfirmTest, WithoutTerminalNothingIsAskedAndNothingReplaced)
{
    const fs::path source = testing_support::CurrentPlaces().root() / "small.sbk";
    sf1_fixture::WriteFile(source, sf1_fixture::Build(sf1_fixture::SmallBank()));
    for (const auto& [kind, result] :
         {std::pair{Target::Existing, 107}, std::pair{Target::WriteProtected, 111}}) {
        const fs::path target = MakeTarget(kind);
        const auto [code, out] = ConvertWithoutTerminal(source, target);
        EXPECT_EQ(code, result);
        EXPECT_NE(out.find("Converting"), std::string::npos);
        EXPECT_EQ(out.find("overwrite"), std::string::npos) << out;
        EXPECT_EQ(sf1_fixture::ReadFile(target), "old content");
        fs::remove(target);
    }
}

} // namespace
