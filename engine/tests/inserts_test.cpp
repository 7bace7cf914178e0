// Insert chains on the linked engine: the patch list the splices leave on
// each strip kind, the usage answers that follow every add and remove,
// stereo inserts (and a refused half of one), bypass, the peak meter tap and
// refusals that change nothing.

#include "engine/tests/mixer_fixture.h"

#include "engine/mixcore.h"

#include "platform/os/places.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

// One insert of a strip channel's chain: which effect, and which of the effect's two input and
// output sides the channel's signal enters and leaves by (0 or 1, as the refusals for side 2
// show).
struct Insert {
    WORD effect, input, output;
};

// The patch list addresses an effect by its applet instance, looked up in kEffectTable by effect
// index, not by the effect index itself.
WORD InstanceOf(WORD effect)
{
    return kEffectTable[effect].appletInstance;
}

// The patches of one strip channel's path: source -> each insert -> mixer input.
std::vector<Patch> PathPatches(WORD source, WORD mixerInput, const std::vector<Insert>& chain)
{
    // Each insert adds one hop, so a chain of n inserts gives n + 1 patches. For source 17, mixer
    // input 6 and chain {c, d}: {Ports, 17, c, c.input}, {c, c.output, d, d.input}, {d, d.output,
    // Mixer, 6}.
    std::vector<Patch> patches;
    // The walk starts at the port applet's output for the strip's source; after each insert,
    // `from` and `output` point at that insert's applet and chosen output side.
    WORD from = AppletPorts, output = source;
    for (const Insert& insert : chain) {
        patches.push_back({from, output, InstanceOf(insert.effect), insert.input});
        from = InstanceOf(insert.effect);
        output = insert.output;
    }
    // The last hop always ends at the strip channel's mixer input, whatever the chain length.
    patches.push_back({from, output, AppletMixer, mixerInput});
    // Gained() comes out of std::set_difference over sorted ranges, so it is sorted; sorting here
    // lets the two vectors compare equal element by element.
    std::sort(patches.begin(), patches.end());
    return patches;
}

// Builds the event an insert change is expected to post: the code plus type, index, channel and
// position, each cut to a BYTE and packed by VarimixParamBytes.
Event InsertEvent(DWORD code, WORD type, WORD index, WORD channel, WORD position)
{
    return {code, VarimixParamBytes(static_cast<BYTE>(type), static_cast<BYTE>(index),
                                    static_cast<BYTE>(channel), static_cast<BYTE>(position))};
}

class InsertsTest : public LinkedMixerTest {
  protected:
    // One strip of each variable kind: mono on input 1 (port 17, slot 0 ->
    // mixer in 6), digital on inputs 0, 1 (ports 18, 19 -> mixer in 10, 11),
    // user on sources 0, 1 (ports 4, 5 -> mixer in 14, 15).
    void SetUp() override
    {
        // If the base fixture failed fatally, creating strips would run on a broken engine, so
        // setup stops there.
        LinkedMixerTest::SetUp();
        if (HasFatalFailure()) return;
        // Each create call returns the new strip's index, so 0 shows this is the first strip of
        // its kind.
        ASSERT_EQ(0, ZarnCreateMonoAnalogInputStrip(1));
        ASSERT_EQ(0, ZarnCreateStereoDigitalInputStrip(0, 1));
        ASSERT_EQ(0, ZarnCreateUserInputStrip(kNone, kNone));
        // Baseline patch list, taken after the strips exist, that Gained() and Lost() compare
        // against.
        strips_ = Patches();
        // Drains the strip-creation events so each test sees only the events its own calls post.
        TakeEvents();
    }

    // Which patches the strips' paths lost and gained against `strips_`.
    std::vector<Patch> Gained() const
    {
        std::vector<Patch> out, now = Patches();
        // Patches present now but not in the baseline. Both ranges must be sorted for
        // std::set_difference.
        std::set_difference(now.begin(), now.end(), strips_.begin(), strips_.end(), std::back_inserter(out));
        return out;
    }
    std::vector<Patch> Lost() const
    {
        std::vector<Patch> out, now = Patches();
        // Patches of the baseline that are gone now, such as a direct port-to-mixer patch an
        // insert replaced.
        std::set_difference(strips_.begin(), strips_.end(), now.begin(), now.end(), std::back_inserter(out));
        return out;
    }

    // Sorted patch list right after SetUp; every strip channel in it has its direct port-to-mixer
    // patch.
    std::vector<Patch> strips_;
};

// One strip channel to test, with the source port and mixer input that its direct patch joins.
struct ChannelCase {
    const char* name;
    WORD type, index, channel;
    WORD source, mixerInput;
};

TEST_F(InsertsTest, InsertsInFrontBetweenAndBehindSpliceTheExactPathOnEveryKind)
{
    // Wave and MIDI strips are not created in SetUp; their cases use index 0 of strips the engine
    // already has.
    const ChannelCase cases[] = {
        {"mono analog", StripMonoAnalog, 0, 0, 17, 6}, {"digital right", StripStereoDigital, 0, 1, 19, 11},
        {"wave left", StripWave, 0, 0, 0, 4},          {"MIDI right", StripMidi, 0, 1, 3, 1},
        {"user left", StripUser, 0, 0, 4, 14},
    };
    // The four inserts use different input and output sides, so a swapped side would show as a
    // wrong patch.
    const Insert a{EffectReverb, 0, 1}, b{EffectChorus, 1, 1}, c{EffectFlanger, 1, 0}, d{EffectAutoWah, 0, 0};
    for (const ChannelCase& k : cases) {
        SCOPED_TRACE(k.name);
        // Adds one insert to the current case's channel; returns 1 on success.
        auto add = [&](WORD position, Insert insert) {
            return ZarnAddInsertEffect(k.type, k.index, k.channel, position, insert.effect, insert.input,
                                       insert.output);
        };
        // Checks that the chain is spliced as a whole: exactly its path patches gained, only the
        // direct patch lost, and each position's effect, sides and usage answers.
        auto expectChain = [&](const std::vector<Insert>& chain) {
            EXPECT_EQ(PathPatches(k.source, k.mixerInput, chain), Gained());
            // Only this channel's direct patch may go; every other strip's path must be left as it
            // was.
            EXPECT_EQ((std::vector<Patch>{{AppletPorts, k.source, AppletMixer, k.mixerInput}}), Lost());
            // ASSERT leaves the lambda if the count is wrong, so the loop below never indexes past
            // `chain`.
            ASSERT_EQ(chain.size(), ZarnGetStripInsertCount(k.type, k.index, k.channel));
            for (WORD p = 0; p < chain.size(); ++p) {
                EXPECT_EQ(chain[p].effect, ZarnGetStripInsertedEffectAt(k.type, k.index, k.channel, p));
                EXPECT_EQ(chain[p].input, ZarnGetStripInsertedEffectInput(k.type, k.index, k.channel, p));
                EXPECT_EQ(chain[p].output, ZarnGetStripInsertedEffectOutput(k.type, k.index, k.channel, p));
                const Insert& i = chain[p];
                // Both sides the insert uses must report in use and name this strip's type, index
                // and channel as the user.
                EXPECT_EQ(1, ZarnEffectInputInUse(i.effect, i.input));
                EXPECT_EQ(1, ZarnEffectOuputInUse(i.effect, i.output));
                EXPECT_EQ(k.type, ZarnGetEffectInputUsageType(i.effect, i.input));
                EXPECT_EQ(k.index, ZarnGetEffectOutputUsageTypeIndex(i.effect, i.output));
                EXPECT_EQ(k.channel, ZarnGetEffectInputUsageTypeChnlIndex(i.effect, i.input));
            }
        };

        // Chain trace: a at 0 gives [a]; b at 9 gives [a, b]; c at 0 gives [c, a, b]; d at 1 gives
        // [c, d, a, b].
        ASSERT_EQ(1, add(0, a)); // the only one
        ASSERT_EQ(1, add(9, b)); // behind (position clamped to 1)
        ASSERT_EQ(1, add(0, c)); // in front
        ASSERT_EQ(1, add(1, d)); // between
        expectChain({c, d, a, b});
        // The second event carries position 1, not 9: events report the position after clamping.
        EXPECT_EQ((std::vector<Event>{InsertEvent(VarimixInsertAdded, k.type, k.index, k.channel, 0),
                                      InsertEvent(VarimixInsertAdded, k.type, k.index, k.channel, 1),
                                      InsertEvent(VarimixInsertAdded, k.type, k.index, k.channel, 0),
                                      InsertEvent(VarimixInsertAdded, k.type, k.index, k.channel, 1)}),
                  TakeEvents());

        // Position 2 of [c, d, a, b] is a, leaving [c, d, b].
        ASSERT_EQ(1, ZarnRemoveInsertEffect(k.type, k.index, k.channel, 2)); // a, between
        expectChain({c, d, b});
        // Removing an insert frees both of its effect sides for other strips.
        EXPECT_EQ(0, ZarnEffectInputInUse(a.effect, a.input));
        EXPECT_EQ(0, ZarnEffectOuputInUse(a.effect, a.output));
        ASSERT_EQ(1, ZarnRemoveInsertEffect(k.type, k.index, k.channel, 0)); // c, in front
        expectChain({d, b});
        ASSERT_EQ(1, ZarnRemoveInsertEffect(k.type, k.index, k.channel, 1)); // b, behind
        expectChain({d});
        // Removing the last insert must restore the direct port-to-mixer patch, bringing the list
        // back to the baseline.
        ASSERT_EQ(1, ZarnRemoveInsertEffect(k.type, k.index, k.channel, 0));
        EXPECT_EQ(strips_, Patches());
        // With d's sides freed, d can again be offered for a stereo insert.
        EXPECT_EQ(1, ZarnIsEffectAvailableForStereoInsertion(d.effect));
        // One event per removal; their contents are not checked here.
        EXPECT_EQ(4u, TakeEvents().size());
    }
}

TEST_F(InsertsTest, AStereoInsertTakesBothSidesAndPostsOneEvent)
{
    // The digital strip's left channel gets effect side 0 and its right channel side 1, as the
    // usage answers below show.
    ASSERT_EQ(1, ZarnInsertStereoEffect(StripStereoDigital, 0, 0, EffectReverb));
    EXPECT_EQ(StripStereoDigital, ZarnGetEffectInputUsageType(EffectReverb, 1));
    EXPECT_EQ(1, ZarnGetEffectInputUsageTypeChnlIndex(EffectReverb, 1));
    EXPECT_EQ(0, ZarnGetEffectOutputUsageTypeChnlIndex(EffectReverb, 0));
    // Both sides are now taken, so neither a stereo nor a mono insert of the reverb is offered.
    EXPECT_EQ(0, ZarnIsEffectAvailableForStereoInsertion(EffectReverb));
    WORD which = 9;
    // `which` is preset to 9 so the check can see the call write 0.
    EXPECT_EQ(0, ZarnIsEffectAvailableForMonoInsertion(EffectReverb, &which));
    EXPECT_EQ(0, which);
    // Digital inputs 0 and 1 (ports 18, 19) each pass through one reverb side before reaching
    // mixer inputs 10 and 11.
    const std::vector<Patch> reverbIn = {{AppletPorts, 18, AppletReverb, 0},
                                         {AppletPorts, 19, AppletReverb, 1},
                                         {AppletReverb, 0, AppletMixer, 10},
                                         {AppletReverb, 1, AppletMixer, 11}};
    EXPECT_EQ(reverbIn, Gained());
    // A stereo insert posts a single event for channel 0, not one per side.
    EXPECT_EQ((std::vector<Event>{InsertEvent(VarimixInsertAdded, StripStereoDigital, 0, 0, 0)}),
              TakeEvents());

    ASSERT_EQ(1, ZarnRemoveStereoEffect(StripStereoDigital, 0, 0));
    EXPECT_EQ(strips_, Patches());
    EXPECT_EQ(1, ZarnIsEffectAvailableForStereoInsertion(EffectReverb));
    EXPECT_EQ((std::vector<Event>{InsertEvent(VarimixInsertRemoved, StripStereoDigital, 0, 0, 0)}),
              TakeEvents());
}

TEST_F(InsertsTest, ARefusedHalfOfAStereoInsertLeavesEverythingAsItWas)
{
    // The mono strip holds the chorus's right side.
    ASSERT_EQ(1, ZarnAddInsertEffect(StripMonoAnalog, 0, 0, 0, EffectChorus, 1, 1));
    // The user strip's left and right channels each hold a different effect at position 0; this is
    // the setup the stereo remove below refuses.
    ASSERT_EQ(1, ZarnAddInsertEffect(StripUser, 0, 0, 0, EffectReverb, 0, 0));
    ASSERT_EQ(1, ZarnAddInsertEffect(StripUser, 0, 1, 0, EffectFlanger, 1, 1));
    TakeEvents();
    const std::vector<Patch> before = Patches();

    // The chorus's right half is held by the mono strip, so the whole stereo insert is refused;
    // its free left half must not be placed either.
    EXPECT_EQ(0, ZarnInsertStereoEffect(StripUser, 0, 1, EffectChorus));
    EXPECT_EQ(before, Patches());
    EXPECT_EQ(1, ZarnGetStripInsertCount(StripUser, 0, 0));
    EXPECT_EQ(1, ZarnGetStripInsertCount(StripUser, 0, 1));
    // The chorus's left side stayed free, confirming nothing was half-inserted.
    EXPECT_EQ(0, ZarnEffectInputInUse(EffectChorus, 0));
    EXPECT_EQ(0, ZarnEffectOuputInUse(EffectChorus, 0));
    EXPECT_TRUE(TakeEvents().empty());
    WORD which = 0;
    // One chorus side is still free, so a mono insertion is offered; the call sets `which` to 1.
    EXPECT_EQ(1, ZarnIsEffectAvailableForMonoInsertion(EffectChorus, &which));
    EXPECT_EQ(1, which);

    // Different effects at one position are no stereo insert: nothing is removed.
    EXPECT_EQ(0, ZarnRemoveStereoEffect(StripUser, 0, 0));
    // The refused remove must leave both channels' inserts and patches in place.
    EXPECT_EQ(before, Patches());
    EXPECT_EQ(EffectFlanger, ZarnGetStripInsertedEffectAt(StripUser, 0, 1, 0));
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(InsertsTest, ARefusedStereoInsertTouchesNeitherTheDspNorTheBackup)
{
    // The backup is written by every insert change; here it holds a marker.
    const std::filesystem::path backup = places::Home() / "backup.mxs";
    // Points the engine's backup at a file in the test's home so it can be checked for writes.
    Engine().backupPath = backup.string();
    const std::string marker = "no snapshot was written";
    // Runs one refused stereo insert and checks that it left no DSP call, patch, backup write or
    // event behind.
    auto expectRefusedUntouched = [&](WORD type, WORD index, WORD effect) {
        TakeEvents();
        {
            // The stream is closed at the end of this scope, so the marker is on disk before the
            // engine is called.
            std::ofstream(backup, std::ios::trunc) << marker;
        }
        // Clears earlier DSP calls so only those made by the refused call are counted.
        dsp_->ClearCalls();
        const std::vector<Patch> before = Patches();
        EXPECT_EQ(0, ZarnInsertStereoEffect(type, index, 0, effect));
        EXPECT_TRUE(dsp_->Calls().empty()) << dsp_->Calls().size() << " DSP calls";
        EXPECT_EQ(before, Patches());
        std::ifstream in(backup);
        // Reads the whole file back; if it still equals the marker, no snapshot was written.
        EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == marker)
            << "the backup was written";
        EXPECT_TRUE(TakeEvents().empty());
        // A refusal must not leave notifications held back.
        EXPECT_FALSE(Engine().notificationsHeldBack);
    };

    // The mono strip takes the stereo echo's right side (input 1, output 1), which the second
    // refusal below depends on.
    ASSERT_EQ(1, ZarnAddInsertEffect(StripMonoAnalog, 0, 0, 0, EffectStereoEcho, 1, 1));
    const struct {
        const char* call;
        WORD type, index, effect;
    } refusals[] = {
        {"on the mono strip", StripMonoAnalog, 0, EffectPitchShifter},
        {"of an effect whose right side a strip holds", StripStereoDigital, 0, EffectStereoEcho},
        {"on a strip that does not exist", StripStereoDigital, 1, EffectChorus},
        {"of effect 16", StripStereoDigital, 0, 16},
        {"on the stereo mix", StripStereoMix, 0, EffectChorus},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.call);
        expectRefusedUntouched(r.type, r.index, r.effect);
    }

    // A full right chain (both sides of effects 0-14) leaves no room for the
    // right half of effect 15.
    ASSERT_EQ(1, ZarnRemoveInsertEffect(StripMonoAnalog, 0, 0, 0));
    for (WORD position = 0; position < kMaxInserts; ++position) {
        // Position p gets effect p / 2 on side p % 2: 0 gives (0, 0), 1 gives (0, 1), 29 gives
        // (14, 1).
        const WORD effect = position / 2, side = position % 2;
        ASSERT_EQ(1, ZarnAddInsertEffect(StripUser, 0, 1, position, effect, side, side)) << position;
    }
    SCOPED_TRACE("on a strip with a full right chain");
    // Effect 15 would need a right-side slot the full chain cannot give.
    expectRefusedUntouched(StripUser, 0, 15);
}

TEST_F(InsertsTest, TheEffectsOfALaterStripFollowItToItsNewIndex)
{
    // A second user strip, index 1, whose stereo flanger must later follow it to index 0.
    ASSERT_EQ(1, ZarnCreateUserInputStrip(kNone, kNone));
    ASSERT_EQ(1, ZarnInsertStereoEffect(StripUser, 1, 0, EffectFlanger));
    ASSERT_EQ(1, ZarnAddInsertEffect(StripUser, 0, 0, 0, EffectReverb, 0, 0));
    // Input 2 makes a second mono strip at index 1.
    ASSERT_EQ(1, ZarnCreateMonoAnalogInputStrip(2));
    ASSERT_EQ(1, ZarnAddInsertEffect(StripMonoAnalog, 1, 0, 0, EffectChorus, 1, 0));
    // Removing index 0 of each kind moves the later strip of that kind down to index 0.
    ASSERT_EQ(1, ZarnRemoveUserInputStrip(0));
    ASSERT_EQ(1, ZarnRemoveMonoAnalogInputStrip(0));
    for (WORD port = 0; port < 2; ++port) {
        SCOPED_TRACE(port);
        // Both flanger sides now name user strip 0, and each output side still maps to its own
        // channel (side p to channel p).
        EXPECT_EQ(StripUser, ZarnGetEffectInputUsageType(EffectFlanger, port));
        EXPECT_EQ(0, ZarnGetEffectInputUsageTypeIndex(EffectFlanger, port));
        EXPECT_EQ(0, ZarnGetEffectOutputUsageTypeIndex(EffectFlanger, port));
        EXPECT_EQ(port, ZarnGetEffectOutputUsageTypeChnlIndex(EffectFlanger, port));
    }
    // The chorus, inserted on mono strip 1, now reports index 0.
    EXPECT_EQ(0, ZarnGetEffectInputUsageTypeIndex(EffectChorus, 1));
    EXPECT_EQ(0, ZarnGetEffectOutputUsageTypeIndex(EffectChorus, 0));
    // The reverb sat on the removed user strip, so removing the strip frees it.
    EXPECT_EQ(0, ZarnEffectInputInUse(EffectReverb, 0)) << "the removed strip's insert";
}

TEST_F(InsertsTest, RefusalsChangeNothing)
{
    // Holds the echo's side 0 on both input and output, so reusing either side is refused below.
    ASSERT_EQ(1, ZarnAddInsertEffect(StripMonoAnalog, 0, 0, 0, EffectStereoEcho, 0, 0));
    TakeEvents();
    const std::vector<Patch> before = Patches();
    struct Refusal {
        const char* call;
        std::function<int()> run;
    };
    const Refusal refusals[] = {
        {"echo input 0 again",
         [] { return ZarnAddInsertEffect(StripUser, 0, 0, 0, EffectStereoEcho, 0, 1); }},
        {"echo output 0 again",
         [] { return ZarnAddInsertEffect(StripUser, 0, 0, 0, EffectStereoEcho, 1, 0); }},
        {"effect 16", [] { return ZarnAddInsertEffect(StripUser, 0, 0, 0, 16, 0, 0); }},
        {"effect input 2", [] { return ZarnAddInsertEffect(StripUser, 0, 0, 0, EffectReverb, 2, 0); }},
        {"effect output 2", [] { return ZarnAddInsertEffect(StripUser, 0, 0, 0, EffectReverb, 0, 2); }},
        {"mono channel 1", [] { return ZarnAddInsertEffect(StripMonoAnalog, 0, 1, 0, EffectReverb, 0, 0); }},
        {"stereo channel 2", [] { return ZarnAddInsertEffect(StripUser, 0, 2, 0, EffectReverb, 0, 0); }},
        {"user strip 1", [] { return ZarnAddInsertEffect(StripUser, 1, 0, 0, EffectReverb, 0, 0); }},
        {"Wave index 1", [] { return ZarnAddInsertEffect(StripWave, 1, 0, 0, EffectReverb, 0, 0); }},
        {"stereo mix", [] { return ZarnAddInsertEffect(StripStereoMix, 0, 0, 0, EffectReverb, 0, 0); }},
        {"remove past the end", [] { return ZarnRemoveInsertEffect(StripMonoAnalog, 0, 0, 1); }},
        {"remove on strip 1", [] { return ZarnRemoveInsertEffect(StripMonoAnalog, 1, 0, 0); }},
        {"stereo insert on the mono strip's effect",
         [] { return ZarnInsertStereoEffect(StripStereoDigital, 0, 0, EffectStereoEcho); }},
        {"stereo remove where nothing is", [] { return ZarnRemoveStereoEffect(StripWave, 0, 0); }},
    };
    // Each refusal must return 0, leave the patch list unchanged and post no event.
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.call);
        EXPECT_EQ(0, r.run());
        EXPECT_EQ(before, Patches());
        EXPECT_TRUE(TakeEvents().empty());
    }
    // An out-of-range effect or side is answered as in use but with no user type (kNone).
    EXPECT_EQ(1, ZarnEffectInputInUse(16, 0));
    EXPECT_EQ(kNone, ZarnGetEffectInputUsageType(16, 0));
    EXPECT_EQ(1, ZarnEffectOuputInUse(EffectReverb, 2));
    EXPECT_EQ(kNone, ZarnGetEffectOutputUsageType(EffectReverb, 2));
    // Counts for a strip that does not exist, or for the stereo mix, answer kNone rather than 0.
    EXPECT_EQ(kNone, ZarnGetStripInsertCount(StripUser, 3, 0));
    EXPECT_EQ(kNone, ZarnGetStripInsertCount(StripStereoMix, 0, 0));
    // A query past the end of a one-insert chain answers kNone.
    EXPECT_EQ(kNone, ZarnGetStripInsertedEffectAt(StripMonoAnalog, 0, 0, 1));
}

TEST_F(InsertsTest, AFullChainRefusesMoreAndStillShortens)
{
    // Fifteen effects, both sides each: thirty inserts on the Wave's left channel.
    for (WORD n = 0; n < kMaxInserts; ++n)
        ASSERT_EQ(1, ZarnAddInsertEffect(StripWave, 0, 0, n, n / 2, n % 2, n % 2)) << n;
    // A thirty-first insert is refused.
    EXPECT_EQ(0, ZarnAddInsertEffect(StripWave, 0, 0, 0, 15, 0, 0));
    // Removing the last position (29) makes room for one insert.
    ASSERT_EQ(1, ZarnRemoveInsertEffect(StripWave, 0, 0, 29));
    EXPECT_EQ(29, ZarnGetStripInsertCount(StripWave, 0, 0));
    TakeEvents();
    // An insert into the middle of a nearly full chain is taken and reported at the requested
    // position 7.
    ASSERT_EQ(1, ZarnAddInsertEffect(StripWave, 0, 0, 7, 15, 0, 0));
    EXPECT_EQ(InsertEvent(VarimixInsertAdded, StripWave, 0, 0, 7), TakeEvents().at(0));
}

TEST_F(InsertsTest, BypassIsAStoredStateAnnouncedOnChange)
{
    ASSERT_EQ(1, ZarnAddInsertEffect(StripMidi, 0, 1, 0, EffectDistortion, 1, 1));
    TakeEvents();
    const std::vector<Patch> before = Patches();
    EXPECT_EQ(0, ZarnGetInsertBypassState(StripMidi, 0, 1, 0));
    // Setting the same state twice posts only one event: bypass changes are announced, repeats are
    // not.
    ZarnSetInsertBypassState(StripMidi, 0, 1, 0, 1);
    ZarnSetInsertBypassState(StripMidi, 0, 1, 0, 1);
    // Position 1 holds no insert; this set must change nothing and post nothing.
    ZarnSetInsertBypassState(StripMidi, 0, 1, 1, 1); // nothing there
    EXPECT_EQ(1, ZarnGetInsertBypassState(StripMidi, 0, 1, 0));
    // A query on the empty position does not answer 0.
    EXPECT_NE(0, ZarnGetInsertBypassState(StripMidi, 0, 1, 1));
    EXPECT_EQ((std::vector<Event>{InsertEvent(VarimixInsertBypass, StripMidi, 0, 1, 0)}), TakeEvents());
    // Bypass is a stored state only; it does not rewire any patch.
    EXPECT_EQ(before, Patches());
}

TEST_F(InsertsTest, ThePeakMeterTapFollowsTheEndOfTheChain)
{
    // Without inserts the meter taps ports 18 and 19, the digital strip's own inputs.
    ZarnAssignPeakMeterToStrip(StripStereoDigital, 0);
    EXPECT_TRUE(Connected(AppletPorts, 18, AppletPeakMeterLeft, 0));
    EXPECT_TRUE(Connected(AppletPorts, 19, AppletPeakMeterRight, 0));

    ASSERT_EQ(1, ZarnAddInsertEffect(StripStereoDigital, 0, 1, 0, EffectCompressor, 0, 1));
    EXPECT_TRUE(Connected(AppletPorts, 18, AppletPeakMeterLeft, 0));
    // The right tap moves to the compressor's output side 1, the end of the right chain; the left
    // channel's tap stays on the port.
    EXPECT_TRUE(Connected(AppletCompressor, 1, AppletPeakMeterRight, 0));
    // Port 19 now feeds only the compressor: the meter tap was moved, not added alongside.
    EXPECT_EQ(1u, ConnectionCount(AppletPorts, FxPortOutput, 19)); // the compressor only

    ASSERT_EQ(1, ZarnRemoveInsertEffect(StripStereoDigital, 0, 1, 0));
    EXPECT_TRUE(Connected(AppletPorts, 19, AppletPeakMeterRight, 0));
    // After removal the compressor's output feeds nothing, and the right tap is back on the port.
    EXPECT_EQ(0u, ConnectionCount(AppletCompressor, FxPortOutput, 1));
}

TEST_F(InsertsTest, RemovingAStripRemovesTheInsertsOfBothChannels)
{
    ASSERT_EQ(1, ZarnAddInsertEffect(StripStereoDigital, 0, 0, 0, EffectReverb, 0, 0));
    ASSERT_EQ(1, ZarnAddInsertEffect(StripStereoDigital, 0, 1, 0, EffectChorus, 1, 1));
    ASSERT_EQ(1, ZarnAddInsertEffect(StripStereoDigital, 0, 1, 1, EffectFlanger, 0, 0));
    ASSERT_EQ(1, ZarnRemoveStereoDigitalInputStrip(0));
    // Removing the strip frees every effect used on either channel.
    for (WORD effect : {EffectReverb, EffectChorus, EffectFlanger})
        EXPECT_EQ(1, ZarnIsEffectAvailableForStereoInsertion(effect)) << effect;
    // Expected result: the baseline without the digital strip's two direct patches, inputs 18 and
    // 19 to mixer inputs 10 and 11.
    std::vector<Patch> expected = strips_;
    std::erase(expected, IoToMixer(18, 10));
    std::erase(expected, IoToMixer(19, 11));
    EXPECT_EQ(expected, Patches());
}

} // namespace

namespace {

TEST_F(InsertsTest, AnInsertPutsTheClientsWetMixBackOnTheDsp)
{
    // Parameter index 6 of the chorus, named here as its wet mix.
    constexpr WORD kChorusWetMix = 6;
    // The value set with last argument 1 (30) is the one the insert later puts back; the value set
    // with 0 (100) is what the getter reports until then.
    ZarnSetEffectParam(EffectChorus, kChorusWetMix, 30.0, 1);
    ZarnSetEffectParam(EffectChorus, kChorusWetMix, 100.0, 0); // fully wet, as an aux bus runs it
    ASSERT_DOUBLE_EQ(100.0, ZarnGetEffectParam(EffectChorus, kChorusWetMix));
    TakeEvents();

    ASSERT_EQ(1, ZarnAddInsertEffect(StripUser, 0, 0, 0, EffectChorus, 0, 0));
    // Inserting the chorus puts 30 back on the DSP in place of the 100 it had as an aux effect.
    EXPECT_DOUBLE_EQ(30.0, ZarnGetEffectParam(EffectChorus, kChorusWetMix));
    EXPECT_EQ((std::vector<Event>{InsertEvent(VarimixInsertAdded, StripUser, 0, 0, 0)}), TakeEvents());
}

} // namespace
