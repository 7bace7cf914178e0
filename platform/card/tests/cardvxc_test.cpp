/*
 * Tests the driver's event registration. A program registers an event on the hardware handle and
 * gets back a pointer to a status word, read through CardReadStatusWord. The word is 1 when the
 * card is present and enabled and 0 otherwise. Each registered event is set only when the word
 * changes, and the word is written before the event is set. The DriverEvent fixture owns one
 * auto-reset event and unregisters it in TearDown if Register succeeded. Changes come from
 * SetCardShape, CardUpdateState, the card tool run in another process, or a follower registered
 * before any card exists.
 */
#include "platform/card/cardvxc.h"

#include "platform/card/card_calllog.h"
#include "platform/card/card_events.h"
#include "platform/card/tests/card_test_setup.h"
#include "platform/card/tests/card_test_tool.h"
#include "platform/os/handle.h"
#include "platform/os/sync.h"
#include "platform/testing/patience.h"

#include <thread>

namespace {

constexpr DWORD kVxcHardware = CARD_HARDWARE_HANDLE;
// Only a guard against a hang when something is broken; a working driver
// signals long before.
constexpr auto kGuardMs = static_cast<DWORD>(testing_support::kPatience.count());

// Owns one event for each test. TearDown unregisters it only when Register succeeded and the test
// did not unregister it itself.
class DriverEvent : public testing::Test {
  protected:
    void SetUp() override
    {
        // An auto-reset event that starts unset. Each successful wait clears it, so every signal
        // is seen exactly once.
        event_ = CreateEvent(nullptr, FALSE, FALSE, nullptr);
        ASSERT_NE(event_, nullptr);
    }
    void TearDown() override
    {
        if (registered_) {
            EXPECT_EQ(UnRegisterWin32Event(kVxcHardware, event_), CARD_OK);
        }
        CloseHandle(event_);
    }
    DWORD* Register()
    {
        DWORD* word = RegisterWin32Event(kVxcHardware, event_);
        // Records the outcome so that TearDown does not unregister an event that was never
        // registered.
        registered_ = word != nullptr;
        return word;
    }
    // Waits for 0 ms. On this auto-reset event a true result also clears the signal, so a later
    // check sees only new changes.
    bool Signalled() { return WaitForSingleObject(event_, 0) == WAIT_OBJECT_0; }

    HANDLE event_ = nullptr;
    bool registered_ = false;
};

TEST_F(DriverEvent, RegisterAnswersTheStatusWordOfAPluggedInCard)
{
    struct Case {
        CardShape shape;
        bool registers;
        DWORD word;
    } cases[] = {
        {{true, true, false, false}, true, 1},
        {{true, false, true, true}, true, 0},
        {{false, true, true, false}, false, 0},
    };
    for (const Case& c : cases) {
        SetCardShape(c.shape);
        DWORD* word = Register();
        ASSERT_EQ(word != nullptr, c.registers);
        if (!word) continue;
        EXPECT_EQ(CardReadStatusWord(word), c.word);
        EXPECT_FALSE(Signalled()); // registering is no change
        EXPECT_EQ(UnRegisterWin32Event(kVxcHardware, event_), CARD_OK);
        // Already unregistered here, so TearDown must not try again.
        registered_ = false;
    }
}

TEST_F(DriverEvent, RefusesBadArgumentsAndUnknownEvents)
{
    CardCallRecording recording;
    EXPECT_EQ(RegisterWin32Event(CARD_MIXER_HANDLE, event_), nullptr);
    EXPECT_EQ(RegisterWin32Event(kVxcHardware, nullptr), nullptr);
    // Unregistering an event that was never registered is a distinct error, not a bad handle.
    EXPECT_EQ(UnRegisterWin32Event(kVxcHardware, event_), CARD_ERR_NOT_REGISTERED);
    ASSERT_NE(Register(), nullptr);
    EXPECT_EQ(UnRegisterWin32Event(0, event_), CARD_ERR_BAD_HANDLE);
    // The log records the successful registration's result as 1, not as the returned pointer.
    EXPECT_EQ(CardCallLogOf("RegisterWin32Event").back().result, 1);
}

TEST_F(DriverEvent, EveryChangeOfTheWordSetsTheEventAfterWritingIt)
{
    DWORD* word = Register();
    ASSERT_NE(word, nullptr);
    struct Step {
        const char* what;
        void (*change)(CardState&);
        bool signalled;
        DWORD word;
    } steps[] = {
        {"disable", [](CardState& s) { s.enabled = false; }, true, 0},
        {"disable again", [](CardState& s) { s.enabled = false; }, false, 0},
        {"enable", [](CardState& s) { s.enabled = true; }, true, 1},
        {"front unit off", [](CardState& s) { s.frontUnit = false; }, false, 1},
        {"serial", [](CardState& s) { s.serial = "OTHER"; }, false, 1},
        {"unplug", [](CardState& s) { s.present = false; }, true, 0},
        {"enable while out", [](CardState& s) { s.enabled = true; }, false, 0},
        {"plug", [](CardState& s) { s.present = true; }, true, 1},
    };
    for (const Step& step : steps) {
        // step.change is a plain function pointer, copied so that the updating lambda can capture
        // it.
        auto change = step.change;
        std::string error;
        ASSERT_EQ(CardUpdateState(
                      [change](CardState& s) {
                          change(s);
                          return CARD_OK;
                      },
                      &error),
                  CARD_OK);
        EXPECT_EQ(Signalled(), step.signalled) << step.what;
        EXPECT_EQ(CardReadStatusWord(word), step.word) << step.what;
    }
}

TEST_F(DriverEvent, EveryRegisteredEventIsSetAndAnUnregisteredOneIsNot)
{
    HANDLE second = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    ASSERT_NE(Register(), nullptr);
    // Registering the same event twice returns the same word and counts as one registration; the
    // second unregister below proves it.
    ASSERT_EQ(RegisterWin32Event(kVxcHardware, second), RegisterWin32Event(kVxcHardware, second)); // twice: one registration
    SetCardShape({true, false, false, false});
    EXPECT_TRUE(Signalled());
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);

    ASSERT_EQ(UnRegisterWin32Event(kVxcHardware, second), CARD_OK);
    EXPECT_EQ(UnRegisterWin32Event(kVxcHardware, second), CARD_ERR_NOT_REGISTERED);
    SetCardShape({true, true, false, false});
    EXPECT_TRUE(Signalled());
    // An unregistered event is no longer set, while the fixture's event still is.
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_TIMEOUT);
    CloseHandle(second);
}

// A thread of this process waits on its registered event while the real
// zarn-card changes the card from another process.
TEST_F(DriverEvent, WaiterWakesWhenAnotherProcessChangesTheDriver)
{
    DWORD* word = Register();
    ASSERT_NE(word, nullptr);
    struct Step {
        const char* command;
        DWORD word;
    } steps[] = {{"disable", 0}, {"enable", 1}, {"unplug", 0}, {"plug", 1}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        DWORD waited = WAIT_FAILED, seen = 0xFFFF;
        // The waiter starts before the tool runs so that it is already blocked on the event. seen
        // starts at 0xFFFF so that a word never read shows up.
        std::thread waiter([&] {
            // kGuardMs bounds the wait only so that a broken driver cannot hang the test.
            waited = WaitForSingleObject(event_, kGuardMs);
            seen = CardReadStatusWord(word);
        });
        CardToolRun run = RunCardTool({step.command});
        // Join before checking, since the waiter writes waited and seen.
        waiter.join();
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(waited, WAIT_OBJECT_0);
        // The word read right after waking already holds the new value, because it is written
        // before the event is set.
        EXPECT_EQ(seen, step.word);
    }
}

// A program that waits for the card follows the driver from before the card
// is plugged in: its event is set when the card comes, and at every change after.
TEST_F(DriverEvent, AFollowerRegisteredWithoutACardWakesWhenTheCardComes)
{
    SetCardShape({false, true, false, false});
    // A driver with no card refuses registration, so following is the only way to wait for the
    // card.
    EXPECT_EQ(Register(), nullptr); // the driver of a card that is not there refuses
    DWORD code = CARD_ERR_STATE;
    // code starts as CARD_ERR_STATE so that the check below proves the call set it to CARD_OK.
    DWORD* word = CardEventsFollow(event_, &code);
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(code, CARD_OK);
    EXPECT_EQ(CardReadStatusWord(word), 0u);
    EXPECT_FALSE(Signalled());
    struct Step {
        const char* what;
        CardShape shape;
        bool signalled;
        DWORD word;
    } steps[] = {
        {"plugged in disabled", {true, false, false, false}, false, 0}, // the word stays 0
        {"enabled", {true, true, false, false}, true, 1},
        {"unplugged", {false, true, false, false}, true, 0},
    };
    for (const Step& step : steps) {
        SetCardShape(step.shape);
        EXPECT_EQ(Signalled(), step.signalled) << step.what;
        EXPECT_EQ(CardReadStatusWord(word), step.word) << step.what;
    }
    // A null event is refused with CARD_ERR_BAD_ARGUMENT and no word.
    EXPECT_EQ(CardEventsFollow(nullptr, &code), nullptr);
    EXPECT_EQ(code, CARD_ERR_BAD_ARGUMENT);
    // A follower is removed through CardEventsUnregister. registered_ stayed false, so TearDown
    // does not touch it.
    EXPECT_EQ(CardEventsUnregister(event_), CARD_OK);
}

} // namespace
