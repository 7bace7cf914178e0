// Strip creation and removal on the linked engine: each kind up to its pool
// and past it, the patches, in-use tables, FindWhere... answers and events
// that follow, and every out-of-range argument refused with nothing changed.

#include "engine/tests/mixer_fixture.h"

#include "engine/mixcore.h"

#include <functional>
#include <string>

namespace {

using StripsTest = LinkedMixerTest;

// The event a successful creation is expected to post: the strip kind and its pool index packed
// into one parameter by VarimixParamWords. A test can build the whole expected sequence this way
// and compare it with TakeEvents().
Event Created(WORD type, WORD index)
{
    return {VarimixStripCreated, VarimixParamWords(type, index)};
}
// Counterpart of Created for a removal, with the same packing of type and index.
Event RemovedEvent(WORD type, WORD index)
{
    return {VarimixStripRemoved, VarimixParamWords(type, index)};
}

// One kind's pool filled by its creator calls, then one call too many.
struct PoolCase {
    const char* name;
    WORD type;
    // The pool size is creations.size() - 1: five mono calls mean four accepted and the fifth
    // refused.
    std::vector<std::function<WORD()>> creations; // the last one is refused
    std::vector<Patch> patches;                   // added by the accepted ones
    // InUse() snapshot expected once the pool is full, matched as one exact string.
    std::string inUse;
    // Called with a pool index; 1 is expected while a strip is there, and 0 once the pool is
    // empty.
    std::function<int(WORD)> remove;
};

// One fixture serves all three cases, so each case must leave the graph as it found it, or the
// next case's Added() and InUse() checks fail.
TEST_F(StripsTest, EachKindFillsItsPoolThenRefusesAndEmptiesBackToTheStartupGraph)
{
    // The mono and digital cases name inputs out of numeric order, so a pass shows the returned
    // index follows creation order, not the input number.
    const PoolCase cases[] = {
        {"mono analog on inputs 2, 0, 3, 1",
         StripMonoAnalog,
         {[] { return ZarnCreateMonoAnalogInputStrip(2); }, [] { return ZarnCreateMonoAnalogInputStrip(0); },
          [] { return ZarnCreateMonoAnalogInputStrip(3); }, [] { return ZarnCreateMonoAnalogInputStrip(1); },
          [] { return ZarnCreateMonoAnalogInputStrip(0); }},
         // Input ports 16, 17, 24, 25 into the analog slots' mixer inputs 6-9.
         {IoToMixer(16, 7), IoToMixer(17, 9), IoToMixer(24, 6), IoToMixer(25, 8)},
         "ai 1111 di 0000 us 0000000000 ao 000000 do 0000 ms 1111 md 0000 mu 0000000000",
         ZarnRemoveMonoAnalogInputStrip},
        {"stereo digital on (1, 2) and (3, 0)",
         StripStereoDigital,
         {[] { return ZarnCreateStereoDigitalInputStrip(1, 2); },
          [] { return ZarnCreateStereoDigitalInputStrip(3, 0); },
          [] { return ZarnCreateStereoDigitalInputStrip(0, 1); }},
         // Digital input ports 18, 19, 22, 23 into mixer digital inputs 10-13.
         {IoToMixer(18, 13), IoToMixer(19, 10), IoToMixer(22, 11), IoToMixer(23, 12)},
         "ai 0000 di 1111 us 0000000000 ao 000000 do 0000 ms 0000 md 1111 mu 0000000000",
         ZarnRemoveStereoDigitalInputStrip},
        {"user with the sources chosen by the engine",
         StripUser,
         {[] { return ZarnCreateUserInputStrip(kNone, kNone); },
          [] { return ZarnCreateUserInputStrip(kNone, 0); },
          [] { return ZarnCreateUserInputStrip(kNone, kNone); },
          [] { return ZarnCreateUserInputStrip(kNone, 7); },
          [] { return ZarnCreateUserInputStrip(kNone, kNone); },
          [] { return ZarnCreateUserInputStrip(kNone, kNone); }},
         // User source ports 4-13 into mixer user inputs 14-23.
         {IoToMixer(4, 14), IoToMixer(5, 15), IoToMixer(6, 16), IoToMixer(7, 17), IoToMixer(8, 18),
          IoToMixer(9, 19), IoToMixer(10, 20), IoToMixer(11, 21), IoToMixer(12, 22), IoToMixer(13, 23)},
         "ai 0000 di 0000 us 1111111111 ao 000000 do 0000 ms 0000 md 0000 mu 1111111111",
         ZarnRemoveUserInputStrip},
    };
    for (const PoolCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Event> created;
        // The bound n + 1 < size stops before the last call, which is tested below for refusal;
        // for the mono case n runs 0 to 3, and each accepted call must return n.
        for (WORD n = 0; n + 1u < c.creations.size(); ++n) {
            EXPECT_EQ(n, c.creations[n]());
            created.push_back(Created(c.type, n));
        }
        EXPECT_EQ(kNone, c.creations.back()());
        // These are compared as vectors, so Added() must list the patches in exactly this order,
        // ascending by port rather than by creation.
        EXPECT_EQ(c.patches, Added());
        EXPECT_TRUE(Removed().empty());
        EXPECT_EQ(c.inUse, InUse());
        // Taking the creation events here leaves the removal phase to compare only its own.
        EXPECT_EQ(created, TakeEvents());

        std::vector<Event> removed;
        // Index 0 stays valid for every removal because the pool packs down after each one.
        for (WORD n = 0; n + 1u < c.creations.size(); ++n) {
            EXPECT_EQ(1, c.remove(0));
            removed.push_back(RemovedEvent(c.type, 0));
        }
        EXPECT_EQ(0, c.remove(0));
        // Every patch the case added is gone and no startup patch was lost.
        EXPECT_EQ(StartupPatches(), Patches());
        EXPECT_EQ(NothingInUse(), InUse());
        EXPECT_EQ(removed, TakeEvents());
    }
}

TEST_F(StripsTest, ANewStripGetsTheDefaultsAndSendsToBuses0And1)
{
    ASSERT_EQ(0, ZarnCreateUserInputStrip(kNone, kNone));
    const StereoStripRecord& user = *Engine().userStrips[0];
    EXPECT_STREQ("USER", user.tag);
    // The DSP strip shows this level as 30000 / 65535.0, about 0.458, as the next test's defaults
    // show.
    EXPECT_EQ(30000, user.level);
    // The next test reads this pan on the DSP strip as balance 0.0.
    EXPECT_EQ(32768, user.pan);
    EXPECT_EQ(0u, user.mute);
    EXPECT_EQ(0, user.auxBusSelect[0]);
    EXPECT_EQ(1, user.auxBusSelect[1]);
    EXPECT_EQ(0, user.auxSendAmount[0] + user.auxSendAmount[1]);

    ASSERT_EQ(0, ZarnCreateMonoAnalogInputStrip(1));
    EXPECT_STREQ("Analog", Engine().monoStrips[0]->tag);
    ASSERT_EQ(0, ZarnCreateStereoDigitalInputStrip(0, 1));
    EXPECT_STREQ("Digital", Engine().digitalStrips[0]->tag);
}

// The DSP mixer strip's values, as selecting it shows them: level, balance,
// mute, the two sends' buses and levels.
struct DspStrip {
    // All seven are doubles because fxtest::Value reads them that way; PutDspStrip writes mute and
    // the two bus choices as LONG.
    double level, balance, mute, assign1, assign2, send1, send2;
    // The defaulted comparison checks member by member with exact double equality, so a value read
    // back must equal the value put exactly.
    bool operator==(const DspStrip&) const = default;
};
void PrintTo(const DspStrip& s, std::ostream* os)
{
    *os << "level " << s.level << " balance " << s.balance << " mute " << s.mute << " sends " << s.assign1
        << "@" << s.send1 << ", " << s.assign2 << "@" << s.send2;
}

// The mixer applet's strip list, as its "Strip Selection" choices number it.
enum MixerStrip : LONG { Analog1 = 4, Analog2 = 5, Digital2 = 9, Fx1 = 10, Fx3 = 12 };

// The strip is selected first because the other controls show whichever strip is selected; reading
// before selecting would report the previous one.
DspStrip ReadDspStrip(LONG strip)
{
    const MixerAppletBinding& m = Engine().mixer;
    fxtest::Put(m.stripSelection, strip);
    return {fxtest::Value(m.level),       fxtest::Value(m.balance),     fxtest::Value(m.mute),
            fxtest::Value(m.send1Assign), fxtest::Value(m.send2Assign), fxtest::Value(m.send1Level),
            fxtest::Value(m.send2Level)};
}

// Uses the same select-first order as ReadDspStrip.
void PutDspStrip(LONG strip, const DspStrip& s)
{
    const MixerAppletBinding& m = Engine().mixer;
    fxtest::Put(m.stripSelection, strip);
    fxtest::Put(m.level, s.level);
    fxtest::Put(m.balance, s.balance);
    fxtest::Put(m.mute, LONG(s.mute));
    fxtest::Put(m.send1Assign, LONG(s.assign1));
    fxtest::Put(m.send2Assign, LONG(s.assign2));
    fxtest::Put(m.send1Level, s.send1);
    fxtest::Put(m.send2Level, s.send2);
}

// Every DSP strip first gets values unlike the defaults, so only the DSP strip a new strip lands
// on should change.
TEST_F(StripsTest, ANewStripPutsItsDefaultsOnItsOwnDspStripOnly)
{
    // Every DSP strip holds other values first, so that a default not put shows.
    const DspStrip other{0.5, -0.5, 1, 3, 2, 1.0, 0.25};
    // Analog1 through Fx3 + 2 covers choices 4 to 14.
    for (LONG strip = Analog1; strip <= Fx3 + 2; ++strip)
        PutDspStrip(strip, other);
    const DspStrip defaults{30000 / 65535.0, 0.0, 0, 0, 1, 0.0, 0.0};

    // The second mono strip sits on slot 1 once the first (slot 0) is removed:
    // the DSP strip "Analog 2" takes the defaults, "Analog 1" keeps what it had.
    ASSERT_EQ(0, ZarnCreateMonoAnalogInputStrip(0));
    PutDspStrip(Analog1, other);
    // The second mono strip is index 1 on slot 1, so Analog 2 gets the defaults.
    ASSERT_EQ(1, ZarnCreateMonoAnalogInputStrip(1));
    // The removal frees slot 0 and moves the slot-1 strip to index 0.
    ASSERT_EQ(1, ZarnRemoveMonoAnalogInputStrip(0));
    PutDspStrip(Analog2, other);
    // The new strip is index 1 but takes the free slot 0. So Analog 1 goes back to the defaults,
    // while Analog 2, overwritten just before, keeps its values.
    ASSERT_EQ(1, ZarnCreateMonoAnalogInputStrip(2));
    EXPECT_EQ(defaults, ReadDspStrip(Analog1));
    EXPECT_EQ(other, ReadDspStrip(Analog2));

    ASSERT_EQ(0, ZarnCreateStereoDigitalInputStrip(0, 1));
    // Digital2 - 1 is choice 8, the first digital strip's DSP strip, overwritten after its
    // creation put the defaults there.
    PutDspStrip(Digital2 - 1, other);
    ASSERT_EQ(1, ZarnCreateStereoDigitalInputStrip(2, 3));
    EXPECT_EQ(defaults, ReadDspStrip(Digital2));
    EXPECT_EQ(other, ReadDspStrip(Digital2 - 1));

    for (WORD n = 0; n < 3; ++n)
        ASSERT_EQ(n, ZarnCreateUserInputStrip(kNone, kNone));
    EXPECT_EQ(defaults, ReadDspStrip(Fx3));
    EXPECT_EQ(defaults, ReadDspStrip(Fx1));
    EXPECT_EQ(other, ReadDspStrip(Fx3 + 1)) << "a strip no user strip took";
}

TEST_F(StripsTest, RemovalPacksThePoolAndTheFreedSlotIsReused)
{
    ASSERT_EQ(0, ZarnCreateMonoAnalogInputStrip(0));
    ASSERT_EQ(1, ZarnCreateMonoAnalogInputStrip(1));
    // The record's address is kept to show that removal moves this same record down, not a copy of
    // it.
    MonoStripRecord* second = Engine().monoStrips[1];
    ASSERT_EQ(1, ZarnRemoveMonoAnalogInputStrip(0));
    EXPECT_EQ(second, Engine().monoStrips[0]);
    // The record keeps mixer slot 1 after moving to index 0, because pool index and slot are
    // separate.
    EXPECT_EQ(1, Engine().monoStrips[0]->mixerSlot);

    // The new strip at index 1 takes the slot the removal freed.
    ASSERT_EQ(1, ZarnCreateMonoAnalogInputStrip(3));
    EXPECT_EQ(0, Engine().monoStrips[1]->mixerSlot);
    // Only the two live strips' patches appear; the removed strip leaves none in Added().
    EXPECT_EQ((std::vector<Patch>{IoToMixer(17, 7), IoToMixer(25, 6)}), Added());
    EXPECT_EQ("ai 0101 di 0000 us 0000000000 ao 000000 do 0000 ms 1100 md 0000 mu 0000000000", InUse());

    // Sources named by the caller are taken as given, and the next automatic
    // choice takes the first two free ones around them.
    ASSERT_EQ(0, ZarnCreateUserInputStrip(1, 4));
    ASSERT_EQ(1, ZarnCreateUserInputStrip(kNone, kNone));
    EXPECT_EQ(0, Engine().userStrips[1]->input[0]);
    EXPECT_EQ(2, Engine().userStrips[1]->input[1]);
    EXPECT_EQ(kNone, ZarnCreateUserInputStrip(2, 3)); // source 2 is taken
}

TEST_F(StripsTest, FindWhereFollowsTheStripsAndTheFreeQueries)
{
    ASSERT_EQ(0, ZarnCreateMonoAnalogInputStrip(3));
    ASSERT_EQ(0, ZarnCreateStereoDigitalInputStrip(2, 1));
    // Sentinel values: a 77 left in index shows the call did not write through the pointer.
    int aux = -1;
    WORD index = 77;
    // The first argument picks the input kind: 0 finds the mono strip on analog input 3, and 1
    // finds the digital strip on input 1.
    EXPECT_EQ(1, ZarnFindWherePhysicalInputUsed(0, 3, &aux, &index));
    EXPECT_EQ(0, aux);
    EXPECT_EQ(0, index);
    EXPECT_EQ(1, ZarnFindWherePhysicalInputUsed(1, 1, &aux, &index));
    index = 77;
    // A miss returns 0 and leaves index untouched.
    EXPECT_EQ(0, ZarnFindWherePhysicalInputUsed(0, 1, &aux, &index));
    EXPECT_EQ(77, index);
    EXPECT_EQ(0, ZarnIsPhysicalMonoAnalogInputFree(3));
    EXPECT_EQ(1, ZarnIsPhysicalMonoAnalogInputFree(2));
    EXPECT_EQ(0, ZarnIsPhysicalMonoDigitalInputFree(2));
    EXPECT_EQ(1, ZarnIsPhysicalMonoDigitalInputFree(3));
    EXPECT_EQ(1, ZarnIsPhysicalMonoAnalogOutputFree(5));
    EXPECT_EQ(1, ZarnIsPhysicalMonoDigitalOutputFree(3));
    EXPECT_EQ(0, ZarnFindWherePhysicalOutputUsed(0, 0, &aux, &index));

    ASSERT_EQ(1, ZarnRemoveMonoAnalogInputStrip(0));
    // After the removal, input 3 is no longer reported as used and counts as free again.
    EXPECT_EQ(0, ZarnFindWherePhysicalInputUsed(0, 3, &aux, &index));
    EXPECT_EQ(1, ZarnIsPhysicalMonoAnalogInputFree(3));
}

TEST_F(StripsTest, OutOfRangeArgumentsAreRefusedWithNothingChanged)
{
    ASSERT_EQ(0, ZarnCreateMonoAnalogInputStrip(0));
    ASSERT_EQ(0, ZarnCreateUserInputStrip(kNone, kNone));
    // Drops the creation events, so the loop's empty check sees only what the refused calls post.
    TakeEvents();
    const std::vector<Patch> before = Patches();
    const std::string inUse = InUse();
    int aux = 5;
    WORD index = 77;
    // refused is the expected return: kNone for creations and 0 for the rest.
    struct Refusal {
        const char* call;
        std::function<int()> run;
        int refused;
    };
    // Each index is the first past the counts that FixedQueriesDescribeTheCard checks: 4 analog
    // inputs, 6 analog outputs, 4 digital inputs and 4 digital outputs. Each removal names an
    // index holding no strip. Analog input 0 is in use by the mono strip, so the lookup with null
    // out-pointers returns 0 because of the pointers, not because of a miss.
    const Refusal refusals[] = {
        {"mono on input 4", [] { return ZarnCreateMonoAnalogInputStrip(4); }, kNone},
        {"mono on input 0xFFFF", [] { return ZarnCreateMonoAnalogInputStrip(kNone); }, kNone},
        {"digital on (0, 4)", [] { return ZarnCreateStereoDigitalInputStrip(0, 4); }, kNone},
        {"digital on (9, 1)", [] { return ZarnCreateStereoDigitalInputStrip(9, 1); }, kNone},
        {"user on (3, 10)", [] { return ZarnCreateUserInputStrip(3, 10); }, kNone},
        {"user on (10, 3)", [] { return ZarnCreateUserInputStrip(10, 3); }, kNone},
        {"digital on input 1 twice", [] { return ZarnCreateStereoDigitalInputStrip(1, 1); }, kNone},
        {"user on source 5 twice", [] { return ZarnCreateUserInputStrip(5, 5); }, kNone},
        {"remove mono 1", [] { return ZarnRemoveMonoAnalogInputStrip(1); }, 0},
        {"remove digital 0", [] { return ZarnRemoveStereoDigitalInputStrip(0); }, 0},
        {"remove user 5", [] { return ZarnRemoveUserInputStrip(5); }, 0},
        {"analog input 4 free", [] { return ZarnIsPhysicalMonoAnalogInputFree(4); }, 0},
        {"analog output 6 free", [] { return ZarnIsPhysicalMonoAnalogOutputFree(6); }, 0},
        {"digital input 4 free", [] { return ZarnIsPhysicalMonoDigitalInputFree(4); }, 0},
        {"digital output 4 free", [] { return ZarnIsPhysicalMonoDigitalOutputFree(4); }, 0},
        {"input found with null out-pointers",
         [] { return ZarnFindWherePhysicalInputUsed(0, 0, nullptr, nullptr); }, 0},
        {"output found with null out-pointers",
         [] { return ZarnFindWherePhysicalOutputUsed(0, 0, nullptr, nullptr); }, 0},
        {"analog input 9 used", [&] { return ZarnFindWherePhysicalInputUsed(0, 9, &aux, &index); }, 0},
    };
    // Each refused call is checked at once for its return value and for no change to the patches,
    // the in-use table or the events.
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.call);
        EXPECT_EQ(r.refused, r.run());
        EXPECT_EQ(before, Patches());
        EXPECT_EQ(inUse, InUse());
        EXPECT_TRUE(TakeEvents().empty());
    }
    // The lookup for analog input 9 never wrote index.
    EXPECT_EQ(77, index);
    EXPECT_EQ(1, Engine().monoStripCount);
    EXPECT_EQ(1, Engine().userStripCount);
}

TEST_F(StripsTest, ThePeakMeterFollowsARemovalBelowItsStripAndLeavesARemovedOne)
{
    for (WORD input : {0, 1, 2})
        ASSERT_EQ(input, ZarnCreateMonoAnalogInputStrip(input));
    ZarnAssignPeakMeterToStrip(StripMonoAnalog, 2);
    WORD index = 0;
    // The metered strip moves from index 2 to index 1, and the meter's assignment moves with it.
    ASSERT_EQ(1, ZarnRemoveMonoAnalogInputStrip(0));
    EXPECT_EQ(StripMonoAnalog, ZarnGetStripPeakMeterAssignedTo(&index));
    EXPECT_EQ(1, index);
    // Input 2 still feeds both meters.
    EXPECT_TRUE(Connected(AppletPorts, 24, AppletPeakMeterLeft, 0));
    EXPECT_TRUE(Connected(AppletPorts, 24, AppletPeakMeterRight, 0));

    // Removing index 1 removes the metered strip itself, so the meter falls back to the stereo
    // mix, fed from mixer outputs 0 and 1.
    ASSERT_EQ(1, ZarnRemoveMonoAnalogInputStrip(1));
    EXPECT_EQ(StripStereoMix, ZarnGetStripPeakMeterAssignedTo(&index));
    EXPECT_TRUE(Connected(AppletMixer, 0, AppletPeakMeterLeft, 0));
    EXPECT_TRUE(Connected(AppletMixer, 1, AppletPeakMeterRight, 0));
}

TEST_F(StripsTest, WithTheCardDisabledTheModelChangesAndTheGraphDoesNot)
{
    // With the card disabled, the creation still fills the in-use table and posts its event, but
    // adds no patch.
    Engine().cardEnabled = FALSE;
    ASSERT_EQ(0, ZarnCreateStereoDigitalInputStrip(0, 1));
    EXPECT_EQ("ai 0000 di 1100 us 0000000000 ao 000000 do 0000 ms 0000 md 1100 mu 0000000000", InUse());
    EXPECT_EQ((std::vector<Event>{Created(StripStereoDigital, 0)}), TakeEvents());
    // Setting the field back runs no engine code, so Patches() still shows the graph as it stood
    // while the card was disabled.
    Engine().cardEnabled = TRUE;
    EXPECT_EQ(StartupPatches(), Patches());
}

} // namespace
