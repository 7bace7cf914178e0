// The bank engine's message protocol, message by message, against the
// card's synthesizer: one table row per call in the order a session makes
// them, with the result and what the answer wrote.

#include "platform/card/bankengine/factory_banks.h"
#include "platform/card/bankengine/synth_store.h"
#include "platform/card/bankengine/tests/synth_fixture.h"
#include "platform/card/card_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using namespace synth_fixture;

// One step of a session: a label printed on failure, a call that returns its outcome as text, and
// the text expected.
struct Row {
    const char* what;
    std::function<std::string()> call;
    std::string expected;
};

// Result codes are compared as decimal text, so a row can append what the answer wrote.
std::string R(DWORD result)
{
    return std::to_string(result);
}

class SynthProtocolTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Rows rely on these exact presets: the 2M bank has Organ A at bank 0 place 16, a
        // variation bank 8 and a kit at bank 128, and the 8M bank has its own piano and kit.
        WriteFactoryBank(kFactoryBank2M, BankBytes({{"Piano A", 0, 0}, {"Organ A", 0, 16}, {"Var Piano", 8, 0},
                                                    {"Kit A", 128, 0}}));
        WriteFactoryBank(kFactoryBank8M, BankBytes({{"Piano 8", 0, 0}, {"Kit 8", 128, 0}}));
        // Bank B has presets in bank 0, a bank 9 variation and a kit; the rows use it both as a
        // user bank and as a synth bank.
        bankB = WriteTestFile("bank b.sf2", BankBytes({{"B Zero", 0, 0}, {"B Five", 0, 5}, {"B Nine", 9, 3},
                                                        {"B Kit", 128, 0}}));
        // The same single preset, but with ROM-typed samples.
        rom = WriteTestFile("rom.sf2", BankBytes({{"Rom", 0, 0}}, 100, true));
        text = WriteTestFile("notes.txt", "not a bank, not a sample");
        wave = WriteTestFile("ping.wav", WaveBytes(1000));
        // A RIFF WAVE with a data chunk and no fmt chunk; the length 20 is passed because the
        // bytes include zeros that would end a plain literal.
        noFormat = WriteTestFile("noformat.wav", std::string("RIFF\x0c\0\0\0WAVEdata\0\0\0\0", 20));
        // Written and then removed, so the path lies in the test folder but names no file.
        missing = WriteTestFile("gone.sf2", "");
        std::filesystem::remove(missing);
        factory2M = FactoryBankPath(kFactoryBank2M).string();
    }

    std::string PresetName(DWORD h, WORD bank, WORD place)
    {
        ZarnPresetLocator where{0, bank, place};
        TextBuffer out;
        const DWORD r = Call(h, ZMM_GET_PRESET_NAME, &where, &out.record);
        // On failure only the code comes back; on success the state field and the text follow, so
        // an empty place reads "0 state=0 ".
        return r != ZMR_OK ? R(r) : R(r) + " state=" + std::to_string(out.record.value) + " " + out.text;
    }
    std::string Supplier(DWORD h, WORD bank)
    {
        // The high half is preset to 0xABCD and the engine answers in the low 16 bits; the suffix
        // shows whether the call touched the high half. Rows read 65535 in the low half as "no
        // bank supplies this one".
        DWORD asked = 0xABCD0000u | bank;
        const DWORD r = Call(h, ZMM_FIND_BANK_USER, &asked, 0);
        return R(r) + " " + std::to_string(asked & 0xFFFF) + ((asked >> 16) == 0xABCD ? "" : " high bits lost");
    }
    std::string BankFile(DWORD h, WORD bank)
    {
        // The bank asked for goes in the record's bank field, not in a parameter.
        TextBuffer out(bank);
        const DWORD r = Call(h, ZMM_GET_BANK_FILE, &out.record, 0);
        return R(r) + " " + out.text;
    }
    std::string UserBankFile(DWORD h, DWORD bank)
    {
        TextBuffer out;
        // Here the bank is the first parameter and the text buffer the second; the state field is
        // printed whatever the result.
        const DWORD r = Call(h, ZMM_GET_USER_BANK_FILE, bank, &out.record);
        return R(r) + " state=" + std::to_string(out.record.value) + " " + out.text;
    }
    std::string SynthBank(DWORD h)
    {
        TextBuffer out;
        // Preset to 99, so an answer that leaves the field untouched cannot pass as bank 0.
        out.record.bank = 99;
        const DWORD r = Call(h, ZMM_GET_SYNTH_BANK, &out.record, 0);
        return r != ZMR_OK ? R(r) : R(r) + " bank=" + std::to_string(out.record.bank);
    }
    static DWORD Load(DWORD h, DWORD message, DWORD_PTR where, const std::string& path, DWORD value = 0)
    {
        // The PathBuffer lives until the call returns; where is passed through as given, either a
        // number or a pointer made with Param.
        PathBuffer in(path, value);
        return Call(h, message, where, &in.record);
    }
    // Load, naming the file by its name alone from its own folder as the working folder.
    static DWORD LoadByName(DWORD h, DWORD message, DWORD_PTR where, const std::string& path)
    {
        const std::filesystem::path file(path), before = std::filesystem::current_path();
        // Changes the working folder of the whole process for the call and restores it afterwards,
        // so the engine sees a name relative to the file's own folder.
        std::filesystem::current_path(file.parent_path());
        const DWORD result = Load(h, message, where, file.filename().string());
        std::filesystem::current_path(before);
        return result;
    }
    std::string UserSlotState(DWORD h, WORD slot)
    {
        ZarnPresetQuery q{};
        q.slot = slot;
        // Preset to 77 for the same reason as the 99 in SynthBank.
        q.result = 77;
        const DWORD r = Call(h, ZMM_GET_USER_PRESET_STATE, &q, 0);
        return R(r) + " result=" + std::to_string(q.result);
    }
    std::string UserSlotFile(DWORD h, WORD slot)
    {
        // Only the preset field is set; the other fields stay zero.
        ZarnUserPresetLocator where{};
        where.preset = slot;
        TextBuffer out;
        const DWORD r = Call(h, ZMM_GET_USER_PRESET_NAME, &where, &out.record);
        return R(r) + " " + out.text;
    }
    // The first row of a session: device 0 opened, its handle in h.
    static Row Opening(DWORD& h)
    {
        // The lambda keeps a reference to h, so h must outlive the Run that uses the row, and
        // later rows see the handle it stored.
        return {"600 opens",
                [&h] {
                    h = OpenEngine(0);
                    return std::string(h ? "open" : "failed");
                },
                "open"};
    }
    static void Run(const std::vector<Row>& rows)
    {
        // Rows run in order and share the engine's state, so each expectation depends on the rows
        // before it; a failure is reported with the row's label and the run goes on.
        for (const Row& row : rows)
            EXPECT_EQ(row.call(), row.expected) << row.what;
    }

    // Absolute paths set in SetUp; factory2M is where the engine is expected to find the 2M
    // factory bank.
    std::string bankB, rom, text, wave, noFormat, missing, factory2M;
};

TEST_F(SynthProtocolTest, EveryMessageAnswersAsTheBankManagerReliesOn)
{
    // h2 is filled in by a later row.
    DWORD h = 0, h2 = 0;
    // A user slot refuses place 128, whereas place 128 of a bank holds its kits.
    ZarnPresetLocator slot7{0, 0, 7}, slot128{0, 0, 128};
    // The session: bank 5 gets bank B and then also supplies bank 9; slot 7 gets B Five and is
    // cleared again; the synth bank in use moves from 0 to 3, after which bank 0 plays bank B's
    // presets; and a lock taken by h blocks h2 until h unlocks.
    Run({
        {"104 counts the engine devices", [] { DWORD n = 0; const DWORD r = Call(0, ZMM_GET_DEVICE_COUNT, &n, 0); return R(r) + " " + std::to_string(n); }, "0 2"},
        {"106 names device 1",
         [] { ZarnDeviceInfo i{kZarnDeviceInfoSize, {}, {}}; const DWORD r = Call(0, ZMM_GET_DEVICE_INFO, 1, &i); return R(r) + " " + i.name; },
         "0 Qor Zarn MIDI Synth B"},
        {"106 refuses a device beyond the count", [] { ZarnDeviceInfo i{kZarnDeviceInfoSize, {}, {}}; return R(Call(0, ZMM_GET_DEVICE_INFO, 2, &i)); }, "104"},
        {"106 refuses a record of another size", [] { ZarnDeviceInfo i{300, {}, {}}; return R(Call(0, ZMM_GET_DEVICE_INFO, 0, &i)); }, "110"},
        {"312 selects device 1", [] { return R(Call(0, ZMM_SELECT_DEVICE, 1, 0)); }, "0"},
        {"312 refuses device 2", [] { return R(Call(0, ZMM_SELECT_DEVICE, 2, 0)); }, "104"},
        {"600 opens device 0", [&] { h = OpenEngine(0); return std::string(h ? "open" : "failed"); }, "open"},
        {"305 gives the synth bank in use", [&] { return SynthBank(h); }, "0 bank=0"},
        {"313 gives the file of the synth bank in use", [&] { return BankFile(h, 0); }, "0 " + factory2M},
        {"307 names an instrument of the default set", [&] { return PresetName(h, 0, 16); }, "0 state=2 Organ A"},
        {"307 names a drum kit at place 128", [&] { return PresetName(h, 0, 128); }, "0 state=2 Kit A"},
        {"307 answers state 0 for an empty place", [&] { return PresetName(h, 0, 50); }, "0 state=0 "},
        {"307 refuses place 256", [&] { return PresetName(h, 0, 256); }, "32780"},
        {"310 bank 0 is the synth bank's", [&] { return Supplier(h, 0); }, "0 0"},
        {"310 bank 8 has variations in the synth bank's file", [&] { return Supplier(h, 8); }, "0 0"},
        {"310 bank 9 is not in use", [&] { return Supplier(h, 9); }, "0 65535"},
        {"306 a bank without a file answers 106", [&] { return UserBankFile(h, 5); }, "106 state=0 "},
        {"204 loads a variation bank", [&] { return R(Load(h, ZMM_LOAD_USER_BANK, 5, bankB)); }, "0"},
        {"306 gives its file with state 2", [&] { return UserBankFile(h, 5); }, "0 state=2 " + bankB},
        {"310 bank 5 supplies itself", [&] { return Supplier(h, 5); }, "0 5"},
        {"310 bank 9 is supplied by bank 5", [&] { return Supplier(h, 9); }, "0 5"},
        {"307 bank 5 plays its file's bank 0", [&] { return PresetName(h, 5, 5); }, "0 state=2 B Five"},
        {"307 bank 9 plays bank 5's file", [&] { return PresetName(h, 9, 3); }, "0 state=2 B Nine"},
        {"307 bank 5's drum kits", [&] { return PresetName(h, 5, 128); }, "0 state=2 B Kit"},
        {"313 gives a variation bank's file", [&] { return BankFile(h, 5); }, "0 " + bankB},
        {"204 refuses MIDI bank 0", [&] { return R(Load(h, ZMM_LOAD_USER_BANK, 0, bankB)); }, "106"},
        {"204 refuses a missing file", [&] { return R(Load(h, ZMM_LOAD_USER_BANK, 6, missing)); }, "107"},
        {"204 refuses a text file", [&] { return R(Load(h, ZMM_LOAD_USER_BANK, 6, text)); }, "108"},
        {"204 refuses ROM samples", [&] { return R(Load(h, ZMM_LOAD_USER_BANK, 6, rom)); }, "115"},
        {"204 refuses a null buffer", [&] { return R(Call(h, ZMM_LOAD_USER_BANK, 6, 0)); }, "107"},
        {"206 loads one preset into a user slot", [&] { return R(Load(h, ZMM_LOAD_USER_PRESET, Param(&slot7), bankB, 0x00000005)); }, "0"},
        {"602 answers 1 for a loaded preset", [&] { return UserSlotState(h, 7); }, "0 result=1"},
        {"601 gives the slot's file", [&] { return UserSlotFile(h, 7); }, "0 " + bankB},
        {"307 bank 0 plays the user instrument", [&] { return PresetName(h, 0, 7); }, "0 state=2 B Five"},
        {"206 refuses a preset the file lacks", [&] { return R(Load(h, ZMM_LOAD_USER_PRESET, Param(&slot7), bankB, 0x00000006)); }, "32780"},
        {"206 refuses slot 128", [&] { return R(Load(h, ZMM_LOAD_USER_PRESET, Param(&slot128), bankB, 0)); }, "32780"},
        {"209 loads a WAVE sample", [&] { return R(Load(h, ZMM_LOAD_USER_SAMPLE, 8, wave)); }, "0"},
        {"602 answers 2 for a sample", [&] { return UserSlotState(h, 8); }, "0 result=2"},
        {"307 names a sample by its file", [&] { return PresetName(h, 0, 8); }, "0 state=2 ping"},
        {"209 refuses a text file", [&] { return R(Load(h, ZMM_LOAD_USER_SAMPLE, 9, text)); }, "108"},
        {"209 refuses a WAVE file without a format", [&] { return R(Load(h, ZMM_LOAD_USER_SAMPLE, 9, noFormat)); }, "32777"},
        {"209 refuses a missing file", [&] { return R(Load(h, ZMM_LOAD_USER_SAMPLE, 9, missing)); }, "107"},
        {"207 clears a user slot", [&] { return R(Call(h, ZMM_CLEAR_USER_PRESET, 0, 7)); }, "0"},
        {"602 answers 0 for a free slot", [&] { return UserSlotState(h, 7); }, "0 result=0"},
        {"601 gives no file for a free slot", [&] { return UserSlotFile(h, 7); }, "0 "},
        {"308 gives capacity and use in 16-bit words",
         [&] { int a = -1, b = -1; const DWORD r = Call(h, ZMM_GET_MEMORY_SIZES, &a, &b);
               // The use adds up to 1168 + 584 + 1168 + 2000 = 4920 bytes, which is 2460 words;
               // the sample is 1000 mono frames of 2 bytes each, and the cleared slot 7 adds
               // nothing.
               return R(r) + " " + std::to_string(a) + " " + std::to_string(b); },
         // the 2M bank (1168 bytes), the 8M bank (584), bank B (1168), the sample (2000)
         "0 67108864 2460"},
        {"203 loads a file into synth bank 3", [&] { return R(Load(h, ZMM_SET_SYNTH_BANK, 3, bankB)); }, "0"},
        {"203 with null makes bank 3 the one in use", [&] { return R(Call(h, ZMM_SET_SYNTH_BANK, 3, 0)); }, "0"},
        {"305 follows", [&] { return SynthBank(h); }, "0 bank=3"},
        {"313 bank 0 is now that file", [&] { return BankFile(h, 0); }, "0 " + bankB},
        {"307 the default set follows the synth bank", [&] { return PresetName(h, 0, 0); }, "0 state=2 B Zero"},
        {"203 refuses synth bank 5", [&] { return R(Load(h, ZMM_SET_SYNTH_BANK, 5, bankB)); }, "105"},
        {"203 refuses a text file as unrecognized", [&] { return R(Load(h, ZMM_SET_SYNTH_BANK, 4, text)); }, "102"},
        {"203 refuses a missing file", [&] { return R(Load(h, ZMM_SET_SYNTH_BANK, 4, missing)); }, "107"},
        {"600 opens device 1 for a second handle", [&] { h2 = OpenEngine(1); return std::string(h2 && h2 != h ? "open" : "failed"); }, "open"},
        {"603 locks for the first handle", [&] { return R(Call(h, ZMM_LOCK_SYNTH_CONFIG, 1, 0)); }, "0"},
        {"205 of the other handle is refused while locked", [&] { return R(Call(h2, ZMM_CLEAR_USER_BANK, 5, 0)); }, "203"},
        {"603 the other handle cannot unlock", [&] { return R(Call(h2, ZMM_LOCK_SYNTH_CONFIG, 0, 0)); }, "203"},
        {"603 unlocks", [&] { return R(Call(h, ZMM_LOCK_SYNTH_CONFIG, 0, 0)); }, "0"},
        {"205 clears a variation bank", [&] { return R(Call(h2, ZMM_CLEAR_USER_BANK, 5, 0)); }, "0"},
        {"310 bank 5 is no longer in use", [&] { return Supplier(h, 5); }, "0 65535"},
        {"102 closes the second handle", [&] { return R(Call(h2, ZMM_CLOSE, 0, 0)); }, "0"},
        {"a closed handle is refused", [&] { return SynthBank(h2); }, "112"},
        {"an unknown message is refused", [&] { return R(Call(h, 9999, 0, 0)); }, "110"},
    });
}

TEST_F(SynthProtocolTest, TheCardAndItsMemoryBoundWhatIsAnswered)
{
    // The handle stays open through every card change below.
    const DWORD h = OpenEngine();
    ASSERT_NE(h, 0u);
    // The factory banks take 1752 bytes; bank B would take 1168 more, the short sample 400.
    ASSERT_EQ(SynthUpdateState([](SynthState& s) { s.memoryBytes = 2500; return DWORD(ZMR_OK); }, nullptr), ZMR_OK);
    EXPECT_EQ(Load(h, ZMM_LOAD_USER_BANK, 6, bankB), ZMR_NO_CARD_MEMORY);
    // The refused load leaves bank 6 without a file.
    EXPECT_EQ(UserBankFile(h, 6), "106 state=0 ");
    EXPECT_EQ(Load(h, ZMM_LOAD_USER_SAMPLE, 1, WriteTestFile("short.wav", WaveBytes(200))), ZMR_OK);

    // Sets the card's present and enabled flags; the lines below show each pair's effect on a
    // handle that is already open.
    auto setCard = [](bool present, bool enabled) {
        return CardUpdateState([&](CardState& c) { c.present = present; c.enabled = enabled; return CARD_OK; }, nullptr);
    };
    ASSERT_EQ(setCard(true, false), CARD_OK);
    // Present but disabled: the open handle is answered with 202, and a new open fails.
    EXPECT_EQ(SynthBank(h), "202");
    EXPECT_EQ(OpenEngine(), 0u);
    ASSERT_EQ(setCard(false, false), CARD_OK);
    // Absent: the handle is answered with 201, and loads are refused with ZMR_NO_CARD.
    EXPECT_EQ(SynthBank(h), "201");
    EXPECT_EQ(Load(h, ZMM_LOAD_USER_BANK, 6, bankB), ZMR_NO_CARD);
    ASSERT_EQ(setCard(true, true), CARD_OK);
    // Enabled again, the same handle answers normally with nothing reloaded.
    EXPECT_EQ(SynthBank(h), "0 bank=0");
}

TEST_F(SynthProtocolTest, PowersOnWithTheFactoryBanksThatAreThere)
{
    // Only the 8M factory bank is left before the first open.
    std::filesystem::remove(FactoryBankPath(kFactoryBank2M));
    const DWORD h = OpenEngine();
    // Without the 2M file, the synth bank in use is 3, and bank 0 plays the 8M bank's presets.
    EXPECT_EQ(SynthBank(h), "0 bank=3");
    EXPECT_EQ(BankFile(h, 0), "0 " + FactoryBankPath(kFactoryBank8M).string());
    EXPECT_EQ(PresetName(h, 0, 128), "0 state=2 Kit 8");
    // The stored state agrees: it has no file at index 0 and the 8M file at index 4.
    const auto state = SynthReadState(nullptr);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->SynthBankFile(0), nullptr);
    ASSERT_NE(state->SynthBankFile(4), nullptr);
    EXPECT_EQ(state->SynthBankFile(4)->path, FactoryBankPath(kFactoryBank8M).string());
}

// Folders, files and preset names in other languages (UTF-8 or Latin-1), and
// file names with a tab or a line break, go in and come back as they are; the
// synthesizer stays readable for every later request, a new open included.
// A file at exactly `length` bytes of path, holding bytes; its name made of
// `part` repeated.
std::string FileWithPathLength(std::size_t length, const std::string& part, const std::string& bytes)
{
    // Writes an empty file only to learn the folder part of the paths WriteTestFile returns.
    const std::string probe = WriteTestFile("probe", "");
    const std::size_t folder = probe.size() - std::string("probe").size(); // the folder and its '/'
    std::string name;
    // Adds whole copies of part while one more copy plus the 4 bytes of ".sf2" still fits, then
    // pads with 'x', so a multibyte part is never cut. With a 40-byte folder, a 7-byte part and
    // length 259: 30 copies make 210 bytes, 5 'x' follow, and 40 + 210 + 5 + 4 = 259.
    while (folder + name.size() + part.size() + 4 <= length)
        name += part;
    name += std::string(length - folder - name.size() - 4, 'x') + ".sf2";
    return WriteTestFile(name, bytes);
}

// A bank named past a link and "..", which climbs from where the link
// leads (as the kernel takes the path), is the file the kernel opens there,
// and its path is kept as it was named.
TEST_F(SynthProtocolTest, APathPastALinkAndDotDotIsTheFileTheKernelOpens)
{
    const std::filesystem::path folder = std::filesystem::path(bankB).parent_path();
    const std::filesystem::path elsewhere = folder / "elsewhere";
    std::filesystem::create_directories(folder / "inner");
    std::filesystem::create_directories(elsewhere);
    // The link elsewhere/up leads to folder/inner, whose parent is folder.
    std::filesystem::create_directory_symlink(folder / "inner", elsewhere / "up");
    // The kernel therefore opens folder/bank b.sf2, which is bankB; taken lexically, up/.. would
    // cancel out to elsewhere/bank b.sf2, which does not exist.
    const std::string named = (elsewhere / "up/../bank b.sf2").string();
    DWORD h = 0;
    Run({
        Opening(h),
        {"204 loads the file", [&] { return R(Load(h, ZMM_LOAD_USER_BANK, 5, named)); }, "0"},
        {"306 gives its path as named", [&] { return UserBankFile(h, 5); }, "0 state=2 " + named},
    });
}

// A text is handed back in a buffer of 260 bytes, its terminating zero
// included: a path longer than 259 bytes could come back only cut, so it is
// refused (107) and the synthesizer keeps what it had; so is a short name
// of a file whose whole path, once taken from the working folder, is longer.
// A WAVE instrument's name, its file's name cut to 20 bytes, ends on a
// whole character.
TEST_F(SynthProtocolTest, APathThatCannotComeBackWholeIsRefusedAndNamesEndOnAWholeCharacter)
{
    const std::string bank = BankBytes({{"Fits", 0, 0}});
    // "Bänke " is 7 bytes in UTF-8; fits and over share the folder, and their paths differ by one
    // byte.
    const std::string fits = FileWithPathLength(259, "B\xc3\xa4nke ", bank);
    const std::string over = FileWithPathLength(260, "B\xc3\xa4nke ", bank);
    const std::string farOver = FileWithPathLength(300, "Kl\xc3\xa4nge ", bank);
    // Ten two-byte characters make 20 bytes, so the sample's file name without ".wav" is 21 bytes.
    std::string ae;
    for (int i = 0; i < 10; ++i)
        ae += "\xc3\xa4";
    const std::string sample = WriteTestFile("a" + ae + ".wav", WaveBytes(100));
    ZarnPresetLocator slot7{0, 0, 7};
    DWORD h = 0;
    // Bank 5 keeps fits after the refused load of over; the short name of over is refused once
    // taken from its folder; the last row expects 19 bytes, 'a' and nine whole characters, because
    // 20 would split the tenth.
    Run({
        Opening(h),
        {"204 loads a file of 259 bytes of path", [&] { return R(Load(h, ZMM_LOAD_USER_BANK, 5, fits)); },
         "0"},
        {"306 gives it back whole", [&] { return UserBankFile(h, 5); }, "0 state=2 " + fits},
        {"204 refuses 260 bytes", [&] { return R(Load(h, ZMM_LOAD_USER_BANK, 5, over)); }, "107"},
        {"204 refuses 300 bytes", [&] { return R(Load(h, ZMM_LOAD_USER_BANK, 6, farOver)); }, "107"},
        {"204 refuses the name alone of a file at 260 bytes of path",
         [&] { return R(LoadByName(h, ZMM_LOAD_USER_BANK, 6, over)); }, "107"},
        {"204 loads the name alone of a file at 259 bytes of path",
         [&] { return R(LoadByName(h, ZMM_LOAD_USER_BANK, 7, fits)); }, "0"},
        {"306 gives its whole path", [&] { return UserBankFile(h, 7); }, "0 state=2 " + fits},
        {"306 still gives the file it had", [&] { return UserBankFile(h, 5); }, "0 state=2 " + fits},
        {"306 has no file for the other bank", [&] { return UserBankFile(h, 6); }, "106 state=0 "},
        {"203 refuses it", [&] { return R(Load(h, ZMM_SET_SYNTH_BANK, 3, farOver)); }, "107"},
        {"206 refuses it", [&] { return R(Load(h, ZMM_LOAD_USER_PRESET, Param(&slot7), farOver)); }, "107"},
        {"209 refuses it", [&] { return R(Load(h, ZMM_LOAD_USER_SAMPLE, 8, farOver)); }, "107"},
        {"601 finds no file in the slots", [&] { return UserSlotFile(h, 7) + "|" + UserSlotFile(h, 8); },
         "0 |0 "},
        {"209 loads a sample whose name is 21 bytes long",
         [&] { return R(Load(h, ZMM_LOAD_USER_SAMPLE, 9, sample)); }, "0"},
        {"307 names it with its first 19 bytes: 20 would cut a character",
         [&] { return PresetName(h, 0, 9); }, "0 state=2 a" + ae.substr(0, 18)},
    });
}

TEST_F(SynthProtocolTest, FilesAndPresetsOfAnyNameKeepTheSynthesizerReadable)
{
    const std::string utf8 =
        WriteTestFile("M\xc3\xbasica/b\xc3\xa1nk.sf2", BankBytes({{"Piano \xc3\xa9t\xc3\xa9", 0, 0}}));
    // The same names as Latin-1 bytes, which are not valid UTF-8.
    const std::string latin1 = WriteTestFile("M\xfasica/b\xe1nk.sf2", BankBytes({{"Piano \xe9t\xe9", 0, 4}}));
    // A tab in the folder name and a line break in the file name; the escaped backslash leaves a
    // backslash followed by x41 in the name rather than a letter.
    const std::string odd = WriteTestFile("tab\there/line\nbreak\\x41.wav", WaveBytes(100));
    ZarnPresetLocator slot7{0, 0, 7};
    DWORD h = 0;
    // The last row opens a second handle after all these names are stored.
    Run({
        Opening(h),
        {"204 loads the UTF-8 bank", [&] { return R(Load(h, ZMM_LOAD_USER_BANK, 5, utf8)); }, "0"},
        {"204 loads the Latin-1 bank", [&] { return R(Load(h, ZMM_LOAD_USER_BANK, 6, latin1)); }, "0"},
        {"206 loads a Latin-1 preset",
         [&] { return R(Load(h, ZMM_LOAD_USER_PRESET, Param(&slot7), latin1, 4)); }, "0"},
        {"209 loads a sample with a tab and a line break in its path",
         [&] { return R(Load(h, ZMM_LOAD_USER_SAMPLE, 8, odd)); }, "0"},
        {"306 gives the UTF-8 file", [&] { return UserBankFile(h, 5); }, "0 state=2 " + utf8},
        {"306 gives the Latin-1 file", [&] { return UserBankFile(h, 6); }, "0 state=2 " + latin1},
        {"307 names the UTF-8 preset", [&] { return PresetName(h, 5, 0); },
         "0 state=2 Piano \xc3\xa9t\xc3\xa9"},
        {"307 names the Latin-1 user instrument", [&] { return PresetName(h, 0, 7); },
         "0 state=2 Piano \xe9t\xe9"},
        {"601 gives the sample's file", [&] { return UserSlotFile(h, 8); }, "0 " + odd},
        {"600 opens device 1 as well", [&] { return std::string(OpenEngine(1) ? "open" : "failed"); },
         "open"},
    });
    std::string error;
    // Reading the stored state afterwards must succeed; the error says why if it does not.
    EXPECT_TRUE(SynthReadState(&error)) << error;
}

} // namespace
