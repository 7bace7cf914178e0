// The exported table, reached as the bank manager reaches it: load the
// library, take `SFConverter`, query the method table, call through it.

#include "banks/bankconv/sf_converter.h"
#include "banks/bankconv/testing/sf1_fixture.h"
#include "platform/os/module.h"
#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// Each test loads the library anew, requires a zero reserved field and a successful Query(0), and
// frees the module afterwards.
class ConverterTableTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        module_ = LoadLibrary("Bankconv.DLL");
        ASSERT_NE(module_, nullptr) << LastLoadErrorText();
        exported_ = static_cast<const SFConverterExport*>(GetProcAddress(module_, "SFConverter"));
        ASSERT_NE(exported_, nullptr);
        ASSERT_EQ(exported_->reserved, 0u);
        ASSERT_EQ(exported_->Query(0, &methods_), SFC_OK);
    }
    void TearDown() override
    {
        // module_ stays null when loading failed, since the failed assertion returns from SetUp.
        if (module_) FreeLibrary(module_);
    }

    HMODULE module_ = nullptr;
    const SFConverterExport* exported_ = nullptr;
    const SFConverterMethods* methods_ = nullptr;
};

// Calls one text entry with a buffer of `capacity` bytes pre-filled with '#'
// and tells the result, `needed` and the buffer's bytes.
std::string TextCall(SFConverterResult (*entry)(std::uint32_t, SFConverterText*), std::uint32_t type,
                     std::uint32_t capacity)
{
    // Callers pass capacities of at most 30, within this 32-byte buffer.
    char buffer[32];
    std::memset(buffer, '#', sizeof buffer);
    // needed starts at 0xEEEE, so a call that leaves it alone shows needed=61166, as the WAV rows
    // do.
    SFConverterText text{capacity, buffer, 0xEEEE};
    const SFConverterResult r = entry(type, &text);
    // Only the first capacity bytes are shown, with zeros as '0'. "SoundFont 2.0 Bank0" is
    // eighteen characters plus the terminator, which is the 19 that needed reports.
    std::string shown(buffer, capacity);
    for (char& c : shown)
        if (c == '\0') c = '0';
    return std::to_string(r) + " needed=" + std::to_string(text.needed) + " [" + shown + "]";
}

std::string Convert(const SFConverterMethods& m, const std::string& source, const std::string& target,
                    std::uint32_t type, std::uint32_t sourceSize = 0)
{
    // The source size defaults to the path's length plus its terminator; a nonzero sourceSize
    // states a different one.
    const SFConverterPath s{sourceSize ? sourceSize : std::uint32_t(source.size() + 1), source.c_str()};
    const SFConverterPath t{std::uint32_t(target.size() + 1), target.c_str()};
    return std::to_string(m.Convert(&s, &t, type));
}

TEST_F(ConverterTableTest, EntryPointsAnswerAsPublished)
{
    // The bank fixture is written into the test's temporary root, and every target path lands
    // beside it.
    const std::string dir = testing_support::CurrentPlaces().root().string();
    const std::string bank = dir + "/small.sbk";
    sf1_fixture::WriteFile(bank, sf1_fixture::Build(sf1_fixture::SmallBank()));
    const SFConverterMethods& m = *methods_;
    struct Case {
        const char* what;
        std::function<std::string()> call;
        std::string expected;
    };
    const Case cases[] = {
        {"version",
         [&] {
             int a = 0, b = 0;
             const auto r = m.GetVersion(&a, &b);
             return std::to_string(r) + " " + std::to_string(a) + "." + std::to_string(b);
         },
         "0 1.1"},
        {"types",
         [&] {
             std::uint32_t s = 0, t = 0;
             // GetTypes must name SBK as its source type and SF2 as its target.
             m.GetTypes(&s, &t);
             return std::to_string(s == SFC_TYPE_SBK && t == SFC_TYPE_SF2);
         },
         "1"},
        {"sf2 as target",
         [&] {
             // Each SupportsType call starts its flag at 7 to show whether it was written; the WAV
             // case leaves it.
             int s = 7;
             // The second argument picks the role: zero asks about a target, nonzero (1 or 5 here)
             // about a source.
             const auto r = m.SupportsType(SFC_TYPE_SF2, 0, &s);
             return std::to_string(r) + " " + std::to_string(s);
         },
         "0 1"},
        {"sf2 as source",
         [&] {
             int s = 7;
             const auto r = m.SupportsType(SFC_TYPE_SF2, 1, &s);
             return std::to_string(r) + " " + std::to_string(s);
         },
         "0 0"},
        {"sbk as source",
         [&] {
             int s = 7;
             const auto r = m.SupportsType(SFC_TYPE_SBK, 5, &s);
             return std::to_string(r) + " " + std::to_string(s);
         },
         "0 1"},
        {"sbk as target",
         [&] {
             int s = 7;
             const auto r = m.SupportsType(SFC_TYPE_SBK, 0, &s);
             return std::to_string(r) + " " + std::to_string(s);
         },
         "0 0"},
        {"wav unsupported",
         [&] {
             // An unknown type answers 404 here, just as it does for the text calls and Convert.
             int s = 7;
             const auto r = m.SupportsType(SFC_TYPE_WAV, 1, &s);
             return std::to_string(r) + " " + std::to_string(s);
         },
         "404 7"},
        {"sf2 description", [&] { return TextCall(m.GetDescription, SFC_TYPE_SF2, 19); },
         "0 needed=19 [SoundFont 2.0 Bank0]"},
        {"sbk description", [&] { return TextCall(m.GetDescription, SFC_TYPE_SBK, 20); },
         "0 needed=19 [SoundFont 1.0 Bank0#]"},
        {"description too small", [&] { return TextCall(m.GetDescription, SFC_TYPE_SF2, 18); },
         "203 needed=19 [##################]"},
        {"wav description", [&] { return TextCall(m.GetDescription, SFC_TYPE_WAV, 30); },
         "404 needed=61166 [##############################]"},
        {"sf2 filter", [&] { return TextCall(m.GetFilter, SFC_TYPE_SF2, 7); }, "0 needed=7 [*.SF200]"},
        {"sbk filter", [&] { return TextCall(m.GetFilter, SFC_TYPE_SBK, 8); }, "0 needed=7 [*.SBK00#]"},
        {"filter too small", [&] { return TextCall(m.GetFilter, SFC_TYPE_SBK, 6); }, "203 needed=7 [######]"},
        {"wav filter", [&] { return TextCall(m.GetFilter, SFC_TYPE_WAV, 8); }, "404 needed=61166 [########]"},
        {"query reserved 1",
         [&] {
             // Query with 1 answers 404 and leaves the pointer as it was.
             const SFConverterMethods* p = &m;
             const auto* before = p;
             const auto r = exported_->Query(1, &p);
             return std::to_string(r) + " " + std::to_string(p == before);
         },
         "404 1"},
        {"query by name",
         [&] {
             const SFConverterMethods* p = nullptr;
             // SFConverterQuery, called directly, also hands out a non-null table.
             const auto r = SFConverterQuery(0, &p);
             return std::to_string(r) + " " + std::to_string(p != nullptr);
         },
         "0 1"},
        {"converts a bank", [&] { return Convert(m, bank, dir + "/small.sf2", SFC_TYPE_SF2); }, "0"},
        {"convert to wav", [&] { return Convert(m, bank, dir + "/out.wav", SFC_TYPE_WAV); }, "404"},
        {"convert to sbk", [&] { return Convert(m, bank, dir + "/out.sbk", SFC_TYPE_SBK); }, "404"},
        {"missing source", [&] { return Convert(m, dir + "/none.sbk", dir + "/out.sf2", SFC_TYPE_SF2); },
         "107"},
        {"source size short of its path", [&] { return Convert(m, bank, dir + "/out.sf2", SFC_TYPE_SF2, 5); },
         "107"},
        {"target path over 127",
         [&] { return Convert(m, bank, dir + "/" + std::string(130, 'x') + ".sf2", SFC_TYPE_SF2); }, "107"},
        {"empty target path", [&] { return Convert(m, bank, "", SFC_TYPE_SF2); }, "107"},
        {"not a bank",
         [&] {
             // A file that is not a bank gives 108, unlike the 107 of a source that does not
             // exist.
             sf1_fixture::WriteFile(dir + "/text.sbk", "hello, world");
             return Convert(m, dir + "/text.sbk", dir + "/out.sf2", SFC_TYPE_SF2);
         },
         "108"},
        {"version 2 bank",
         [&] {
             auto b = sf1_fixture::SmallBank();
             // A bank that declares version 2.01 gives 112.
             b.info[0].second = sf1_fixture::Version(2, 1);
             sf1_fixture::WriteFile(dir + "/v2.sbk", sf1_fixture::Build(b));
             return Convert(m, dir + "/v2.sbk", dir + "/out.sf2", SFC_TYPE_SF2);
         },
         "112"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.call(), c.expected) << c.what;
    // Only the successful conversion left a file; the failing cases, most of them aimed at
    // out.sf2, created none.
    EXPECT_TRUE(std::filesystem::exists(dir + "/small.sf2"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/out.sf2"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/out.wav"));
}

} // namespace
