// Every request the driver object sends, each answered whole, refused (a
// complete reply with status -999 and error 77) and cut short (a reply of
// the wrong length): what the object then hands the host, what it returns
// and what its last error becomes.

#include "asio/asio_request_rules.h"
#include "asio/tests/asio_driver_fixture.h"

#include <algorithm>
#include <functional>
#include <set>

namespace {

// Checks, for every request function the driver object sends to the card, how it uses a whole
// reply, a refused reply and a reply one byte short. For each case it checks whether the host got
// results, what ASIO result was returned and what the object's last error became. Each case brings
// a fresh object to a stage (made, opened, buffered or started), sets the last error to a known
// marker once opened, plants a one-request fault, then makes the call. The expectations come from
// AsioReplyUseOf, so a request's rule and its observed behaviour must agree. A final count makes
// every rule in kAsioRequestRules have a case.
enum class Stage { Made, Opened, Buffered, Started };

// What one call showed: whether the host got results, and the ASIO result
// when the operation returns one.
struct Seen {
    // True when the call put the card's answer into what the host sees; returned stays empty for
    // calls that give no ASIOError.
    bool resultsUsed = false;
    std::optional<ASIOError> returned;
};

// The function whose request is faulted, the stage the object is brought to first, and the call
// that sends that request.
struct RequestCase {
    AsioDriverFunction function;
    Stage setup;
    std::function<Seen(AsioQor&, RecordingHost&)> call;
};

enum class Outcome { Whole, Refused, Incomplete };

// A value that no request produces, so it can only be left over from Mark.
constexpr DWORD kMarker = 55;       // the last error before the call
constexpr DWORD kRefusedError = 77; // the refused reply's error

// For calls whose only result is their status: nothing counts as used results.
Seen StatusOf(ASIOError status)
{
    return {false, status};
}

// The callback thread's first wait is the one under test (planted before
// init starts the thread); two events queued after it, the first taken by
// that wait, the second by the next.
Seen TwoEvents(AsioQor& driver, RecordingHost& host)
{
    EXPECT_EQ(driver.init(nullptr), ASIOTrue);
    ASIOBufferInfo infos[1] = {{ASIOFalse, 0, {}}};
    ASIOCallbacks callbacks = RecordingHost::Callbacks();
    EXPECT_EQ(driver.createBuffers(infos, 1, 256, &callbacks), ASE_OK);
    for (DWORD selector : {11u, 12u})
        EXPECT_TRUE(CardAsioPostEvent(driver.Instance(), ASIOEV_ASIO_MESSAGE, selector, 0));
    // Waiting for selector 12 makes sure both waits have finished before the calls are read.
    EXPECT_TRUE(host.WaitForCall("asioMessage 12 0"));
    auto calls = host.Calls();
    // Results count as used when the event taken by the faulted first wait, selector 11, reached
    // the host.
    return {std::find(calls.begin(), calls.end(), "asioMessage 11 0") != calls.end(), std::nullopt};
}

const RequestCase kCases[] = {
    {ASIOFN_OPEN_INSTANCE, Stage::Made,
     [](AsioQor& d, RecordingHost&) {
         // The open request only happens inside init, so the case starts from a made object. Init
         // reporting success must match the object holding a non-zero instance.
         ASIOBool opened = d.init(nullptr);
         EXPECT_EQ(opened != ASIOFalse, d.Instance() != 0);
         return Seen{d.Instance() != 0, std::nullopt};
     }},
    {ASIOFN_SET_LATENCY, Stage::Made,
     [](AsioQor& d, RecordingHost&) {
         // Init sends the latency request after opening, but init's own result does not depend on
         // it.
         EXPECT_EQ(d.init(nullptr), ASIOTrue); // its outcome only reaches the last error
         return Seen{};
     }},
    {ASIOFN_GET_DRIVER_NAME, Stage::Opened,
     [](AsioQor& d, RecordingHost&) {
         // A name still reading "untouched" means the host got no name from the reply.
         char name[32] = "untouched";
         d.getDriverName(name);
         return Seen{std::string(name) != "untouched", std::nullopt};
     }},
    {ASIOFN_GET_DRIVER_VERSION, Stage::Opened,
     [](AsioQor& d, RecordingHost&) {
         return Seen{d.getDriverVersion() == 1, std::nullopt};
     }},
    {ASIOFN_GET_CHANNELS, Stage::Opened,
     [](AsioQor& d, RecordingHost&) {
         LONG in = -7, out = -7;
         ASIOError status = d.getChannels(&in, &out);
         // Both counts are filled, or neither is.
         EXPECT_EQ(in == 8, out == 8);
         return Seen{in == 8, status};
     }},
    {ASIOFN_GET_LATENCIES, Stage::Opened,
     [](AsioQor& d, RecordingHost&) {
         LONG in = -7, out = -7;
         ASIOError status = d.getLatencies(&in, &out);
         EXPECT_EQ(in != -7, out != -7);
         return Seen{in != -7, status};
     }},
    {ASIOFN_GET_BUFFER_SIZE, Stage::Opened,
     [](AsioQor& d, RecordingHost&) {
         LONG min = -7, max = -7, preferred = -7, granularity = -7;
         ASIOError status = d.getBufferSize(&min, &max, &preferred, &granularity);
         // All four values must match the card's answers for the results to count as used.
         return Seen{min == 64 && max == 8192 && preferred == 1920 && granularity == 16, status};
     }},
    {ASIOFN_CAN_SAMPLE_RATE, Stage::Opened,
     [](AsioQor& d, RecordingHost&) { return StatusOf(d.canSampleRate(44100.0)); }},
    {ASIOFN_GET_SAMPLE_RATE, Stage::Opened,
     [](AsioQor& d, RecordingHost&) {
         ASIOSampleRate rate = -1;
         ASIOError status = d.getSampleRate(&rate);
         return Seen{rate == 48000.0, status};
     }},
    {ASIOFN_SET_SAMPLE_RATE, Stage::Opened,
     [](AsioQor& d, RecordingHost&) { return StatusOf(d.setSampleRate(48000.0)); }},
    {ASIOFN_GET_CLOCK_SOURCES, Stage::Opened,
     [](AsioQor& d, RecordingHost&) {
         ASIOClockSource clocks[2];
         std::strcpy(clocks[0].name, "untouched");
         LONG count = 2;
         ASIOError status = d.getClockSources(clocks, &count);
         // The first name is changed only when the reply is used, and then it must read
         // "Internal".
         EXPECT_EQ(count != 2 || std::string(clocks[0].name) != "untouched",
                   std::string(clocks[0].name) == "Internal");
         return Seen{std::string(clocks[0].name) == "Internal", status};
     }},
    {ASIOFN_SET_CLOCK_SOURCE, Stage::Opened,
     [](AsioQor& d, RecordingHost&) { return StatusOf(d.setClockSource(0)); }},
    {ASIOFN_GET_CHANNEL_INFO, Stage::Opened,
     [](AsioQor& d, RecordingHost&) {
         ASIOChannelInfo info;
         info.channel = 2;
         info.isInput = ASIOTrue;
         ASIOError status = d.getChannelInfo(&info);
         // Channel 2 of the inputs is named "Zarn In 3" only when the reply was used.
         return Seen{std::string(info.name) == "Zarn In 3", status};
     }},
    {ASIOFN_CREATE_BUFFERS, Stage::Opened,
     [](AsioQor& d, RecordingHost&) {
         ASIOBufferInfo infos[1] = {{ASIOFalse, 0, {}}};
         ASIOCallbacks callbacks = RecordingHost::Callbacks();
         ASIOError status = d.createBuffers(infos, 1, 256, &callbacks);
         // A non-null buffer pointer shows that the driver handed the host its buffers.
         return Seen{infos[0].buffers[0] != nullptr, status};
     }},
    {ASIOFN_OUTPUT_READY, Stage::Buffered,
     [](AsioQor& d, RecordingHost&) { return StatusOf(d.outputReady()); }},
    {ASIOFN_START, Stage::Buffered, [](AsioQor& d, RecordingHost&) { return StatusOf(d.start()); }},
    {ASIOFN_GET_SAMPLE_POSITION, Stage::Started,
     [](AsioQor& d, RecordingHost&) {
         ASIOSamples position{7, 7};
         ASIOTimeStamp stamp{7, 7};
         ASIOError status = d.getSamplePosition(&position, &stamp);
         // Both parts of the position must come back as 0 after the preset 7s; otherwise the
         // results were not used.
         return Seen{position.lo == 0 && position.hi == 0, status};
     }},
    {ASIOFN_WAIT_EVENT, Stage::Made, &TwoEvents},
    {ASIOFN_STOP, Stage::Started, [](AsioQor& d, RecordingHost&) { return StatusOf(d.stop()); }},
    {ASIOFN_DISPOSE_BUFFERS, Stage::Buffered,
     [](AsioQor& d, RecordingHost&) { return StatusOf(d.disposeBuffers()); }},
};

class AsioRequestRulesTest : public AsioDriverTest {
  protected:
    // Made needs no step and Opened only init; Buffered and Started use the fixture's Prepare, and
    // Started also starts the stream.
    void Bring(AsioQor& driver, Stage setup)
    {
        if (setup == Stage::Made) return;
        if (setup == Stage::Opened) {
            ASSERT_EQ(driver.init(nullptr), ASIOTrue);
            return;
        }
        Prepare(driver);
        if (setup == Stage::Started) {
            ASSERT_EQ(driver.start(), ASE_OK);
        }
    }

    // Leaves kMarker as the object's last error.
    static void Mark(AsioQor& driver)
    {
        // The marker is set through a refused version request, so its error value becomes the last
        // error.
        Plant(ASIOFN_GET_DRIVER_VERSION, Outcome::Refused, kMarker);
        driver.getDriverVersion();
        ASSERT_EQ(driver.LastError(), kMarker);
    }

    static void Plant(AsioDriverFunction function, Outcome outcome, DWORD error = kRefusedError)
    {
        // A whole reply needs no fault; the simulated card answers normally.
        if (outcome == Outcome::Whole) return;
        CardDeviceFault fault;
        fault.asioFunction = function;
        if (outcome == Outcome::Refused) {
            fault.asioStatus = ASE_HWMalfunction;
            fault.asioError = error;
        } else {
            // One byte short of a full reply makes the transfer incomplete without a status being
            // refused.
            fault.bytesReturned = sizeof(AsioDriverReply) - 1;
        }
        CardDeviceInjectFault(CardDriverIoctl::ASIO, fault);
    }
};

TEST_F(AsioRequestRulesTest, EveryRequestUsesItsReplyByItsRuleAndLeavesTheLastError)
{
    std::set<AsioDriverFunction> covered;
    for (const RequestCase& c : kCases) {
        covered.insert(c.function);
        // The rule for this function decides every expectation below.
        const AsioReplyUse use = AsioReplyUseOf(c.function);
        for (Outcome outcome : {Outcome::Whole, Outcome::Refused, Outcome::Incomplete}) {
            SCOPED_TRACE(testing::Message() << "function " << c.function << " outcome " << int(outcome));
            RecordingHost host;
            Driver driver;
            Bring(*driver, c.setup);
            // A made object has sent nothing, so its last error stays at 0 and it is not marked.
            if (c.setup != Stage::Made) Mark(*driver);
            Plant(c.function, outcome);
            // The log is cleared after setup, so Sent counts only the requests sent by the call
            // under test.
            CardDeviceClearRequests();
            Seen seen = c.call(*driver, host);
            // The callback thread waits repeatedly, so the wait request is sent at least twice;
            // every other call sends its request once.
            if (c.function == ASIOFN_WAIT_EVENT) {
                EXPECT_GE(Sent(c.function).size(), 2u);
            } else {
                EXPECT_EQ(Sent(c.function).size(), 1u);
            }

            // StatusOnly requests never pass on results. A whole reply always does. A refused
            // reply does only under WhenComplete, where a complete reply is used even though its
            // status is refused.
            bool expectUsed = use != AsioReplyUse::StatusOnly &&
                              (outcome == Outcome::Whole ||
                               (outcome == Outcome::Refused && use == AsioReplyUse::WhenComplete));
            EXPECT_EQ(seen.resultsUsed, expectUsed);
            if (seen.returned) {
                // Whole gives ASE_OK, refused passes on the planted ASE_HWMalfunction, and one
                // byte short gives ASE_NotPresent.
                ASIOError expected = outcome == Outcome::Whole     ? ASE_OK
                                     : outcome == Outcome::Refused ? ASE_HWMalfunction
                                                                   : ASE_NotPresent;
                EXPECT_EQ(*seen.returned, expected);
            }
            DWORD before = c.setup == Stage::Made ? 0 : kMarker;
            // A whole reply leaves the earlier error (0 or 55); a refused one sets 77; a short one
            // sets kAsioIncompleteTransfer.
            DWORD expectedError = outcome == Outcome::Whole     ? before
                                  : outcome == Outcome::Refused ? kRefusedError
                                                                : kAsioIncompleteTransfer;
            EXPECT_EQ(driver->LastError(), expectedError);
        }
    }
    // The two requests of the object's end have no results and no caller to
    // report to: whatever they answer, both go out and the instance closes.
    for (Outcome outcome : {Outcome::Refused, Outcome::Incomplete}) {
        Driver driver;
        Prepare(*driver);
        const DWORD instance = driver->Instance();
        Plant(ASIOFN_RELEASE_WAIT, outcome);
        Plant(ASIOFN_CLOSE_INSTANCE, outcome);
        CardDeviceClearRequests();
        // Releasing the last reference sends the release-wait and close requests.
        driver.Release();
        EXPECT_EQ(Sent(ASIOFN_RELEASE_WAIT).size(), 1u);
        EXPECT_EQ(Sent(ASIOFN_CLOSE_INSTANCE).size(), 1u);
        auto open = CardAsioOpenInstances();
        // The instance is gone from the card's open list even though both requests failed.
        EXPECT_EQ(std::count(open.begin(), open.end(), instance), 0);
    }
    covered.insert(ASIOFN_RELEASE_WAIT);
    covered.insert(ASIOFN_CLOSE_INSTANCE);
    // The two end requests are added by hand, and the total must equal the number of rules, so a
    // new rule without a case fails here.
    EXPECT_EQ(covered.size(), std::size(kAsioRequestRules));
}

} // namespace
