// MIDI channel routing on the linked engine and the simulated card: the
// banks, send inputs and master amounts each route sets, its events, the
// routing that follows user strip removal, and the wave channel settings.

#include "engine/tests/mixer_fixture.h"

#include "engine/mixcore.h"

#include "platform/card/card_calllog.h"

#include <functional>

namespace {

using MidiWaveTest = LinkedMixerTest;

// Device and channel are packed as two words in the lParam.
Event MidiEvent(DWORD code, WORD device, WORD channel)
{
    return {code, VarimixParamWords(device, channel)};
}

// A channel routed by the start-up routing: sends 0-3 to inputs 2, 3, 15, 14.
const CardMidiChannel kSubmix{{2, 3, 15, 14}, {0, 0}};

// Creates user strips 0, 1 and 2 with no inputs, checking they come back in that order, then
// drains their events so cases see only their own.
class MidiRouting : public MidiWaveTest {
  protected:
    void SetUp() override
    {
        MidiWaveTest::SetUp();
        // Stops if the base fixture already failed fatally, so strips are not created on an engine
        // that was never linked.
        if (HasFatalFailure()) return;
        for (WORD n = 0; n < 3; ++n)
            ASSERT_EQ(n, ZarnCreateUserInputStrip(kNone, kNone)); // sources 0-1, 2-3, 4-5
        TakeEvents();
    }
};

// The table's card sends show user strip s landing on card inputs 2s+4 and 2s+5 (strip 0 gives
// 4,5; strip 1 gives 6,7; strip 2 gives 8,9). Synth banks get amounts of -20000 when routed to a
// strip; the wave bank's stay 0 and its last two sends stay unset.
TEST_F(MidiRouting, RoutesAreTheCardsBanksSendsAndAmounts)
{
    struct Case {
        const char* call;
        std::function<void()> run;
        DWORD bank;
        WORD device, channel;
        CardMidiChannel card;
        WORD entry;
        std::vector<Event> events;
    };
    // Cases chain on one channel: leaving the submix posts a submix routing event, moving between
    // strips posts a user source event, and repeats post none.
    const Case cases[] = {
        {"device 0 channel 9 to user strip 1 (sources 2, 3)",
         [] { ZarnRouteMidiChannelToUserSource(0, 9, 1); },
         CARD_BANK_SYNTH_0,
         0,
         9,
         {{6, 7, 15, 14}, {-20000, -20000}},
         1,
         {MidiEvent(VarimixMidiSubmixRouting, 0, 9)}},
        {"then to user strip 2 (sources 4, 5)",
         [] { ZarnRouteMidiChannelToUserSource(0, 9, 2); },
         CARD_BANK_SYNTH_0,
         0,
         9,
         {{8, 9, 15, 14}, {-20000, -20000}},
         2,
         {MidiEvent(VarimixMidiUserSourceRouting, 0, 9)}},
        {"to user strip 2 again",
         [] { ZarnRouteMidiChannelToUserSource(0, 9, 2); },
         CARD_BANK_SYNTH_0,
         0,
         9,
         {{8, 9, 15, 14}, {-20000, -20000}},
         2,
         {}},
        {"back to the submix",
         [] { ZarnRouteMidiChannelToMidiSubmix(0, 9); },
         CARD_BANK_SYNTH_0,
         0,
         9,
         kSubmix,
         kNone,
         {MidiEvent(VarimixMidiSubmixRouting, 0, 9)}},
        {"to the submix again",
         [] { ZarnRouteMidiChannelToMidiSubmix(0, 9); },
         CARD_BANK_SYNTH_0,
         0,
         9,
         kSubmix,
         kNone,
         {}},
        {"device 1 channel 15 to user strip 0",
         [] { ZarnRouteMidiChannelToUserSource(1, 15, 0); },
         CARD_BANK_SYNTH_1,
         1,
         15,
         {{4, 5, 15, 14}, {-20000, -20000}},
         0,
         {MidiEvent(VarimixMidiSubmixRouting, 1, 15)}},
        {"device 2 channel 3 to user strip 1: amounts stay open",
         [] { ZarnRouteMidiChannelToUserSource(2, 3, 1); },
         CARD_BANK_WAVE,
         2,
         3,
         {{6, 7, CARD_FX_INPUT_NONE, CARD_FX_INPUT_NONE}, {0, 0}},
         1,
         {MidiEvent(VarimixMidiSubmixRouting, 2, 3)}},
        {"device 2 back: the wave sources",
         [] { ZarnRouteMidiChannelToMidiSubmix(2, 3); },
         CARD_BANK_WAVE,
         2,
         3,
         {{0, 1, CARD_FX_INPUT_NONE, CARD_FX_INPUT_NONE}, {0, 0}},
         kNone,
         {MidiEvent(VarimixMidiSubmixRouting, 2, 3)}},
    };
    // The DSP graph is snapshotted before the cases so the end can show MIDI routing never patches
    // it.
    const std::vector<Patch> graph = Patches();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        CardCallLogClear();
        c.run();
        // Each case reads the card's bank and channel straight after the call.
        EXPECT_EQ(c.card, CardMidi(c.bank, c.channel));
        EXPECT_EQ(c.entry, ZarnGetMidiChannelUserSource(c.device, c.channel));
        EXPECT_EQ(c.entry == kNone ? 1 : 0, ZarnIsMidiChannelRoutedToMidiSubmix(c.device, c.channel));
        EXPECT_EQ(c.events, TakeEvents());
        // Any change costs five card calls; a call that changes nothing makes none.
        EXPECT_EQ(c.events.empty() ? 0u : 5u, CardCallLog().size()); // hardware, two sends, two amounts
    }
    EXPECT_EQ(graph, Patches()); // routing is the card's; the DSP graph stays
}

TEST_F(MidiRouting, ChannelsFollowTheirUserStripAndFallBackWhenItGoes)
{
    ZarnRouteMidiChannelToUserSource(0, 1, 0);
    ZarnRouteMidiChannelToUserSource(1, 2, 1);
    ZarnRouteMidiChannelToUserSource(2, 3, 2);
    TakeEvents();

    // Removing strip 1 sends its channel back to the submix; strip 0's channel is untouched.
    ASSERT_EQ(1, ZarnRemoveUserInputStrip(1));
    EXPECT_EQ(0, ZarnGetMidiChannelUserSource(0, 1));
    EXPECT_EQ(kNone, ZarnGetMidiChannelUserSource(1, 2));
    EXPECT_EQ(kSubmix, CardMidi(CARD_BANK_SYNTH_1, 2));
    // The strip that was 2 is 1 now; its channel keeps its sources 4, 5.
    EXPECT_EQ(1, ZarnGetMidiChannelUserSource(2, 3));
    EXPECT_EQ((CardMidiChannel{{8, 9, CARD_FX_INPUT_NONE, CARD_FX_INPUT_NONE}, {0, 0}}),
              CardMidi(CARD_BANK_WAVE, 3));
    // The channel's fallback event is posted before the strip removal event.
    EXPECT_EQ((std::vector<Event>{MidiEvent(VarimixMidiSubmixRouting, 1, 2),
                                  {VarimixStripRemoved, VarimixParamWords(StripUser, 1)}}),
              TakeEvents());
}

TEST_F(MidiRouting, OutOfRangeDevicesChannelsAndStripsAreRefused)
{
    CardCallLogClear();
    // Device 3, channel 16 and strip 5 fall outside the tables; none reaches the card or posts an
    // event.
    ZarnRouteMidiChannelToUserSource(3, 0, 0);
    ZarnRouteMidiChannelToUserSource(0, 16, 0);
    ZarnRouteMidiChannelToUserSource(0, 0, 5);
    ZarnRouteMidiChannelToMidiSubmix(3, 0);
    ZarnRouteMidiChannelToMidiSubmix(0, 16);
    EXPECT_TRUE(CardCallLog().empty());
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(kNone, ZarnGetMidiChannelUserSource(0, 0));
    EXPECT_EQ(kNone, ZarnGetMidiChannelUserSource(3, 0));
    EXPECT_EQ(0, ZarnIsMidiChannelRoutedToMidiSubmix(0, 16));
    // Afterwards every in-range device and channel still reads as routed to the submix.
    for (WORD device = 0; device < kMidiDevices; ++device)
        for (WORD channel = 0; channel < kMidiChannels; ++channel)
            EXPECT_EQ(1, ZarnIsMidiChannelRoutedToMidiSubmix(device, channel));
}

TEST_F(MidiWaveTest, WaveChannelSettingsAreStoredAndAnnouncedOnChangeOnly)
{
    struct Case {
        const char* call;
        std::function<void()> run;
        std::vector<Event> events;
    };
    // Attribute 0 is the cutoff, 1 the bandwidth and 2 the fidelity, as the cases' events show.
    auto wave = [](WORD channel, WORD attribute) {
        return Event{VarimixWaveChannel, VarimixParamWords(channel, attribute)};
    };
    const Case cases[] = {
        {"cutoff 1 = 500", [] { ZarnSetInternalWaveSourceFilterCutoff(1, 500); }, {wave(1, 0)}},
        {"cutoff 1 = 500 again", [] { ZarnSetInternalWaveSourceFilterCutoff(1, 500); }, {}},
        {"bandwidth 0 = 7", [] { ZarnSetInternalWaveSourceFilterBandwidth(0, 7); }, {wave(0, 1)}},
        {"fidelity 1 on", [] { ZarnSetWaveChannelFidelity(1, 1); }, {wave(1, 2)}},
        {"fidelity 1 on again", [] { ZarnSetWaveChannelFidelity(1, 1); }, {}},
        {"channel 2 refused",
         [] {
             ZarnSetWaveChannelFidelity(2, 1);
             ZarnSetInternalWaveSourceFilterCutoff(2, 1);
             ZarnSetInternalWaveSourceFilterBandwidth(2, 1);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        c.run();
        EXPECT_EQ(c.events, TakeEvents());
    }
    // Only channels 0 and 1 store settings; channel 2 reads 0 after its calls were refused.
    EXPECT_EQ(500, ZarnGetInternalWaveSourceFilterCutoff(1));
    EXPECT_EQ(0, ZarnGetInternalWaveSourceFilterCutoff(0));
    EXPECT_EQ(7, ZarnGetInternalWaveSourceFilterBandwidth(0));
    EXPECT_EQ(1, ZarnGetWaveChannelFidelity(1));
    EXPECT_EQ(0, ZarnGetWaveChannelFidelity(2));
    EXPECT_TRUE(CardCallLog().empty()); // nothing goes to the card
}

} // namespace

namespace {

TEST_F(MidiRouting, ChannelsAndTheRecordSourceFollowAUserStripThatMoves)
{
    ZarnRouteMidiChannelToUserSource(0, 4, 1); // user strip 1 on sources 2, 3
    ZarnSetRecordSelectMode(10, 0, 0);
    ZarnSetRecordSelectMode(7, 1, 0); // recording sources 2, 3
    // Moving user strip 1 to inputs 9 and 6 keeps the channel on strip 1 and rewrites its card
    // sends to 13 and 10. The dither stays fed from ports 6 and 7.
    ASSERT_EQ(1, ZarnAssignPhysicalInputToStrip(StripUser, 1, 9, 6));
    EXPECT_EQ((CardMidiChannel{{13, 10, 15, 14}, {-20000, -20000}}), CardMidi(CARD_BANK_SYNTH_0, 4));
    EXPECT_EQ(1, ZarnGetMidiChannelUserSource(0, 4));
    EXPECT_TRUE(Connected(AppletPorts, 6, AppletRecordDither, 0));
    EXPECT_TRUE(Connected(AppletPorts, 7, AppletRecordDither, 1));
}

} // namespace
