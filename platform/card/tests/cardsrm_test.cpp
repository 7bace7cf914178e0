/*
 * Tests the sound-routing calls that set MIDI channel sends and master amounts, and wave channel
 * parameters, on the hardware handle. Each test checks the kept values through ReadCard, indexed
 * by bank, then channel, then send or amount slot. A refused call must leave the whole card state
 * unchanged. A missing card refuses every call, while a disabled card still accepts them. Calls
 * are logged with signed arguments, including calls that are refused.
 */
#include "platform/card/cardsrm.h"

#include "platform/card/card_calllog.h"
#include "platform/card/tests/card_test_setup.h"

namespace {

// Only the hardware handle is accepted here; the mixer handle and 0 are refused.
constexpr DWORD kHw = CARD_HARDWARE_HANDLE;

TEST(Cardsrm, MidiSendsAndAmountsLandOnTheirBankAndChannel)
{
    ASSERT_EQ(srmAssignMIDIChannelSendToFXEngInput(kHw, CARD_BANK_DEFAULT, 0, 2, 15), CARD_OK);
    ASSERT_EQ(srmAssignMIDIChannelSendToFXEngInput(kHw, CARD_BANK_SYNTH_0, 9, 0, 6), CARD_OK);
    ASSERT_EQ(srmAssignMIDIChannelSendToFXEngInput(kHw, CARD_BANK_SYNTH_0, 9, 1, 7), CARD_OK);
    ASSERT_EQ(srmSetMIDIChannelMasterAmount(kHw, CARD_BANK_SYNTH_0, 9, 33, -20000), CARD_OK);
    ASSERT_EQ(srmSetMIDIChannelMasterAmount(kHw, CARD_BANK_SYNTH_1, 15, 34, -20000), CARD_OK);
    ASSERT_EQ(srmAssignMIDIChannelSendToFXEngInput(kHw, CARD_BANK_WAVE, 5, 1, 1), CARD_OK);

    CardState card = ReadCard();
    // Each bank constant lands on its own row: DEFAULT on midi[3], SYNTH_0 on midi[0], SYNTH_1 on
    // midi[1] and WAVE on midi[2]. Send number n sets sendInput[n].
    EXPECT_EQ(card.midi[3][0].sendInput[2], 15u);
    EXPECT_EQ(card.midi[0][9].sendInput[0], 6u);
    EXPECT_EQ(card.midi[0][9].sendInput[1], 7u);
    // Amount parameter 33 sets masterAmount[0] and 34 sets masterAmount[1]. -20000 is the lowest
    // amount accepted.
    EXPECT_EQ(card.midi[0][9].masterAmount[0], -20000);
    EXPECT_EQ(card.midi[0][9].masterAmount[1], 0);
    EXPECT_EQ(card.midi[1][15].masterAmount[1], -20000);
    EXPECT_EQ(card.midi[2][5].sendInput[1], 1u);
    // Neighbours untouched.
    EXPECT_EQ(card.midi[0][8], CardMidiChannel{});
    EXPECT_EQ(card.midi[1][9], CardMidiChannel{});
}

TEST(Cardsrm, WaveParametersSetAmountsAndInputs)
{
    // Each pair is a parameter and a value. Parameters 46 to 49 set send inputs 0 to 3, and 33 to
    // 36 set send amounts 0 to 3, as the expected channel below shows.
    const DWORD startup[][2] = {{46, 0}, {47, 1}, {48, 14}, {49, 15}, {35, 255}, {36, 255}, {33, 0}, {34, 0}};
    for (const auto& p : startup)
        EXPECT_EQ(srmSetWaveChannelSoundEngineParameter(kHw, 0, p[0], p[1]), CARD_OK);
    CardWaveChannel expected;
    expected.sendInput = {0, 1, 14, 15};
    expected.sendAmount = {0, 0, 255, 255};
    CardState card = ReadCard();
    EXPECT_EQ(card.wave[0], expected);
    // Wave channel 1 stays default, so channel 0's parameters do not reach it.
    EXPECT_EQ(card.wave[1], CardWaveChannel{});
}

TEST(Cardsrm, OutOfRangeArgumentsChangeNothing)
{
    // Each case is a call that must fail. Afterwards the card must still equal a default
    // CardState, so this test relies on starting from an untouched card.
    struct Case {
        const char* what;
        DWORD (*call)();
        DWORD code;
    } cases[] = {
        {"bank 2", [] { return srmAssignMIDIChannelSendToFXEngInput(kHw, 2, 0, 0, 0); },
         CARD_ERR_BAD_ARGUMENT},
        {"channel 16", [] { return srmAssignMIDIChannelSendToFXEngInput(kHw, 0, 16, 0, 0); },
         CARD_ERR_BAD_ARGUMENT},
        {"send 4", [] { return srmAssignMIDIChannelSendToFXEngInput(kHw, 0, 0, 4, 0); },
         CARD_ERR_BAD_ARGUMENT},
        {"input 16", [] { return srmAssignMIDIChannelSendToFXEngInput(kHw, 0, 0, 0, 16); },
         CARD_ERR_BAD_ARGUMENT},
        {"amount 35", [] { return srmSetMIDIChannelMasterAmount(kHw, 0, 0, 35, 0); }, CARD_ERR_BAD_ARGUMENT},
        {"amount +1", [] { return srmSetMIDIChannelMasterAmount(kHw, 0, 0, 33, 1); }, CARD_ERR_BAD_ARGUMENT},
        {"amount -20001", [] { return srmSetMIDIChannelMasterAmount(kHw, 0, 0, 33, -20001); },
         CARD_ERR_BAD_ARGUMENT},
        {"wave channel 2", [] { return srmSetWaveChannelSoundEngineParameter(kHw, 2, 46, 0); },
         CARD_ERR_BAD_ARGUMENT},
        {"wave parameter 37", [] { return srmSetWaveChannelSoundEngineParameter(kHw, 0, 37, 0); },
         CARD_ERR_BAD_ARGUMENT},
        {"wave amount 256", [] { return srmSetWaveChannelSoundEngineParameter(kHw, 0, 33, 256); },
         CARD_ERR_BAD_ARGUMENT},
        {"wave input 16", [] { return srmSetWaveChannelSoundEngineParameter(kHw, 0, 49, 16); },
         CARD_ERR_BAD_ARGUMENT},
        {"mixer handle", [] { return srmAssignMIDIChannelSendToFXEngInput(CARD_MIXER_HANDLE, 0, 0, 0, 0); },
         CARD_ERR_BAD_HANDLE},
        {"handle 0", [] { return srmSetMIDIChannelMasterAmount(0, 0, 0, 33, 0); }, CARD_ERR_BAD_HANDLE},
        {"bad handle and range", [] { return srmSetWaveChannelSoundEngineParameter(0, 9, 0, 0); },
         CARD_ERR_BAD_HANDLE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), c.code) << c.what;
        EXPECT_EQ(ReadCard(), CardState{}) << c.what;
    }
}

TEST(Cardsrm, AbsentCardRefusesEverySend)
{
    SetCardShape({false, true, true, true});
    const CardState before = ReadCard();
    EXPECT_EQ(srmAssignMIDIChannelSendToFXEngInput(kHw, 0, 0, 0, 2), CARD_ERR_NO_CARD);
    EXPECT_EQ(srmSetMIDIChannelMasterAmount(kHw, 0, 0, 33, -20000), CARD_ERR_NO_CARD);
    EXPECT_EQ(srmSetWaveChannelSoundEngineParameter(kHw, 0, 46, 0), CARD_ERR_NO_CARD);
    // Nothing refused because of the absent card may change the stored state.
    EXPECT_EQ(ReadCard(), before);
}

TEST(Cardsrm, DisabledCardStillTakesSends)
{
    SetCardShape({true, false, false, false});
    // Enablement does not gate sends: a disabled card still stores bank 1, channel 3, send 3.
    EXPECT_EQ(srmAssignMIDIChannelSendToFXEngInput(kHw, 1, 3, 3, 14), CARD_OK);
    EXPECT_EQ(ReadCard().midi[1][3].sendInput[3], 14u);
}

TEST(Cardsrm, CallsAreLoggedWithSignedAmounts)
{
    CardCallRecording recording;
    CardCallLogClear();
    srmSetMIDIChannelMasterAmount(kHw, CARD_BANK_WAVE, 2, 34, -20000);
    // Parameter 99 is out of range, yet the call is still logged, with its error as the result.
    srmSetWaveChannelSoundEngineParameter(kHw, 1, 99, 0);
    std::vector<CardCall> expected = {
        {"srmSetMIDIChannelMasterAmount", {kHw, CARD_BANK_WAVE, 2, 34, -20000}, CARD_OK},
        {"srmSetWaveChannelSoundEngineParameter", {kHw, 1, 99, 0}, CARD_ERR_BAD_ARGUMENT},
    };
    EXPECT_EQ(CardCallLog(), expected);
}

} // namespace
