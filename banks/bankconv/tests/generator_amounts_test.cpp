// The conversion rules as tables: tuning, generator amounts at their
// truncation boundaries, the SoundFont 2 defaults, and the renaming rule.

#include "banks/bankconv/bank_naming.h"
#include "banks/bankconv/generator_amounts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// ConvertPitch rewrites the record in place. All five fields are compared as one vector, so a
// failure shows the whole expected and actual record together. The input's coarse, fine, scale and
// pitch are streamed as the failure label.
TEST(GeneratorAmountsTest, ConvertsTuning)
{
    struct Case {
        PitchRecord in;
        PitchRecord out; // coarse, fine, scale, pitch (unchanged), root
    };
    // The pair 6049 and 6050 marks where the root moves: 6049 keeps root 60 with fine -49, and
    // 6050 gives root 61 with fine 50. Roots past 0..127 are clamped, and coarse takes up the
    // difference.
    const Case cases[] = {
        {{0, 0, 0, 6060, 60}, {0, 40, 100, 6060, 61}},
        {{3, 0, 1, 6000, 60}, {1, 0, 50, 6000, 59}}, // odd coarse with scale 1
        {{-3, 0, 1, 6000, 60}, {-1, 0, 50, 6000, 61}},
        {{0, 0, 0, 6049, 60}, {0, -49, 100, 6049, 60}}, // rounding boundary of the pitch
        {{0, 0, 0, 6050, 60}, {0, 50, 100, 6050, 61}},
        {{0, 0, 0, 13000, 60}, {-3, 0, 100, 13000, 127}}, // root above 127 moves into coarse
        {{0, 0, 0, -500, 60}, {5, -36, 100, -500, 0}},    // root below 0 moves into coarse
        {{2, 10, -1, 6000, 60}, {2, 10, 150, 6000, 60}},  // scale -1: divisor taken as 1
        {{4, 20, 3, 0, 60}, {1, 5, -50, 0, 0}},
    };
    for (const Case& c : cases) {
        PitchRecord p = c.in;
        ConvertPitch(p);
        EXPECT_EQ(std::vector<int>({p.coarse, p.fine, p.scale, p.pitch, p.root}),
                  std::vector<int>({c.out.coarse, c.out.fine, c.out.scale, c.out.pitch, c.out.root}))
            << c.in.coarse << " " << c.in.fine << " " << c.in.scale << " " << c.in.pitch;
    }
}

// Each raw amount goes in as a uint16_t, and both sides are compared as int16_t. Expectations such
// as -1199 or -12000 therefore match the 16-bit pattern whatever width the function returns.
TEST(GeneratorAmountsTest, ConvertsAmountsAtTheirBoundaries)
{
    struct Case {
        std::uint16_t oper;
        int amount;
        int expected;
    };
    // Amounts like 0x80, 0xFF and 0x180 are raw bit patterns. Negative amounts such as -74 reach
    // the converter as their uint16_t wrap, so they test sign handling per operator.
    const Case cases[] = {
        {5, 100, 938},   {6, 0x80, -1199},     {7, 0xFF, -8},      {7, 0x180, -1199}, {8, 127, 14400},
        {8, 126, 11800}, {8, -74, 0},          {8, 300, 14400},    {9, 3, 4},         {9, -3, -4},
        {10, 63, 3543},  {10, 0x40, -3600},    {11, 1, 112},       {13, 3, 5},        {13, 0x7F, -1},
        {15, 25, 98},    {16, 100, 392},       {16, 28, 109}, // 3.92 in single precision
        {17, 25, -302},  {17, 64, 4},          {17, 0, -500}, // 7.88 in single precision
        {21, 1000, 0},   {23, 2000, 1200},     {25, 500, -1199},   {27, 0, -12000},   {33, -5, -12000},
        {35, 1, -11958}, {26, 32767, -8800},   {34, 32767, -8800}, {34, 32766, 6040}, {26, 0, -12000},
        {28, 0, -12000}, {30, 65535, 7241},    {36, 40000, 6386}, // decays read unsigned
        {22, 64, -725},  {24, 100, 46},        {22, 0, -15600},    {24, -1, -15600},  {29, 95, 2},
        {37, -10, 1000}, {29, 0, 1000},        {37, 96, 0},        {29, 1, 989},      {31, 100, 920},
        {32, 100, 57},   {39, 100, 920},       {40, 100, 57},      {48, 110, 127},    {48, 127, 0},
        {48, 0, 952},    {43, 0x7F00, 0x7F00}, {46, 64, 64},       {53, 3, 3},        {54, 1, 1},
        {1, -20, -20},
    };
    const KeynumDivisors divisors; // 250, 4000, 250, 4000
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<std::int16_t>(
                      ConvertGeneratorAmount(c.oper, static_cast<std::uint16_t>(c.amount), divisors)),
                  static_cast<std::int16_t>(c.expected))
            << c.oper << ":" << c.amount;
    // All-zero divisors must still produce a definite amount: operator 39 with amount 2 gives
    // 4600.
    const KeynumDivisors zero{0, 0, 0, 0};
    EXPECT_EQ(ConvertGeneratorAmount(39, 2, zero), 4600);
}

// Defaults are exact values: operator 8 counts 13500 as default but not 13499. Operators 43, 58,
// 12, 18, 54 and 41 report false even for the amounts listed here.
TEST(GeneratorAmountsTest, KnowsTheDefaults)
{
    struct Case {
        std::uint16_t oper;
        int amount;
        bool isDefault;
    };
    const Case cases[] = {
        {8, 13500, true}, {8, 13499, false}, {21, -12000, true}, {36, -12000, true}, {56, 100, true},
        {56, 0, false},   {17, 0, true},     {48, 0, true},      {52, 0, true},      {43, 0, false},
        {58, 60, false},  {12, 0, false},    {18, 0, false},     {54, 0, false},     {41, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDefaultAmount(c.oper, static_cast<std::uint16_t>(c.amount)), c.isDefault) << c.oper;
}

// Each name is copied into a fixed BankName, cut to 20 bytes. strnlen stops at the first zero byte
// or at the field's end, so a full 20-byte name comes back whole.
std::vector<std::string> Renamed(const std::vector<std::string>& names)
{
    std::vector<BankName> fields(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        std::memcpy(fields[i].data(), names[i].data(), std::min<std::size_t>(names[i].size(), 20));
    RenameDuplicateSamples(fields);
    std::vector<std::string> out;
    for (const BankName& f : fields)
        out.emplace_back(f.data(), strnlen(f.data(), f.size()));
    return out;
}

// A name's first holder keeps it, and each later repeat gets " #NN" counting from 02. Only the
// repeats in these cases are shortened, to a 15-byte stem: "Sixteen chars!!!" becomes "Sixteen
// chars!!" plus " #02", 19 bytes.
TEST(GeneratorAmountsTest, RenamesRepeatedNames)
{
    struct Case {
        std::vector<std::string> in, out;
    };
    // The "X" cases show renaming runs in order over names already changed. A new name can collide
    // again and take a second suffix.
    const Case cases[] = {
        {{"Piano", "Piano", "Piano"}, {"Piano", "Piano #02", "Piano #03"}},
        {{"A", "B", "A", "B", "A"}, {"A", "B", "A #02", "B #02", "A #03"}},
        {{"Nineteen characters", "Nineteen characters"}, {"Nineteen characters", "Nineteen charac #02"}},
        {{"Fifteen chars!!", "Fifteen chars!!"}, {"Fifteen chars!!", "Fifteen chars!! #02"}},
        {{"Sixteen chars!!!", "Sixteen chars!!!"}, {"Sixteen chars!!!", "Sixteen chars!! #02"}},
        {{"Twenty characters!!!", "Twenty characters!!!"}, {"Twenty characters!!!", "Twenty characte #02"}},
        {{"X", "X #02", "X"}, {"X", "X #02", "X #02 #02"}}, // later comparisons see the new names
        {{"X #02", "X", "X"}, {"X #02", "X", "X #02"}}, // an earlier holder of the new name has had its turn
        {{"X", "X", "X #02", "X #02"}, {"X", "X #02", "X #02 #02", "X #02 #03"}},
        {{"", ""}, {"", " #02"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Renamed(c.in), c.out);

    // Past 99 repeats the suffix grows; it never runs past the 20 bytes.
    std::vector<std::string> many(1001, "Sixteen chars!!!");
    const std::vector<std::string> renamed = Renamed(many);
    // At the hundredth copy the suffix " #100" is 5 bytes, and the 15-byte stem plus the suffix
    // fills exactly 20.
    EXPECT_EQ(renamed[99], "Sixteen chars!! #100");
    // " #1000" cut to " #100" meets item 99's name, whose turn renames it again.
    EXPECT_EQ(renamed[999], "Sixteen chars!! #02");
    EXPECT_EQ(renamed[1000], "Sixteen chars!! #03");
    many.assign(120, "Short");
    // A short stem is never cut, so the counter can grow freely: "Short #120".
    EXPECT_EQ(Renamed(many)[119], "Short #120");
}

// With 100000 identical presets, every name must still come out unique.
TEST(GeneratorAmountsTest, RenamesAHundredThousandPresetsOfOneName)
{
    std::vector<PresetNode> presets(100000);
    for (PresetNode& p : presets)
        std::memcpy(p.name.data(), "Piano", 5);
    RenameDuplicatePresets(presets);
    std::set<std::string> names;
    for (const PresetNode& p : presets)
        names.emplace(p.name.data(), strnlen(p.name.data(), p.name.size()));
    // Equal counts prove no two presets share a name after renaming.
    EXPECT_EQ(names.size(), presets.size());
    EXPECT_EQ(std::string(presets[0].name.data()), "Piano");
    EXPECT_EQ(std::string(presets[1].name.data()), "Piano #02");
    // "Piano #100000" is 13 bytes, so a six-digit counter still fits without cutting the stem.
    EXPECT_EQ(std::string(presets[99999].name.data()), "Piano #100000");
}

} // namespace
