// The bank engine's recording and script seams, as the bank manager's tests use them.

#include "platform/card/bankengine/testing/bank_engine_testing.h"
#include "platform/card/bankengine/tests/synth_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace synth_fixture;

class BankEngineSeams : public ::testing::Test {
  protected:
    // Every test needs the seams, so a failed load stops the test here.
    void SetUp() override
    {
        seams = LoadedBankEngineTesting();
        ASSERT_NE(seams, nullptr);
    }
    // Stops recording so that no test leaves the seams recording for the next one.
    void TearDown() override { seams->StopRecording(); }

    BankEngineTesting* seams = nullptr;
};

TEST_F(BankEngineSeams, RecordingLogsEveryCallWithItsRecordsDecoded)
{
    // false: unscripted messages are answered 0 and write nothing, so the log shows only what the
    // caller passed in.
    seams->StartRecording(false);
    PathBuffer path("/banks/a b.sf2", 0x00010002);
    ZarnPresetLocator where{0, 0, 5};
    TextBuffer out(7);
    ZarnPresetQuery query{};
    query.slot = 9;
    DWORD bank = 12;
    int a = 0, b = 0;
    ZarnDeviceInfo info{kZarnDeviceInfoSize, {}, {}};
    Call(3, ZMM_LOAD_USER_PRESET, &where, &path.record);
    Call(3, ZMM_SET_SYNTH_BANK, 4, 0);
    Call(3, ZMM_GET_BANK_FILE, &out.record, 0);
    Call(3, ZMM_GET_USER_PRESET_STATE, &query, 0);
    Call(3, ZMM_FIND_BANK_USER, &bank, 0);
    Call(3, ZMM_GET_MEMORY_SIZES, &a, &b);
    Call(0, ZMM_GET_DEVICE_INFO, 1, &info);
    std::vector<std::string> log;
    for (const BankEngineCall& call : seams->Calls())
        log.push_back(call.ToString());
    // Each line gives the message, handle, both decoded records and the result; the 7 given to
    // TextBuffer shows up as bank=7.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "206 h=3 {bank=0,preset=5} {size=15,text=\"/banks/a b.sf2\",value=0x00010002,bank=0} -> 0",
                       "203 h=3 4 null -> 0",
                       "313 h=3 {size=260,bank=7} 0 -> 0",
                       "602 h=3 {slot=9} 0 -> 0",
                       "310 h=3 &u32=12 0 -> 0",
                       "308 h=3 &int &int -> 0",
                       "106 h=0 1 {size=338} -> 0",
                   }));
    // Answered without the synthesizer: nothing was written.
    EXPECT_EQ(bank, 12u);
    EXPECT_STREQ(info.name, "");
}

TEST_F(BankEngineSeams, ScriptedAnswersGiveTheirResultsAndFillTheRecords)
{
    // true: messages without a script go to the synthesizer.
    seams->StartRecording(true);
    // Two queued answers for one message are used in order: the first writes 41 as the handle, the
    // second refuses with 202.
    seams->Script(ZMM_OPEN, {0, std::nullopt, 41, std::nullopt});
    seams->Script(ZMM_OPEN, {202, std::nullopt, std::nullopt, std::nullopt});
    // Answers every call once its queue is empty, so both loop iterations get it.
    seams->ScriptAlways(ZMM_GET_PRESET_NAME, {0, "Scripted Name", ZPS_NAMED, std::nullopt});
    seams->Script(ZMM_GET_MEMORY_SIZES, {0, std::nullopt, 1000, 250});
    // The supplier is written into the low 16 bits only: 0x00070005 becomes 0x0007FFFF.
    seams->Script(ZMM_FIND_BANK_USER, {0, std::nullopt, 0xFFFF, std::nullopt});

    DWORD handle = 0;
    EXPECT_EQ(Call(0, ZMM_OPEN, &handle, 0), ZMR_OK);
    EXPECT_EQ(handle, 41u);
    EXPECT_EQ(Call(0, ZMM_OPEN, &handle, 1), 202u);
    for (WORD place : {0, 1}) {
        ZarnPresetLocator where{0, 0, place};
        TextBuffer out;
        EXPECT_EQ(Call(41, ZMM_GET_PRESET_NAME, &where, &out.record), ZMR_OK);
        EXPECT_STREQ(out.text, "Scripted Name");
        EXPECT_EQ(out.record.value, ZPS_NAMED);
    }
    int a = 0, b = 0;
    EXPECT_EQ(Call(41, ZMM_GET_MEMORY_SIZES, &a, &b), ZMR_OK);
    EXPECT_EQ(a, 1000);
    EXPECT_EQ(b, 250);
    DWORD bank = 0x00070005;
    Call(41, ZMM_FIND_BANK_USER, &bank, 0);
    EXPECT_EQ(bank, 0x0007FFFFu);
    // Unscripted: the synthesizer answers (handle 41 was never opened on it).
    EXPECT_EQ(Call(41, ZMM_GET_MEMORY_SIZES, &a, &b), ZMR_BAD_HANDLE);
    // Two opens, two names, two memory queries and one find make seven.
    EXPECT_EQ(seams->Calls().size(), 7u);
    // Index 1 is the second open, the scripted refusal.
    EXPECT_EQ(seams->Calls()[1].result, 202u);
}

} // namespace
