/*
 * Drives an ASIO driver from the registry through COM the way an audio host would, printing each
 * step and answer to `out` and each failure to `err`. FindDriver chooses an entry from
 * RegisteredDrivers. RunDriver then creates the driver, calls init, runs Describe's queries,
 * creates buffers, starts, waits in RunSwitches, and stops and disposes, undoing only the steps
 * that succeeded. The driver's callbacks are plain functions and reach the run only through
 * g_session, which RunDriver points at its Session before creating the driver and clears after
 * releasing it. The callbacks append lines and counts to the Session under its mutex and notify
 * its condition variable. RunSwitches, on the host's thread, waits on that and prints the lines.
 * With manualClock, the host advances the simulated card's clock itself once per switch.
 */
#include "tools/zarn-asiohost/asio_host.h"

#include "platform/card/card_device_testing.h"
#include "platform/com/com.h"
#include "platform/registry/registry.h"

#include <strings.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <ostream>
#include <string_view>

namespace {

// Under HKEY_LOCAL_MACHINE, each subkey of this key is one driver, with CLSID and Description
// values.
constexpr const char* kAsioKey = "SOFTWARE\\ASIO";
constexpr double kToneHz = 440.0;
constexpr std::uint64_t kNsPerSecond = 1000000000;

// ASE_OK and ASE_SUCCESS get different words, so a printed status shows which of the two the
// driver returned. Any value not listed prints "unknown error".
const char* ErrorName(ASIOError error)
{
    switch (error) {
    case ASE_OK:
        return "ok";
    case ASE_SUCCESS:
        return "success";
    case ASE_NotPresent:
        return "not present";
    case ASE_HWMalfunction:
        return "hardware malfunction";
    case ASE_InvalidParameter:
        return "invalid parameter";
    case ASE_InvalidMode:
        return "invalid mode";
    case ASE_SPNotAdvancing:
        return "sample position not advancing";
    case ASE_NoClock:
        return "no clock";
    case ASE_NoMemory:
        return "no memory";
    default:
        return "unknown error";
    }
}

// Output longer than 255 characters is cut off by snprintf rather than overflowing the buffer.
template <class... Args> std::string Format(const char* format, Args... args)
{
    char line[256];
    std::snprintf(line, sizeof line, format, args...);
    return line;
}

// What the driver's callback thread shares with the host's thread. The
// callbacks are plain functions, so they find the run through one pointer.
struct Session {
    IASIO* driver = nullptr;
    // Laid out as every input channel, then every output channel, as RunDriver builds them.
    // createBuffers fills in each entry's two half pointers.
    std::vector<ASIOBufferInfo> buffers;
    LONG bufferSize = 0;
    double rate = 48000;
    // Samples of tone written so far. Because the sine's time is computed from this count, the
    // tone continues without a jump from one switch to the next.
    std::uint64_t toneSamples = 0;

    // Guards lines, switches and lostAfter, which both threads touch. RunDriver also clears
    // g_session under it.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> lines;
    int switches = 0;
    int lostAfter = -1; // the switch after which the driver told of lost buffers; -1: never
};

Session* g_session = nullptr;

// Needs g_session set. The line is appended and RunSwitches woken under one lock, so no line is
// lost between a check and the wait.
void Say(std::string line)
{
    std::lock_guard hold(g_session->mutex);
    g_session->lines.push_back(std::move(line));
    g_session->changed.notify_all();
}

// The output half the card plays next gets a tone; then the position and
// time of the switch are asked, as hosts do from this callback.
void OnBufferSwitch(LONG half, ASIOBool directProcess)
{
    Session& s = *g_session;
    // A half other than 0 or 1 gets no tone but is still counted as a switch below.
    if (half == 0 || half == 1)
        for (const ASIOBufferInfo& info : s.buffers) {
            if (info.isInput == ASIOTrue || !info.buffers[half]) continue;
            auto* samples = static_cast<std::int32_t*>(info.buffers[half]);
            for (LONG i = 0; i < s.bufferSize; ++i) {
                // Example: toneSamples 256, i 0 and rate 48000 give t = 256/48000 ≈ 5.33 ms. The
                // amplitude is a quarter of the int32 full scale.
                double t = double(s.toneSamples + std::uint64_t(i)) / s.rate;
                samples[i] = static_cast<std::int32_t>(
                    std::lround(0.25 * 2147483647.0 * std::sin(2 * M_PI * kToneHz * t)));
            }
        }
    // Advances even when no output buffer was filled, so the tone's time always follows the switch
    // count.
    s.toneSamples += std::uint64_t(s.bufferSize);
    // Tells the driver that the output half has been written.
    s.driver->outputReady();
    ASIOSamples position;
    ASIOTimeStamp stamp;
    ASIOError status = s.driver->getSamplePosition(&position, &stamp);
    // Joins the two 32-bit halves into one 64-bit count. For example, hi 1 and lo 0 give
    // 4294967296.
    std::uint64_t samples = (std::uint64_t(position.hi) << 32) | position.lo;
    std::uint64_t ns = (std::uint64_t(stamp.hi) << 32) | stamp.lo;
    int n = 0;
    {
        std::lock_guard hold(s.mutex);
        // The count is raised under the lock because RunSwitches reads it in its wait predicate.
        n = ++s.switches;
    }
    if (status != ASE_OK)
        Say(Format("switch %d: half %d, direct %d, position unknown (%s)", n, int(half), int(directProcess),
                   ErrorName(status)));
    else
        Say(Format("switch %d: half %d, direct %d, position %llu samples, time %.3f ms", n, int(half),
                   int(directProcess), static_cast<unsigned long long>(samples), double(ns) / 1e6));
}

void OnSampleRateDidChange(ASIOSampleRate rate)
{
    Say(Format("sampleRateDidChange: %.0f Hz", rate));
}

LONG OnAsioMessage(LONG selector, LONG value, void*, double*)
{
    // Records the switch count at the moment of loss; RunSwitches turns any lostAfter of 0 or more
    // into a failed run. Reset and resync are answered with 1, and every other selector with 0.
    if (selector == kAsioResyncRequest) {
        // The buffers since the last switch were lost: the run cannot count on.
        std::lock_guard hold(g_session->mutex);
        g_session->lostAfter = g_session->switches;
        g_session->lines.push_back("asioMessage: resync request");
        g_session->changed.notify_all();
        return 1;
    }
    Say(selector == kAsioResetRequest
            ? std::string("asioMessage: reset request")
            : Format("asioMessage: selector %d, value %d", int(selector), int(value)));
    return selector == kAsioResetRequest ? 1 : 0;
}

// A driver made through COM, released with the scope.
class DriverRef {
  public:
    // The CLSID is passed both as the class and as the interface to ask for. If creation fails,
    // driver_ stays empty, operator bool is false, and the HRESULT is printed as eight hex digits.
    DriverRef(const RegisteredDriver& entry, std::ostream& err)
    {
        HRESULT hr =
            CoCreateInstance(entry.clsid, nullptr, CLSCTX_INPROC_SERVER, entry.clsid, driver_.ReceiveVoid());
        if (FAILED(hr))
            err << "zarn-asiohost: cannot create \"" << entry.name << "\" " << GuidToString(entry.clsid)
                << ": " << Format("0x%08X", static_cast<unsigned>(hr)) << "\n";
    }
    IASIO* operator->() const { return driver_.Get(); }
    explicit operator bool() const { return static_cast<bool>(driver_); }
    IASIO* Get() const { return driver_.Get(); }
    // Drops the driver before the scope ends, so that callers can clear g_session once no callback
    // can still come.
    void Release() { driver_ = nullptr; }

  private:
    ComPtr<IASIO> driver_;
};

// An empty name picks the first registered entry. Otherwise names are matched ignoring case, and
// the first match wins.
std::optional<RegisteredDriver> FindDriver(const std::string& name, std::ostream& err)
{
    std::vector<RegisteredDriver> drivers = RegisteredDrivers();
    if (drivers.empty()) {
        err << "zarn-asiohost: no ASIO driver is registered under HKEY_LOCAL_MACHINE\\" << kAsioKey
            << " (run \"zarn-asiohost install\" for Asiodrv of the install folder)\n";
        return std::nullopt;
    }
    if (name.empty()) return drivers.front();
    for (const RegisteredDriver& d : drivers)
        if (::strcasecmp(d.name.c_str(), name.c_str()) == 0) return d;
    err << "zarn-asiohost: no ASIO driver \"" << name << "\" is registered\n";
    return std::nullopt;
}

// A query: silent when it succeeds (its answer is printed instead).
bool Check(std::ostream& err, const char* what, ASIOError status)
{
    if (status == ASE_OK) return true;
    err << "zarn-asiohost: " << what << " failed: " << ErrorName(status) << " (" << status << ")\n";
    return false;
}

// An action: says that it was done.
bool Step(std::ostream& out, std::ostream& err, const char* what, ASIOError status)
{
    if (!Check(err, what, status)) return false;
    out << what << ": ok\n";
    return true;
}

// The queries a host makes before it chooses its buffers.
bool Describe(IASIO& driver, RunOptions& options, std::ostream& out, std::ostream& err, Session& session)
{
    // Zeroed, so a driver that writes no name prints an empty one.
    char name[32] = {};
    driver.getDriverName(name);
    out << "driver: " << name << ", version " << driver.getDriverVersion() << "\n";
    LONG inputs = 0, outputs = 0;
    if (!Check(err, "getChannels", driver.getChannels(&inputs, &outputs))) return false;
    out << "channels: " << inputs << " in, " << outputs << " out\n";
    options.channels = std::min({options.channels, inputs, outputs});
    LONG minSize = 0, maxSize = 0, preferred = 0, granularity = 0;
    if (!Check(err, "getBufferSize", driver.getBufferSize(&minSize, &maxSize, &preferred, &granularity)))
        return false;
    out << Format("buffer sizes: min %d, max %d, preferred %d, granularity %d samples\n", int(minSize),
                  int(maxSize), int(preferred), int(granularity));
    if (options.bufferSize == 0) options.bufferSize = preferred;
    for (double rate : {44100.0, 48000.0, 96000.0})
        out << Format("canSampleRate %.0f: %s\n", rate, ErrorName(driver.canSampleRate(rate)));
    if (options.rate != 0 && !Check(err, "setSampleRate", driver.setSampleRate(options.rate))) return false;
    if (!Check(err, "getSampleRate", driver.getSampleRate(&session.rate))) return false;
    out << Format("sample rate: %.0f Hz\n", session.rate);
    ASIOClockSource clocks[8];
    LONG count = 8;
    if (!Check(err, "getClockSources", driver.getClockSources(clocks, &count))) return false;
    // A driver reporting more than 8 sources is still read only within the 8 slots given.
    for (LONG i = 0; i < std::min<LONG>(count, 8); ++i)
        out << Format("clock source %d: %s%s\n", int(clocks[i].index), clocks[i].name,
                      clocks[i].isCurrentSource == ASIOTrue ? " (current)" : "");
    for (ASIOBool input : {ASIOTrue, ASIOFalse})
        for (LONG channel = 0; channel < options.channels; ++channel) {
            ASIOChannelInfo info;
            info.channel = channel;
            info.isInput = input;
            if (!Check(err, "getChannelInfo", driver.getChannelInfo(&info))) return false;
            out << Format("channel %s %d: %s, sample type %d\n", input == ASIOTrue ? "in" : "out",
                          int(channel), info.name, int(info.type));
        }
    return true;
}

// The simulated card's clock moved on to switch n: switch n is due n buffer
// periods after the start (rounded up to whole nanoseconds, as the card counts).
void AdvanceManualClockTo(int n, std::uint64_t* now, LONG bufferSize, double rate)
{
    std::uint64_t periods = std::uint64_t(n) * std::uint64_t(bufferSize) * kNsPerSecond;
    // The rate is truncated to whole hertz for this count.
    std::uint64_t hz = static_cast<std::uint64_t>(rate);
    std::uint64_t due = (periods + hz - 1) / hz;
    CardAsioAdvanceClock(due - *now);
    *now = due;
}

// Waits for the switches and prints the lines of the callbacks as they come.
// Buffers the driver lost end the run with a failure.
bool RunSwitches(const RunOptions& options, Session& session, std::ostream& out, std::ostream& err)
{
    std::uint64_t clock = 0;
    size_t printed = 0;
    // Whole nanoseconds, rounded down. Each switch may take four periods plus two seconds before
    // it counts as missing.
    const auto period = std::chrono::nanoseconds(std::uint64_t(session.bufferSize) * kNsPerSecond /
                                                 std::uint64_t(session.rate));
    for (int n = 1; n <= options.switches; ++n) {
        if (options.manualClock) AdvanceManualClockTo(n, &clock, session.bufferSize, session.rate);
        std::unique_lock hold(session.mutex);
        // Wakes either when the nth switch has been counted or as soon as any loss is recorded.
        bool arrived = session.changed.wait_for(hold, period * 4 + std::chrono::seconds(2), [&] {
            return session.switches >= n || session.lostAfter >= 0;
        });
        // `printed` carries over between waits, so each callback line is printed once, in arrival
        // order.
        for (; printed < session.lines.size(); ++printed)
            out << session.lines[printed] << "\n";
        out.flush();
        // A loss is checked before the timeout, so it is the reported reason even when the switch
        // also never came.
        if (session.lostAfter >= 0) {
            err << "zarn-asiohost: the driver lost buffers after switch " << session.lostAfter
                << " (was the card disabled or unplugged?)\n";
            return false;
        }
        if (!arrived) {
            err << "zarn-asiohost: buffer switch " << n << " did not come\n";
            return false;
        }
    }
    return true;
}

} // namespace

std::vector<RegisteredDriver> RegisteredDrivers()
{
    std::vector<RegisteredDriver> drivers;
    HKEY asio = nullptr;
    // A missing ASIO key means no drivers, not an error.
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kAsioKey, 0, KEY_READ, &asio) != ERROR_SUCCESS) return drivers;
    char name[256];
    for (DWORD i = 0;; ++i) {
        // Reset on each pass, because RegEnumKeyEx overwrites it with the length of the name it
        // returns.
        DWORD length = sizeof name;
        if (RegEnumKeyEx(asio, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        std::string subKey = std::string(kAsioKey) + "\\" + name;
        auto clsid = RegGetString(HKEY_LOCAL_MACHINE, subKey.c_str(), "CLSID");
        auto parsed = clsid ? GuidFromString(*clsid) : std::nullopt;
        // Subkeys with no CLSID value, or one that does not parse, are skipped silently. A missing
        // Description becomes "".
        if (!parsed) continue;
        drivers.push_back(
            {name, *parsed, RegGetString(HKEY_LOCAL_MACHINE, subKey.c_str(), "Description").value_or("")});
    }
    RegCloseKey(asio);
    return drivers;
}

int RunDriver(const RunOptions& given, std::ostream& out, std::ostream& err)
{
    // A copy, because Describe clips channels and fills in bufferSize.
    RunOptions options = given;
    auto entry = FindDriver(options.driver, err);
    if (!entry) return kHostFailed;
    // Switched on before the driver is created, so the card's clock only moves when RunSwitches
    // advances it.
    if (options.manualClock) CardAsioUseManualClock();
    Session session;
    // Set before creation, so that any callback from init onward finds the session.
    g_session = &session;
    DriverRef driver(*entry, err);
    if (!driver) return kHostFailed;
    session.driver = driver.Get();
    out << "created: " << entry->name << " " << GuidToString(entry->clsid) << "\n";
    if (driver->init(nullptr) != ASIOTrue) {
        err << "zarn-asiohost: init failed (is the card plugged in and enabled? zarn-card status)\n";
        return kHostFailed;
    }
    out << "init: ok\n";
    bool ok = Describe(*driver.Get(), options, out, err, session);
    LONG inputLatency = 0, outputLatency = 0;
    bool created = false;
    if (ok) {
        // Inputs first, then outputs, the same order in which Describe printed the channels.
        for (ASIOBool input : {ASIOTrue, ASIOFalse})
            for (LONG channel = 0; channel < options.channels; ++channel)
                session.buffers.push_back(ASIOBufferInfo{input, channel, {}});
        session.bufferSize = options.bufferSize;
        // The fourth member, the time-info switch callback, is left null, so the driver has to use
        // OnBufferSwitch.
        ASIOCallbacks callbacks{&OnBufferSwitch, &OnSampleRateDidChange, &OnAsioMessage, nullptr};
        out << "createBuffers: " << options.channels << " in and " << options.channels << " out of "
            << options.bufferSize << " samples\n";
        // `created` records whether disposeBuffers is owed later, even if the run fails
        // afterwards.
        created = ok =
            Step(out, err, "createBuffers",
                 driver->createBuffers(session.buffers.data(), static_cast<LONG>(session.buffers.size()),
                                       options.bufferSize, &callbacks));
    }
    // A failed latency query is printed by Check but does not fail the run.
    if (ok && Check(err, "getLatencies", driver->getLatencies(&inputLatency, &outputLatency)))
        out << "latencies: " << inputLatency << " in, " << outputLatency << " out samples\n";
    bool started = ok && Step(out, err, "start", driver->start());
    ok = started && RunSwitches(options, session, out, err);
    // Step comes before `&& ok`, so stop and disposeBuffers run even after a failed run, and a
    // teardown failure still fails it.
    if (started) ok = Step(out, err, "stop", driver->stop()) && ok;
    if (created) ok = Step(out, err, "disposeBuffers", driver->disposeBuffers()) && ok;
    driver.Release();
    {
        std::lock_guard hold(session.mutex);
        g_session = nullptr; // no callback comes any more: the driver's thread has ended
    }
    out << "released\n";
    return ok ? kHostOk : kHostFailed;
}

// Uses the same lookup, creation and init as RunDriver but makes no buffers. The session exists
// only so that a callback arriving during init or the panel finds g_session set.
int ShowControlPanel(const std::string& name, std::ostream& out, std::ostream& err)
{
    auto entry = FindDriver(name, err);
    if (!entry) return kHostFailed;
    Session session;
    g_session = &session;
    DriverRef driver(*entry, err);
    if (!driver) return kHostFailed;
    if (driver->init(nullptr) != ASIOTrue) {
        err << "zarn-asiohost: init failed (is the card plugged in and enabled? zarn-card status)\n";
        return kHostFailed;
    }
    bool ok = Step(out, err, "controlPanel", driver->controlPanel());
    driver.Release();
    g_session = nullptr;
    return ok ? kHostOk : kHostFailed;
}
