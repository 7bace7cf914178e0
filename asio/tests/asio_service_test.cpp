/*
 * Drives the ASIO service end to end through the device fixture. Tests open instances, send
 * requests with Send, Call or AsioTransfer, and watch WAIT_EVENT, which blocks, from a separate
 * thread through a future. A wait counts as blocked when its future is still not ready after 50
 * ms, and as ended when it becomes ready within kPatience. The simulated card is steered through
 * SetCardShape, CardAsioAdvanceClock, CardAsioPostEvent and CardAsioConfigure. The service's state
 * is read back through CardAsioOpenInstances and CardAsioBufferAddress.
 */
#include "asio/tests/asio_device_fixture.h"
#include "platform/card/tests/card_test_setup.h"
#include "platform/testing/patience.h"

#include <atomic>
#include <cstring>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;

class AsioServiceTest : public AsioDeviceTest {
  protected:
    // Sends WAIT_EVENT on its own thread, as the callback thread does.
    std::future<AsioDriverReply> WaitAsync(DWORD instance)
    {
        // A future from std::async with launch::async waits for its task when destroyed, so a wait
        // left blocked would hang the test at scope exit; tests that may leave one behind end it
        // with RELEASE_WAIT or by closing the device.
        return std::async(std::launch::async, [instance] {
            DWORD lastError = 0;
            AsioDriverReply reply;
            // Uses AsioTransfer with a local last-error word instead of Send, which records into
            // the fixture's lastError_, so the worker thread writes nothing the test thread reads;
            // the reply is returned whatever the outcome.
            AsioTransfer(AsioQor::DeviceHandle(), MakeAsioDriverRequest(ASIOFN_WAIT_EVENT, instance), reply,
                         &lastError);
            return reply;
        });
    }

    // Asks for one input buffer on channel 0 and one output buffer on channel 7, each with two
    // halves of size samples. It then copies the buffer addresses from the reply into infos and
    // returns the reply status, so callers can check a refusal.
    DWORD Create(DWORD instance, DWORD size, ASIOBufferInfo (&infos)[2])
    {
        infos[0].isInput = ASIOTrue;
        infos[0].channelNum = 0;
        infos[1].isInput = ASIOFalse;
        infos[1].channelNum = 7;
        AsioDriverRequest request = MakeAsioDriverRequest(ASIOFN_CREATE_BUFFERS, instance);
        EXPECT_TRUE(SetAsioRequestBuffers(request, infos, size));
        AsioDriverReply reply;
        EXPECT_TRUE(Send(request, reply).Succeeded());
        AsioReplyBuffers(reply, infos);
        return reply.status;
    }
};

TEST_F(AsioServiceTest, ReleaseFromAnotherThreadEndsABlockedWait)
{
    DWORD instance = OpenInstance();
    auto wait = WaitAsync(instance);
    EXPECT_EQ(wait.wait_for(50ms), std::future_status::timeout); // nothing is due: it blocks
    Call(ASIOFN_RELEASE_WAIT, instance);
    ASSERT_EQ(wait.wait_for(testing_support::kPatience), std::future_status::ready);
    AsioDriverReply reply = wait.get();
    EXPECT_EQ(reply.status, ASE_OK);
    // Word 8 of the reply carries the event code; ASIOEV_NONE marks a wait ended by a release
    // rather than by an event.
    EXPECT_EQ(AsioReplyWord(reply, 8), DWORD(ASIOEV_NONE));
}

TEST_F(AsioServiceTest, ReleaseAndCloseNeedNoCard)
{
    // Runs twice, first with the card disabled and then with it taken out; SetCardShape({})
    // restores a usable card at the start of each round so OpenInstance succeeds.
    for (bool present : {false, true}) {
        SCOPED_TRACE(present ? "disabled" : "taken out");
        SetCardShape({});
        DWORD instance = OpenInstance();
        auto wait = WaitAsync(instance);
        EXPECT_EQ(wait.wait_for(50ms), std::future_status::timeout);
        // The card goes away only after the wait has blocked, so the release must reach a waiter
        // that started while the card was there.
        SetCardShape({.present = present, .enabled = false});
        AsioDriverReply refused;
        // START needs the card and is refused as an incomplete transfer, while RELEASE_WAIT and
        // CLOSE_INSTANCE below must still complete.
        EXPECT_FALSE(Send(MakeAsioDriverRequest(ASIOFN_START, instance), refused).complete);
        Call(ASIOFN_RELEASE_WAIT, instance);
        bool ended = wait.wait_for(testing_support::kPatience) == std::future_status::ready;
        EXPECT_TRUE(ended);
        if (!ended) AsioQor::CloseDeviceDriver(); // ends the wait, so the test can end
        Call(ASIOFN_CLOSE_INSTANCE, instance);
        // Closing must leave no instance behind in either round, since the second round opens a
        // fresh one.
        EXPECT_TRUE(CardAsioOpenInstances().empty());
    }
}

TEST_F(AsioServiceTest, AnInstanceIsReachedOnlyThroughTheHandleThatOpenedIt)
{
    DWORD instance = OpenInstance();
    // A second handle to the same device, opened by this process, must be refused for the instance
    // the first handle opened.
    HANDLE other =
        CreateFile("\\\\.\\VIRUREV.VXD", 0, 0, nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    for (AsioDriverFunction fn : {ASIOFN_OPEN_INSTANCE, ASIOFN_CLOSE_INSTANCE, ASIOFN_RELEASE_WAIT,
                                  ASIOFN_SET_LATENCY, ASIOFN_WAIT_EVENT}) {
        SCOPED_TRACE(fn);
        DWORD lastError = 0;
        AsioDriverRequest request = MakeAsioDriverRequest(fn, instance);
        // param0 = 10 gives functions that read it, such as SET_LATENCY, an argument, so the
        // refusal cannot come from a missing value.
        request.param0 = 10;
        AsioDriverReply reply;
        AsioTransferResult result = AsioTransfer(other, request, reply, &lastError);
        // The transfer completes, so ownership is reported in the reply: status
        // ASE_InvalidParameter, with the owner error code as the last error.
        EXPECT_TRUE(result.complete);
        EXPECT_EQ(result.status, ASE_InvalidParameter);
        EXPECT_EQ(lastError, CARD_ASIO_ERR_NOT_OWNER);
    }
    // The refused calls leave the owning handle's instance in place, and so does closing the other
    // handle below.
    EXPECT_EQ(CardAsioOpenInstances(), std::vector<DWORD>{instance});
    Call(ASIOFN_RELEASE_WAIT, instance); // its own handle still reaches it
    EXPECT_EQ(AsioReplyWord(Call(ASIOFN_WAIT_EVENT, instance), 8), DWORD(ASIOEV_NONE));
    CloseHandle(other);
    EXPECT_EQ(CardAsioOpenInstances(), std::vector<DWORD>{instance});
}

TEST_F(AsioServiceTest, ReleaseBeforeTheWaitIsLatchedOnce)
{
    DWORD instance = OpenInstance();
    // A release with no wait pending is latched: the next WAIT_EVENT consumes it and returns
    // ASIOEV_NONE without blocking.
    Call(ASIOFN_RELEASE_WAIT, instance);
    EXPECT_EQ(AsioReplyWord(Call(ASIOFN_WAIT_EVENT, instance), 8), DWORD(ASIOEV_NONE)); // returns at once
    auto next = WaitAsync(instance);
    EXPECT_EQ(next.wait_for(50ms), std::future_status::timeout); // the latch was used up
    Call(ASIOFN_RELEASE_WAIT, instance);
    EXPECT_EQ(next.wait_for(testing_support::kPatience), std::future_status::ready);
}

TEST_F(AsioServiceTest, TheClockFeedsBufferSwitchesAlternatingHalves)
{
    DWORD instance = OpenInstance();
    ASIOBufferInfo infos[2];
    Create(instance, 480, infos); // 10 ms at 48000 Hz
    Call(ASIOFN_START, instance);
    auto wait = WaitAsync(instance);
    // 480 samples at 48000 Hz make a period of 10,000,000 ns, so 9,999,999 ns leaves the first
    // switch 1 ns short, and the next advance makes it exactly due.
    CardAsioAdvanceClock(9'999'999);
    EXPECT_EQ(wait.wait_for(50ms), std::future_status::timeout);
    CardAsioAdvanceClock(1); // the first switch is due
    ASSERT_EQ(wait.wait_for(testing_support::kPatience), std::future_status::ready);
    AsioDriverReply first = wait.get();
    EXPECT_EQ(AsioReplyWord(first, 8), DWORD(ASIOEV_BUFFER_SWITCH));
    // value0 carries the half; the first switch hands out half 0.
    EXPECT_EQ(first.value0, 0u);
    CardAsioAdvanceClock(20'000'000); // two more, both handed out in order
    // The advance makes the switches at 20 and 30 ms due, handed out as halves 1 then 0; both are
    // already queued, so each Call returns without blocking.
    for (DWORD half : {1u, 0u}) {
        AsioDriverReply reply = Call(ASIOFN_WAIT_EVENT, instance);
        EXPECT_EQ(AsioReplyWord(reply, 8), DWORD(ASIOEV_BUFFER_SWITCH));
        EXPECT_EQ(reply.value0, half);
    }
    // Queued events come before the next switch.
    ASSERT_TRUE(CardAsioPostEvent(instance, ASIOEV_ASIO_MESSAGE, 3, 9));
    CardAsioAdvanceClock(10'000'000);
    AsioDriverReply message = Call(ASIOFN_WAIT_EVENT, instance);
    EXPECT_EQ(AsioReplyWord(message, 8), DWORD(ASIOEV_ASIO_MESSAGE));
    EXPECT_EQ(message.value0, 3u);
    EXPECT_EQ(message.value2, 9u);
    EXPECT_EQ(Call(ASIOFN_WAIT_EVENT, instance).value0, 1u);
}

TEST_F(AsioServiceTest, BufferTokensBecomeTheHostsAddressesUntilDisposed)
{
    DWORD instance = OpenInstance();
    ASIOBufferInfo infos[2];
    Create(instance, 64, infos);
    // The reply leaves the direction and channel of each info as Create set them.
    EXPECT_EQ(infos[1].isInput, ASIOFalse);
    EXPECT_EQ(infos[1].channelNum, 7);
    std::set<void*> addresses;
    for (const ASIOBufferInfo& info : infos)
        for (void* buffer : info.buffers) {
            ASSERT_NE(buffer, nullptr);
            std::memset(buffer, 0x5A, 64 * CARD_ASIO_SAMPLE_BYTES); // the whole half is ours
            addresses.insert(buffer);
        }
    // Two infos with two halves each give four buffers, and all four addresses differ.
    EXPECT_EQ(addresses.size(), 4u);

    AsioDriverRequest again = MakeAsioDriverRequest(ASIOFN_CREATE_BUFFERS, instance);
    SetAsioRequestBuffers(again, infos, 64);
    AsioDriverReply refused;
    EXPECT_EQ(Send(again, refused).status, ASE_InvalidMode); // dispose first

    Call(ASIOFN_DISPOSE_BUFFERS, instance);
    // The tokens 1 to 4 handed out at create time resolve to no address once the buffers are
    // disposed.
    for (DWORD token = 1; token <= 4; ++token)
        EXPECT_EQ(CardAsioBufferAddress(token), nullptr);
}

TEST_F(AsioServiceTest, CreateBuffersRefusesWhatTheCardCannotDo)
{
    DWORD instance = OpenInstance();
    struct Case {
        const char* what;
        LONG channel;
        LONG isInput;
        DWORD size;
        ASIOError status;
    } cases[] = {
        {"channel 8 of 8", 8, ASIOTrue, 256, ASE_InvalidParameter},
        {"negative channel", -1, ASIOFalse, 256, ASE_InvalidParameter},
        {"direction 2", 0, 2, 256, ASE_InvalidParameter},
        {"size off the granularity", 0, ASIOTrue, 250, ASE_InvalidMode},
        {"size below the minimum", 0, ASIOTrue, 32, ASE_InvalidMode},
        {"size above the maximum", 0, ASIOTrue, 8208, ASE_InvalidMode},
    };
    // Each request carries a single info, so each case trips one check. 8208 is 8192 + 16, just
    // past the largest size that the layout test sees reported.
    for (const Case& c : cases) {
        ASIOBufferInfo info;
        info.channelNum = c.channel;
        info.isInput = c.isInput;
        AsioDriverRequest request = MakeAsioDriverRequest(ASIOFN_CREATE_BUFFERS, instance);
        SetAsioRequestBuffers(request, std::span(&info, 1), c.size);
        AsioDriverReply reply;
        EXPECT_EQ(Send(request, reply).status, c.status) << c.what;
    }
    // One info more than the request can hold makes SetAsioRequestBuffers refuse, leaving the
    // count word param0 at 0 instead of a partial list.
    std::vector<ASIOBufferInfo> tooMany(CARD_ASIO_MAX_BUFFER_INFOS + 1);
    AsioDriverRequest request = MakeAsioDriverRequest(ASIOFN_CREATE_BUFFERS, instance);
    EXPECT_FALSE(SetAsioRequestBuffers(request, tooMany, 256));
    EXPECT_EQ(request.param0, 0u);
}

TEST_F(AsioServiceTest, ClockSourcesNeverOverrunTheHostsArray)
{
    CardAsioConfig config = CardAsioCurrentConfig();
    config.clockSources = {"Internal", "S/PDIF In", "Word Clock"};
    CardAsioConfigure(config);
    // The host offers room for one entry; clocks[1] is a guard whose index 99 shows whether the
    // copy ran past that room.
    ASIOClockSource clocks[2];
    clocks[1].index = 99;
    AsioDriverRequest request = MakeAsioDriverRequest(ASIOFN_GET_CLOCK_SOURCES, 0);
    // param0 tells the service how many entries the host can take.
    request.param0 = 1;
    AsioDriverReply reply;
    ASSERT_TRUE(Send(request, reply).Succeeded());
    // The returned count is all three configured sources, though only one entry is copied; the
    // first source is the current one.
    EXPECT_EQ(AsioReplyClockSources(reply, clocks, 1), 3u);
    EXPECT_STREQ(clocks[0].name, "Internal");
    EXPECT_EQ(clocks[0].isCurrentSource, ASIOTrue);
    EXPECT_EQ(clocks[1].index, 99); // untouched
}

TEST_F(AsioServiceTest, ClosingTheDeviceClosesItsInstancesAndEndsTheirWaits)
{
    DWORD instance = OpenInstance();
    // OPEN_INSTANCE sent with an open instance closes that instance and answers a new number in
    // word 8.
    DWORD reopened = AsioReplyWord(Call(ASIOFN_OPEN_INSTANCE, instance), 8);
    EXPECT_NE(reopened, instance);
    EXPECT_EQ(CardAsioOpenInstances(), std::vector<DWORD>{reopened}); // the old one was handed back
    auto wait = WaitAsync(reopened);
    EXPECT_EQ(wait.wait_for(50ms), std::future_status::timeout);
    // Closing the device ends the pending wait with ASE_InvalidMode and drops the open instances.
    AsioQor::CloseDeviceDriver();
    ASSERT_EQ(wait.wait_for(testing_support::kPatience), std::future_status::ready);
    EXPECT_EQ(wait.get().status, ASE_InvalidMode);
    EXPECT_TRUE(CardAsioOpenInstances().empty());
}

TEST_F(AsioServiceTest, ARateChangeReachesTheOtherInstancesAsAnEvent)
{
    // Both instances share the card's rate. The instance that sets it gets no event, while the
    // other receives ASIOEV_SAMPLE_RATE_CHANGED.
    DWORD setter = OpenInstance(), other = OpenInstance();
    AsioDriverRequest request = MakeAsioDriverRequest(ASIOFN_SET_SAMPLE_RATE, setter);
    SetAsioRequestRate(request, 44100);
    AsioDriverReply reply;
    ASSERT_TRUE(Send(request, reply).Succeeded());
    EXPECT_EQ(AsioReplyWord(Call(ASIOFN_WAIT_EVENT, other), 8), DWORD(ASIOEV_SAMPLE_RATE_CHANGED));
    // GET_SAMPLE_RATE sent with instance 0 reads the card's rate, now 44100, in word 8.
    EXPECT_EQ(AsioReplyWord(Call(ASIOFN_GET_SAMPLE_RATE, 0), 8), 44100u);
    auto wait = WaitAsync(setter); // its own change is no news to the setter
    EXPECT_EQ(wait.wait_for(50ms), std::future_status::timeout);
    // Only a release ends the setter's wait, showing that no event was queued for it.
    Call(ASIOFN_RELEASE_WAIT, setter);
    EXPECT_EQ(wait.wait_for(testing_support::kPatience), std::future_status::ready);
}

} // namespace
