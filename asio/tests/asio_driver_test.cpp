// The driver object made directly: opening and reopening, the buffers it
// refuses before anything is sent, the clock sources it copies, its callback
// thread on the card's clock, and stopping it while it runs.

#include "asio/asio_callback_thread.h"
#include "asio/tests/asio_driver_fixture.h"
#include "platform/card/tests/card_test_setup.h"
#include "platform/com/classfactory.h"
#include "platform/testing/patience.h"

#include <filesystem>
#include <fstream>
#include <future>
#include <pthread.h>
#include <random>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

size_t ThreadsOfThisProcess()
{
    size_t threads = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++threads;
    return threads;
}

TEST_F(AsioDriverTest, InitOpensAnInstanceSendsTheLatencyAndStartsOneThread)
{
    const size_t threadsBefore = ThreadsOfThisProcess();
    Driver driver;
    EXPECT_EQ(driver->Latency(), 40u); // nothing stored: the default
    CardDeviceClearRequests();
    ASSERT_EQ(driver->init(nullptr), ASIOTrue);
    const DWORD first = driver->Instance();
    EXPECT_NE(first, 0u);
    auto latency = Sent(ASIOFN_SET_LATENCY);
    ASSERT_EQ(latency.size(), 1u);
    EXPECT_EQ(RequestWord(latency[0], 8), first);
    EXPECT_EQ(RequestWord(latency[0], 12), 40u);
    EXPECT_EQ(ThreadsOfThisProcess(), threadsBefore + 1);

    // A second init gives the first instance back, names it in the open, and
    // keeps the one thread, which then waits on the new instance.
    CardDeviceClearRequests();
    ASSERT_EQ(driver->init(nullptr), ASIOTrue);
    const DWORD second = driver->Instance();
    EXPECT_NE(second, first);
    auto closed = Sent(ASIOFN_CLOSE_INSTANCE);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(RequestWord(closed[0], 8), first);
    auto opened = Sent(ASIOFN_OPEN_INSTANCE);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(RequestWord(opened[0], 8), first);
    EXPECT_EQ(CardAsioOpenInstances(), std::vector<DWORD>{second});
    EXPECT_EQ(ThreadsOfThisProcess(), threadsBefore + 1);
    ASIOCallbacks callbacks = RecordingHost::Callbacks();
    ASSERT_EQ(driver->createBuffers(nullptr, 0, 0, &callbacks), ASE_InvalidParameter);
    ASSERT_TRUE(CardAsioPostEvent(second, ASIOEV_ASIO_MESSAGE, 8, 2));
    EXPECT_TRUE(host_.WaitForCall("asioMessage 8 2"));

    driver.Release();
    EXPECT_TRUE(CardAsioOpenInstances().empty());
    // The thread has ended; the system may list it a moment longer.
    EXPECT_TRUE(testing_support::Eventually([&] { return ThreadsOfThisProcess() == threadsBefore; }));
}

TEST_F(AsioDriverTest, InitFailsWithoutACardAndTheObjectThenSendsNothingAtItsEnd)
{
    SetCardShape({.present = false});
    {
        Driver driver;
        EXPECT_EQ(driver->init(nullptr), ASIOFalse);
        EXPECT_EQ(driver->LastError(), kAsioIncompleteTransfer);
        EXPECT_EQ(driver->Instance(), 0u);
        EXPECT_EQ(driver->getDriverVersion(), 0);
        CardDeviceClearRequests();
    }
    EXPECT_TRUE(CardDeviceRequests().empty());
    SetCardShape({});
}

TEST_F(AsioDriverTest, CreateBuffersRefusesWhatTheRequestCannotHoldBeforeSendingIt)
{
    Driver driver;
    ASSERT_EQ(driver->init(nullptr), ASIOTrue);
    struct Case {
        const char* what;
        LONG count;
        LONG isInput;
        LONG channel;
    } cases[] = {
        {"33 channels", 33, ASIOFalse, 0}, {"no channel", 0, ASIOFalse, 0},
        {"-1 channels", -1, ASIOFalse, 0}, {"output 8 of 8", 1, ASIOFalse, 8},
        {"input -1", 1, ASIOTrue, -1},     {"direction 2", 1, 2, 0},
    };
    std::vector<ASIOBufferInfo> infos(40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (ASIOBufferInfo& info : infos)
            info = ASIOBufferInfo{ASIOFalse, 0, {&infos, &infos}};
        infos[0].isInput = c.isInput;
        infos[0].channelNum = c.channel;
        CardDeviceClearRequests();
        ASIOCallbacks callbacks = RecordingHost::Callbacks();
        EXPECT_EQ(driver->createBuffers(infos.data(), c.count, 256, &callbacks), ASE_InvalidParameter);
        EXPECT_TRUE(Sent(ASIOFN_CREATE_BUFFERS).empty());
        EXPECT_EQ(infos[0].buffers[0], &infos); // the host's records stay as they were
    }
    // 32 channels fit in one request.
    for (LONG i = 0; i < 32; ++i)
        infos[size_t(i)] = ASIOBufferInfo{i < 16 ? ASIOTrue : ASIOFalse, i % 8, {}};
    CardAsioConfig config = CardAsioCurrentConfig();
    config.inputs = config.outputs = 16;
    CardAsioConfigure(config);
    for (LONG i = 0; i < 32; ++i)
        infos[size_t(i)].channelNum = i % 16;
    ASIOCallbacks callbacks = RecordingHost::Callbacks();
    EXPECT_EQ(driver->createBuffers(infos.data(), 32, 256, &callbacks), ASE_OK);
    EXPECT_NE(infos[31].buffers[1], nullptr);
    // The callbacks of a refused call are kept.
    ASSERT_TRUE(CardAsioPostEvent(driver->Instance(), ASIOEV_ASIO_MESSAGE, 5, 6));
    EXPECT_TRUE(host_.WaitForCall("asioMessage 5 6"));
}

TEST_F(AsioDriverTest, ClockSourcesNeverOverrunTheHostsArrayNorTheReply)
{
    CardAsioConfig config = CardAsioCurrentConfig();
    config.clockSources.clear();
    for (int i = 0; i < 40; ++i)
        config.clockSources.push_back("Clock " + std::to_string(i));
    CardAsioConfigure(config);
    Driver driver;
    ASSERT_EQ(driver->init(nullptr), ASIOTrue);
    struct Case {
        LONG capacity;
        size_t copied;
    } cases[] = {{1, 1}, {3, 3}, {40, 34}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        std::vector<ASIOClockSource> clocks(41);
        for (ASIOClockSource& clock : clocks)
            clock.index = -5;
        LONG count = c.capacity;
        EXPECT_EQ(driver->getClockSources(clocks.data(), &count), ASE_OK);
        EXPECT_EQ(count, 40);
        for (size_t i = 0; i < clocks.size(); ++i)
            EXPECT_EQ(clocks[i].index == -5, i >= c.copied) << i;
    }
    EXPECT_EQ(driver->getClockSources(nullptr, nullptr), ASE_InvalidParameter);
}

TEST_F(AsioDriverTest, TheHostsCallbacksFollowTheCardsClockInOrder)
{
    Driver driver;
    ASSERT_EQ(driver->init(nullptr), ASIOTrue);
    // An event before createBuffers finds no callback and is dropped.
    ASSERT_TRUE(CardAsioPostEvent(driver->Instance(), ASIOEV_ASIO_MESSAGE, 1, 1));
    ASSERT_TRUE(
        testing_support::Eventually([&] { return CardAsioWaitsWithNothingQueued(driver->Instance()); }));
    Prepare(*driver, 480); // 10 ms at 48000 Hz
    ASSERT_EQ(driver->start(), ASE_OK);
    for (int i = 0; i < 4; ++i) {
        CardAsioAdvanceClock(10'000'000);
        ASSERT_TRUE(host_.WaitForCalls(size_t(i) + 1));
    }
    ASSERT_EQ(driver->setSampleRate(44100.0), ASE_OK); // no news to the object that set it
    ASSERT_TRUE(CardAsioPostEvent(driver->Instance(), ASIOEV_SAMPLE_RATE_CHANGED, 0, 0));
    ASSERT_TRUE(CardAsioPostEvent(driver->Instance(), ASIOEV_ASIO_MESSAGE, 3, 0));
    ASSERT_TRUE(CardAsioPostEvent(driver->Instance(), static_cast<AsioDriverEvent>(9), 0, 0));
    ASSERT_TRUE(host_.WaitForCalls(6));
    ASIOSamples position;
    ASIOTimeStamp stamp;
    ASSERT_EQ(driver->getSamplePosition(&position, &stamp), ASE_OK);
    EXPECT_EQ(position.lo, 4u * 480);
    EXPECT_EQ(stamp.lo, 40'000'000u); // the fourth switch, 40 ms after the start
    EXPECT_EQ(driver->stop(), ASE_OK);
    EXPECT_EQ(host_.Calls(),
              (std::vector<std::string>{"bufferSwitch 0 1", "bufferSwitch 1 1", "bufferSwitch 0 1",
                                        "bufferSwitch 1 1", "sampleRateDidChange 44100", "asioMessage 3 0"}));
}

TEST_F(AsioDriverTest, AFailedWaitPausesInsteadOfSpinningAndStoppingStillEndsIt)
{
    Driver driver;
    Prepare(*driver);
    ASSERT_EQ(driver->start(), ASE_OK);
    SetCardShape({.present = false});
    // Ends the wait when one is pending; every wait after it fails.
    ASSERT_TRUE(CardAsioPostEvent(driver->Instance(), ASIOEV_ASIO_MESSAGE, 1, 1));
    // It keeps trying, one try a pause: of six tries begun from now on, at
    // most one (the wait that took the event) is followed by no pause, so
    // the first and the last lie at least four pauses apart; a spin would
    // make them at once.
    CardDeviceClearRequests();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(testing_support::Eventually([] { return Sent(ASIOFN_WAIT_EVENT).size() >= 6; }));
    EXPECT_GE(std::chrono::steady_clock::now() - start,
              4 * std::chrono::milliseconds(kAsioFailedWaitPauseMs));
    // The pause ends at the stop: the release does not wait for the card.
    auto released = std::async(std::launch::async, [&] { driver.Release(); });
    EXPECT_EQ(released.wait_for(testing_support::kPatience), std::future_status::ready)
        << "the release hangs";
    SetCardShape({});
}

// The card taken away under a running stream and given back: the buffers of
// that time are lost, and the host hears it (the resync request of the ASIO
// interface) before the next buffer switch, whether the card went and came
// back while the driver's wait was pending or while its waits failed.
TEST_F(AsioDriverTest, BuffersLostWhileTheCardWasAwayAreToldAsAResyncRequest)
{
    struct Case {
        const char* what;
        CardShape away;
        bool clockMovesWhileAway; // the waits fail meanwhile
    } cases[] = {
        {"disabled during a wait", {.enabled = false}, false},
        {"unplugged during a wait", {.present = false}, false},
        {"disabled for two seconds", {.enabled = false}, true},
        {"unplugged for two seconds", {.present = false}, true},
    };
    const std::string resync = "asioMessage " + std::to_string(kAsioResyncRequest) + " 0";
    for (const Case& c : cases) {
        const size_t before = host_.Calls().size();
        Driver driver;
        Prepare(*driver, 480);
        ASSERT_EQ(driver->setSampleRate(48000.0), ASE_OK); // a switch every 10 ms
        ASSERT_EQ(driver->start(), ASE_OK);
        CardAsioAdvanceClock(10'000'000);
        ASSERT_TRUE(host_.WaitForCalls(before + 1)) << c.what;
        ASSERT_TRUE(testing_support::Eventually([&] {
            return CardAsioWaitsWithNothingQueued(driver->Instance());
        })) << c.what;
        SetCardShape(c.away);
        if (c.clockMovesWhileAway) {
            CardDeviceClearRequests();
            CardAsioAdvanceClock(2'000'000'000);
            // The pending wait ends without a switch, and the next ones fail.
            ASSERT_TRUE(testing_support::Eventually([] { return Sent(ASIOFN_WAIT_EVENT).size() >= 2; }))
                << c.what;
        }
        SetCardShape({});
        CardAsioAdvanceClock(10'000'000);
        ASSERT_TRUE(host_.WaitForCalls(before + 3)) << c.what;
        const std::vector<std::string> calls = host_.Calls();
        EXPECT_EQ(calls[before], "bufferSwitch 0 1") << c.what;
        EXPECT_EQ(calls[before + 1], resync) << c.what;
        EXPECT_EQ(calls[before + 2].rfind("bufferSwitch", 0), 0u) << c.what << ": " << calls[before + 2];
        EXPECT_EQ(driver->stop(), ASE_OK);
    }
}

// Stop and release while the callback thread runs its rounds, on the real
// clock with 64-sample buffers (a switch every 1.3 ms): at once, or as soon
// as the host has had one or two more calls, when the thread has just left
// the host and goes on with its round: never a hang.
TEST_F(AsioDriverTest, StopAndReleaseRaceTheCallbackThreadWithoutAHang)
{
    CardAsioUseRealClock();
    std::mt19937 random(58);
    std::uniform_int_distribution<size_t> callsFirst(0, 2);
    size_t switches = 0;
    for (int round = 0; round < 1000; ++round) {
        Driver driver;
        Prepare(*driver, 64);
        const size_t before = host_.Calls().size();
        ASSERT_EQ(driver->start(), ASE_OK);
        ASSERT_TRUE(host_.WaitForCalls(before + callsFirst(random))) << round;
        if (round % 2 == 0) driver->stop();
        if (round % 4 == 0) driver->disposeBuffers();
        driver.Release();
        ASSERT_TRUE(CardAsioOpenInstances().empty()) << round;
    }
    for (const std::string& call : host_.Calls())
        switches += call.rfind("bufferSwitch", 0) == 0;
    EXPECT_GT(switches, 100u); // the rounds really raced running threads
}

// A host frees its buffers once stop() or disposeBuffers() returns, so a
// buffer switch under way must have returned by then. The host's switch
// holds on while the end runs on a thread of its own, until the end has
// either returned (too early) or waits for the switch: asleep on a lock
// that the switch's thread holds.
std::atomic<bool> g_switchEntered{false}, g_endReturned{false}, g_letTheSwitchGo{false};
std::atomic<bool> g_switchOutlivedTheEnd{false};
std::atomic<pid_t> g_switchThread{0};

void SwitchThatOutlastsTheEnd(LONG, ASIOBool)
{
    if (g_switchEntered.exchange(true)) return;
    g_switchThread = ::gettid();
    g_letTheSwitchGo.wait(false);
    g_switchOutlivedTheEnd = g_endReturned.load();
}

// Whether thread `sleeper` of this process sleeps in the wait for a mutex
// (a futex wait on a contended pthread mutex's word) that thread `holder` holds.
bool SleepsOnAMutexHeldBy(pid_t sleeper, pid_t holder)
{
    // "<number> <argument 1> ... <argument 6> <stack> <pc>" while in a system call.
    std::ifstream in("/proc/self/task/" + std::to_string(sleeper) + "/syscall");
    long number = -1;
    std::string word, operation, expected;
    if (!(in >> number >> word >> operation >> expected) || number != SYS_futex) return false;
    if (std::stoul(expected, nullptr, 16) != 2) return false; // the value of a contended lock
    const auto* mutex = reinterpret_cast<pthread_mutex_t*>(std::stoul(word, nullptr, 16));
    return __atomic_load_n(&mutex->__data.__owner, __ATOMIC_RELAXED) == holder;
}

TEST_F(AsioDriverTest, StopAndDisposeReturnOnlyAfterABufferSwitchUnderWay)
{
    for (const bool dispose : {false, true}) {
        const char* const end = dispose ? "disposeBuffers" : "stop";
        g_switchEntered = g_endReturned = g_letTheSwitchGo = g_switchOutlivedTheEnd = false;
        g_switchThread = 0;
        Driver driver;
        ASSERT_EQ(driver->init(nullptr), ASIOTrue);
        buffers_[0] = ASIOBufferInfo{ASIOFalse, 0, {}};
        ASIOCallbacks callbacks = RecordingHost::Callbacks();
        callbacks.bufferSwitch = &SwitchThatOutlastsTheEnd;
        ASSERT_EQ(driver->createBuffers(buffers_, 1, 480, &callbacks), ASE_OK);
        ASSERT_EQ(driver->start(), ASE_OK);
        CardAsioAdvanceClock(10'000'000);
        ASSERT_TRUE(testing_support::Eventually([] { return g_switchThread.load() != 0; }));
        std::atomic<pid_t> ender{0};
        std::thread ending([&] {
            ender = ::gettid();
            EXPECT_EQ(dispose ? driver->disposeBuffers() : driver->stop(), ASE_OK) << end;
            g_endReturned = true;
        });
        const bool settled = testing_support::Eventually([&] {
            return g_endReturned.load() || (ender.load() != 0 && SleepsOnAMutexHeldBy(ender, g_switchThread));
        });
        g_letTheSwitchGo = true;
        g_letTheSwitchGo.notify_all();
        ending.join();
        driver.Release();
        EXPECT_TRUE(settled) << end << " neither returned nor waited for the switch";
        EXPECT_FALSE(g_switchOutlivedTheEnd) << end << " returned while the switch was under way";
    }
}

TEST_F(AsioDriverTest, AnswersBothDriverIdsAndEveryFutureSelector)
{
    Driver driver;
    for (const IID& iid : {CLSID_AsioQor, IID_AsioQorDriver, IID_IUnknown}) {
        void* answer = nullptr;
        ASSERT_EQ(driver->QueryInterface(iid, &answer), S_OK);
        EXPECT_EQ(answer, static_cast<IASIO*>(&*driver));
        static_cast<IUnknown*>(answer)->Release();
    }
    void* none = &none;
    EXPECT_EQ(driver->QueryInterface(IID_IClassFactory, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    for (LONG selector : {0, 1, 0x23111961, 0x23111983, -1})
        EXPECT_EQ(driver->future(selector, nullptr), ASE_OK);
    char text[kAsioErrorMessageSize] = "as it was";
    driver->getErrorMessage(text);
    EXPECT_STREQ(text, "as it was");
}

} // namespace
