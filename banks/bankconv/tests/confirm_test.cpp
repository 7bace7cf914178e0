// The console questions before a target is replaced: injected keys, and the
// process's own console at a terminal's foreground, as a background job of
// one and without one; only the foreground is asked.

#include "banks/bankconv/confirm_and_convert.h"
#include "banks/bankconv/convert_bank_file.h"
#include "banks/bankconv/sf_converter.h"
#include "banks/bankconv/testing/fluid_load.h"
#include "banks/bankconv/testing/sf1_fixture.h"
#include "platform/testing/temp_places.h"
#include "platform/testing/terminal_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Gives the same key to every question and always says it can ask; everything written collects in
// shown for the assertions.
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

// WriteProtected targets keep only read permission for owner, group and others.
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
    // Only 'y' accepts. 'Y', 'n' and -1 (no key) all keep the target, and an accepted question
    // leads on to opening the missing source.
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
        // Every run first announces the conversion; a question follows on its own line, with the
        // target in "< >".
        const std::string announce = "\nConverting " + source + " to " + target.string() + " ...\n";
        EXPECT_EQ(console.shown.substr(0, announce.size()), announce);
        if (c.question) {
            EXPECT_NE(console.shown.find("\n< " + target.string() + " > " + c.question), std::string::npos)
                << console.shown;
        } else {
            // Without a target nothing is asked, so the output is the announcement alone.
            EXPECT_EQ(console.shown, announce);
        }
        if (c.target != Target::None) {
            EXPECT_EQ(sf1_fixture::ReadFile(target), "old content");
            const bool writable =
                (fs::status(target).permissions() & fs::perms::owner_write) != fs::perms::none;
            // The old content always survives. A protected target becomes writable after 'y' even
            // though the conversion then fails, and stays read-only after any other key.
            EXPECT_EQ(writable, c.target == Target::Existing || c.key == 'y');
        }
        fs::remove(target);
    }
}

// The bank a conversion of the small bank writes.
std::string ConvertedSmallBank(const fs::path& source)
{
    // Converted without a console, so no question is involved; these bytes are the reference that
    // confirmed conversions must equal.
    const fs::path reference = testing_support::CurrentPlaces().root() / "reference.sf2";
    EXPECT_EQ(ConvertBankFile(source.string(), reference.string()), CONVERT_OK);
    const std::string bytes = sf1_fixture::ReadFile(reference);
    fs::remove(reference);
    return bytes;
}

TEST(ConfirmTest, ReplacesTheTargetAfterYes)
{
    const fs::path source = testing_support::CurrentPlaces().root() / "small.sbk";
    sf1_fixture::WriteFile(source, sf1_fixture::Build(sf1_fixture::SmallBank()));
    const std::string converted = ConvertedSmallBank(source);
    for (Target kind : {Target::Existing, Target::WriteProtected}) {
        const fs::path target = MakeTarget(kind);
        ScriptedConsole console('y');
        EXPECT_EQ(ConfirmAndConvert(source.string(), target.string(), console), CONVERT_OK);
        EXPECT_TRUE(sf1_fixture::ReadFile(target) == converted);
        EXPECT_EQ(FluidPresetCount(target.string()), 2);
        fs::remove(target);
    }
}

// The converter's table entry in a child process at a terminal place.
testing_support::TerminalRun ConvertAt(testing_support::TerminalPlace place, const std::string& keys,
                                       const fs::path& source, const fs::path& target)
{
    // The lambda runs in the child, and its status is cut to the low byte to serve as the child's
    // exit code.
    return testing_support::RunAtTerminal(place, keys, [&] {
        const std::string s = source.string(), t = target.string();
        // Each path is passed with a length that counts the terminating NUL.
        const SFConverterPath sp{std::uint32_t(s.size() + 1), s.c_str()},
            tp{std::uint32_t(t.size() + 1), t.c_str()};
        return static_cast<int>(SFConverterConvert(&sp, &tp, SFC_TYPE_SF2) & 0xFF);
    });
}

TEST(ConfirmTest, AsksOnlyInTheForegroundOfATerminal)
{
    // Without a terminal, or as a background job of one, nothing is asked and
    // nothing replaced; the job is not stopped waiting for a key.
    using testing_support::TerminalPlace;
    const fs::path source = testing_support::CurrentPlaces().root() / "small.sbk";
    sf1_fixture::WriteFile(source, sf1_fixture::Build(sf1_fixture::SmallBank()));
    const std::string converted = ConvertedSmallBank(source);
    struct Case {
        const char* what;
        TerminalPlace place;
        const char* keys;
        Target target;
        int result;
        bool asked;
    };
    // Only the foreground cases read their keys. The expected codes for the other places differ
    // between existing and protected targets.
    const Case cases[] = {
        {"no terminal", TerminalPlace::NoTerminal, "y", Target::Existing, 107, false},
        {"no terminal, protected", TerminalPlace::NoTerminal, "y", Target::WriteProtected, 111, false},
        {"background", TerminalPlace::Background, "y", Target::Existing, 107, false},
        {"background, protected", TerminalPlace::Background, "y", Target::WriteProtected, 111, false},
        {"foreground, no", TerminalPlace::Foreground, "n", Target::Existing, 107, true},
        {"foreground, yes", TerminalPlace::Foreground, "y", Target::Existing, 0, true},
        {"foreground, yes, protected", TerminalPlace::Foreground, "y", Target::WriteProtected, 0, true},
    };
    for (const Case& c : cases) {
        const fs::path target = MakeTarget(c.target);
        const testing_support::TerminalRun run = ConvertAt(c.place, c.keys, source, target);
        // stopped would mean the child was halted while waiting on the terminal.
        EXPECT_FALSE(run.stopped) << c.what;
        EXPECT_EQ(run.exitCode, c.result) << c.what;
        EXPECT_NE(run.output.find("Converting"), std::string::npos) << c.what;
        EXPECT_EQ(run.output.find("overwrite") != std::string::npos, c.asked) << c.what << run.output;
        // Result 0 requires the converted bytes; any other result requires the old content.
        if (c.result == 0) {
            EXPECT_TRUE(sf1_fixture::ReadFile(target) == converted) << c.what;
        } else {
            EXPECT_EQ(sf1_fixture::ReadFile(target), "old content") << c.what;
        }
        fs::remove(target);
    }
}

} // namespace
