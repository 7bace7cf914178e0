/*
 * Tests the card's hardware-instance and mixer-control calls against a simulated card.
 * SetCardShape switches whether the card is present and enabled and whether it has a front unit
 * and multi-out. ReadCard and CardUpdateState reach the stored card state directly, so a test can
 * check what a call kept or seed a value that a call then reads. Several tests first put a
 * sentinel into an output so that a slot left unwritten, or written wrongly, shows up. The last
 * two tests check the call log, which records only while a CardCallRecording is alive.
 */
#include "platform/card/cardhrm.h"

#include "platform/card/card_calllog.h"
#include "platform/card/tests/card_test_setup.h"

#include "platform/testing/temp_places.h"

#include <cstring>
#include <fstream>

namespace {

// One row of the shape table: the card shape to set, and the instance count and front-unit and
// multi-out control values the calls must then report.
struct HardwareCase {
    CardShape shape;
    DWORD instances, frontUnit, multiOut;
};

// Presence alone decides the reports. A present card counts one instance even when disabled, and
// an absent card reports 0 for everything, whatever its other flags say.
const HardwareCase kHardwareCases[] = {
    {{true, true, false, false}, 1, 0, 0},   {{true, true, true, false}, 1, 1, 0},
    {{true, true, false, true}, 1, 0, 1},    {{true, true, true, true}, 1, 1, 1},
    {{true, false, true, true}, 1, 1, 1}, // a disabled card still reports its hardware
    {{false, true, true, true}, 0, 0, 0}, // no card: nothing to report
    {{false, false, false, false}, 0, 0, 0},
};

std::string Describe(const CardShape& s)
{
    // Builds the SCOPED_TRACE label, so a failing row names its shape, for example "present
    // disabled +front +multi".
    return std::string(s.present ? "present" : "absent") + (s.enabled ? " enabled" : " disabled") +
           (s.frontUnit ? " +front" : "") + (s.multiOut ? " +multi" : "");
}

TEST(Cardhrm, InstancesAndHardwareControlsFollowTheCard)
{
    for (const HardwareCase& c : kHardwareCases) {
        SCOPED_TRACE(Describe(c.shape));
        SetCardShape(c.shape);
        // A count of 0 with a null array still returns the instance count, so a caller can ask how
        // many there are before passing storage.
        EXPECT_EQ(hrmGetHardwareInstances(0, nullptr), c.instances);
        // 0xDEAD is a sentinel. With no card the slot must be overwritten with 0, not left as it
        // was.
        DWORD hw = 0xDEAD, mixer = 0xDEAD;
        EXPECT_EQ(hrmGetHardwareInstances(1, &hw), c.instances);
        EXPECT_EQ(mxrGetHardwareInstances(1, &mixer), c.instances);
        EXPECT_EQ(hw, c.instances ? CARD_HARDWARE_HANDLE : 0u);
        EXPECT_EQ(mixer, c.instances ? CARD_MIXER_HANDLE : 0u);
        EXPECT_EQ(mxrGetControlValue(CARD_MIXER_HANDLE, CARD_CONTROL_FRONT_UNIT), c.frontUnit);
        EXPECT_EQ(mxrGetControlValue(CARD_MIXER_HANDLE, CARD_CONTROL_MULTI_OUT), c.multiOut);
    }
}

TEST(Cardhrm, InstanceCountWritesOnlyTheFirstSlot)
{
    // The array offers three slots, but only one instance exists. Each slot starts at 7 so that a
    // write past the first slot would show.
    DWORD handles[3] = {7, 7, 7};
    EXPECT_EQ(hrmGetHardwareInstances(3, handles), 1u);
    EXPECT_EQ(handles[0], CARD_HARDWARE_HANDLE);
    EXPECT_EQ(handles[1], 7u);
    // A null array with a nonzero count is not refused; the count still comes back.
    EXPECT_EQ(hrmGetHardwareInstances(1, nullptr), 1u);
}

TEST(Cardhrm, SetControlValueChecksControlAndValue)
{
    // Each row gives a control, a value to write and the code expected back. A refused write must
    // leave the control reading what it read before.
    struct Case {
        DWORD control, value, code;
    } cases[] = {
        {CARD_CONTROL_ANALOG_GAINS, 0xAB12, CARD_OK},
        {CARD_CONTROL_ANALOG_GAINS, 0x10000, CARD_ERR_BAD_ARGUMENT},
        {CARD_CONTROL_DIGITAL_SOURCE_0, CARD_DIGITAL_SOURCE_INTERNAL, CARD_OK},
        {CARD_CONTROL_DIGITAL_SOURCE_1, CARD_DIGITAL_SOURCE_FRONT_UNIT, CARD_OK},
        {CARD_CONTROL_DIGITAL_SOURCE_1, 2, CARD_ERR_BAD_ARGUMENT},
        {CARD_CONTROL_FX_ROUTING, 1, CARD_OK},
        {CARD_CONTROL_FX_ROUTING, 2, CARD_ERR_BAD_ARGUMENT},
        {CARD_CONTROL_FRONT_UNIT, 0, CARD_ERR_READ_ONLY},
        {CARD_CONTROL_MULTI_OUT, 1, CARD_ERR_READ_ONLY},
        {CARD_CONTROL_SERIAL, 0, CARD_ERR_READ_ONLY},
        {16, 0, CARD_ERR_BAD_CONTROL},
        {0, 0, CARD_ERR_BAD_CONTROL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "control " << c.control << " value " << c.value);
        DWORD before = mxrGetControlValue(CARD_MIXER_HANDLE, c.control);
        EXPECT_EQ(mxrSetControlValue(CARD_MIXER_HANDLE, c.control, c.value), c.code);
        // A write that succeeds must read back exactly. A refused write must leave the value
        // unchanged.
        EXPECT_EQ(mxrGetControlValue(CARD_MIXER_HANDLE, c.control), c.code == CARD_OK ? c.value : before);
    }
    // The card state itself must hold the accepted writes, not just the mixer's reads.
    CardState card = ReadCard();
    EXPECT_EQ(card.analogGains, 0xAB12u);
    EXPECT_EQ(card.digitalSource[0], CARD_DIGITAL_SOURCE_INTERNAL);
    EXPECT_EQ(card.digitalSource[1], CARD_DIGITAL_SOURCE_FRONT_UNIT);
    EXPECT_EQ(card.fxRouting, 1u);
}

TEST(Cardhrm, AbsentCardRefusesControlsAndKeepsTheirValues)
{
    ASSERT_EQ(mxrSetControlValue(CARD_MIXER_HANDLE, CARD_CONTROL_ANALOG_GAINS, 0x1234), CARD_OK);
    SetCardShape({false, true, true, true});
    EXPECT_EQ(mxrSetControlValue(CARD_MIXER_HANDLE, CARD_CONTROL_ANALOG_GAINS, 0x5678), CARD_ERR_NO_CARD);
    // While the card is absent the control reads 0, but the stored 0x1234 is hidden, not erased.
    EXPECT_EQ(mxrGetControlValue(CARD_MIXER_HANDLE, CARD_CONTROL_ANALOG_GAINS), 0u);
    SetCardShape({true, true, true, true});
    // Plugging the card back in brings back the value set before it was removed.
    EXPECT_EQ(mxrGetControlValue(CARD_MIXER_HANDLE, CARD_CONTROL_ANALOG_GAINS), 0x1234u);
}

TEST(Cardhrm, WrongHandleIsRefused)
{
    // The hardware handle is not a mixer handle, so mixer calls refuse it just as they refuse 0.
    EXPECT_EQ(mxrSetControlValue(CARD_HARDWARE_HANDLE, CARD_CONTROL_FX_ROUTING, 1), CARD_ERR_BAD_HANDLE);
    EXPECT_EQ(mxrSetControlValue(0, CARD_CONTROL_FX_ROUTING, 1), CARD_ERR_BAD_HANDLE);
    // The get call has no error code, so a bad handle reads as 0.
    EXPECT_EQ(mxrGetControlValue(0, CARD_CONTROL_FRONT_UNIT), 0u);
    char buffer[8] = "x";
    EXPECT_EQ(mxrGetControlDisplayString(CARD_HARDWARE_HANDLE, CARD_CONTROL_SERIAL, sizeof buffer, buffer),
              CARD_ERR_BAD_HANDLE);
    // Even a refused display-string call writes an empty string into a buffer it was given.
    EXPECT_STREQ(buffer, "");
    // The refused set calls above left FX routing at its default of 0.
    EXPECT_EQ(ReadCard().fxRouting, 0u);
}

TEST(Cardhrm, DisplayStringWritesAtMostSizeBytes)
{
    std::string error;
    ASSERT_EQ(CardUpdateState(
                  [](CardState& s) {
                      // The serial is 11 characters, so it needs 12 bytes with its terminator.
                      s.serial = "SN-12345678";
                      return CARD_OK;
                  },
                  &error),
              CARD_OK);
    // 0xAB12 is 43794 in decimal, which is the display string expected for analog gains below.
    ASSERT_EQ(mxrSetControlValue(CARD_MIXER_HANDLE, CARD_CONTROL_ANALOG_GAINS, 0xAB12), CARD_OK);
    struct Case {
        DWORD control, size, code;
        const char* text;
    } cases[] = {
        {CARD_CONTROL_SERIAL, 64, CARD_OK, "SN-12345678"},
        {CARD_CONTROL_SERIAL, 12, CARD_OK, "SN-12345678"},
        {CARD_CONTROL_SERIAL, 11, CARD_OK, "SN-1234567"},
        {CARD_CONTROL_SERIAL, 1, CARD_OK, ""},
        {CARD_CONTROL_ANALOG_GAINS, 64, CARD_OK, "43794"},
        {CARD_CONTROL_FRONT_UNIT, 64, CARD_OK, "1"},
        {16, 64, CARD_ERR_BAD_CONTROL, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "control " << c.control << " size " << c.size);
        char buffer[80];
        // Filling the buffer with '@' makes a missing terminator fail STREQ, and a write past size
        // change the byte at buffer[size].
        std::memset(buffer, '@', sizeof buffer);
        EXPECT_EQ(mxrGetControlDisplayString(CARD_MIXER_HANDLE, c.control, c.size, buffer), c.code);
        EXPECT_STREQ(buffer, c.text);
        EXPECT_EQ(buffer[c.size], '@'); // nothing written past size
    }
}

TEST(Cardhrm, DisplayStringRefusesNoBufferAndAbsentCard)
{
    char buffer[4] = "abc";
    // A null buffer and a size of 0 are both refused before anything is written, so "abc"
    // survives.
    EXPECT_EQ(mxrGetControlDisplayString(CARD_MIXER_HANDLE, CARD_CONTROL_SERIAL, 4, nullptr),
              CARD_ERR_BAD_ARGUMENT);
    EXPECT_EQ(mxrGetControlDisplayString(CARD_MIXER_HANDLE, CARD_CONTROL_SERIAL, 0, buffer),
              CARD_ERR_BAD_ARGUMENT);
    EXPECT_STREQ(buffer, "abc");
    SetCardShape({false, true, true, false});
    // With the card absent, the buffer is emptied instead of left alone.
    EXPECT_EQ(mxrGetControlDisplayString(CARD_MIXER_HANDLE, CARD_CONTROL_SERIAL, 4, buffer),
              CARD_ERR_NO_CARD);
    EXPECT_STREQ(buffer, "");
}

TEST(Cardhrm, DamagedStateReadsAsNoCard)
{
    // The card state file sits under the runtime place. Writing a valid format line followed by
    // junk makes the stored state unreadable.
    std::filesystem::path file = testing_support::CurrentPlaces().runtime() / "card" / "state";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "format 1\ngarbage\n";
    DWORD hw = 0xDEAD;
    // An unreadable state counts no instances and writes 0 into the slot, as an absent card does.
    EXPECT_EQ(hrmGetHardwareInstances(1, &hw), 0u);
    EXPECT_EQ(hw, 0u);
    // A write, though, reports CARD_ERR_STATE rather than CARD_ERR_NO_CARD, so a caller can tell
    // damage from absence.
    EXPECT_EQ(mxrSetControlValue(CARD_MIXER_HANDLE, CARD_CONTROL_FX_ROUTING, 1), CARD_ERR_STATE);
}

TEST(Cardhrm, CallLogKeepsCallsInOrderWithArgumentsAndResults)
{
    // Calls are logged only while a recording is alive. Clearing the log drops whatever earlier
    // tests left in it.
    CardCallRecording recording;
    CardCallLogClear();
    DWORD mixer = 0;
    char serial[32];
    mxrGetHardwareInstances(1, &mixer);
    mxrSetControlValue(mixer, CARD_CONTROL_ANALOG_GAINS, 0xAB12);
    mxrSetControlValue(mixer, CARD_CONTROL_FRONT_UNIT, 1);
    mxrGetControlValue(mixer, CARD_CONTROL_ANALOG_GAINS);
    mxrGetControlDisplayString(mixer, CARD_CONTROL_SERIAL, sizeof serial, serial);
    // Each entry holds the call's name, its numeric arguments and its result. Output pointers are
    // not logged, so mxrGetHardwareInstances keeps only its count. Controls appear as numbers, and
    // a refused write is logged with its error.
    std::vector<CardCall> expected = {
        {"mxrGetHardwareInstances", {1}, 1},
        {"mxrSetControlValue", {CARD_MIXER_HANDLE, 12, 0xAB12}, CARD_OK},
        {"mxrSetControlValue", {CARD_MIXER_HANDLE, 17, 1}, CARD_ERR_READ_ONLY},
        {"mxrGetControlValue", {CARD_MIXER_HANDLE, 12}, 0xAB12},
        {"mxrGetControlDisplayString", {CARD_MIXER_HANDLE, 19, 32}, CARD_OK},
    };
    EXPECT_EQ(CardCallLog(), expected);
    EXPECT_EQ(CardCallLogOf("mxrSetControlValue").size(), 2u);
    // ToString prints the handle in hex and the other arguments and the result in decimal, so
    // 0xAB12 appears as 43794.
    EXPECT_EQ(CardCallLog()[1].ToString(), "mxrSetControlValue(0x5A4D0001, 12, 43794) -> 0");
    CardCallLogClear();
    EXPECT_TRUE(CardCallLog().empty());
}

// A program records card calls only while a recording lives: the engine
// server, which makes none, keeps no log however long it runs.
TEST(Cardhrm, CallsAreRecordedOnlyWhileARecordingLives)
{
    CardCallLogClear();
    // Each run makes two logged calls: one mxrGetHardwareInstances and one mxrGetControlValue.
    auto call = [] {
        DWORD mixer = 0;
        mxrGetHardwareInstances(1, &mixer);
        mxrGetControlValue(mixer, CARD_CONTROL_ANALOG_GAINS);
    };
    call();
    EXPECT_FALSE(CardCallLogRecording());
    EXPECT_TRUE(CardCallLog().empty()) << "recorded without a recording";
    {
        // Recordings nest. Ending the inner one must not stop the outer one.
        CardCallRecording outer;
        {
            CardCallRecording inner;
            call();
        }
        EXPECT_TRUE(CardCallLogRecording()) << "the outer recording ended with the inner one";
        call();
        EXPECT_EQ(CardCallLogOf("mxrGetControlValue").size(), 2u);
    }
    call();
    // Two runs while recording make 4 entries. Ending the last recording keeps those entries but
    // adds no new ones.
    EXPECT_EQ(CardCallLog().size(), 4u) << "recorded after the recording ended";
    CardCallLogClear();
}

} // namespace
