// A mixer snapshot saved and loaded back as a client program meets it: both
// calls through IZarnVarimix to the real engine server (mixcore on the
// simulated card, started by COM activation, with its backup snapshot), on a
// full mixer (every strip of every kind with tags and sends, inserts, MIDI
// routing, effect values). The load through the interface restores the
// mixer on error, so it also keeps the backup snapshot. Beside it, the
// baseline: the same bytes written to a file with a plain write and fsync
// and read back, as a program with no rules for its files would do it.
// The two alternate iteration by iteration, so that both see the same load.
// Counters: snapshot_us (save + load), plain_us (write + fsync + read),
// ratio (snapshot_us / plain_us), bytes.
// Runs in a private temporary ZARN_HOME and ZARN_RUNTIME (TMPDIR or /tmp);
// the server is ended by disabling the card (bench/common/engine_bench_places.h).

#include "bench/common/alternate_round_trips.h"
#include "bench/common/engine_bench_places.h"
#include "varimix/izarnvarimix.h"

#include "platform/com/com.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The mixer of a busy session: every strip the card allows, tagged and
// sent, effects inserted, MIDI channels routed, an effect value changed.
bool BuildFullMixer(IZarnVarimix* engine)
{
    WORD id = 0;
    for (WORD input = 0; input < 4; ++input)
        if (engine->ZarnCreateMonoAnalogInputStrip(input, &id) != S_OK || id == 0xFFFF) return false;
    for (WORD pair = 0; pair < 2; ++pair)
        if (engine->ZarnCreateStereoDigitalInputStrip(2 * pair, 2 * pair + 1, &id) != S_OK || id == 0xFFFF)
            return false;
    for (int n = 0; n < 5; ++n)
        if (engine->ZarnCreateUserInputStrip(&id) != S_OK || id == 0xFFFF) return false;
    const char tag[] = "A tag of nineteen c";
    for (WORD type : {WORD{0}, WORD{1}, WORD{4}}) {
        WORD count = 0;
        engine->ZarnGetStripCount(type, &count);
        for (WORD i = 0; i < count; ++i) {
            engine->ZarnSetStripUserTag(type, i, static_cast<int>(sizeof tag), tag);
            engine->ZarnSetStripLevel(type, i, static_cast<WORD>(1000 * i + 7));
            engine->ZarnSetStripAuxSendAmount(type, i, 1, 40000);
        }
    }
    engine->ZarnInsertStereoEffect(2, 0, 0, 2); // a flanger on the Wave strip
    engine->ZarnInsertStereoEffect(4, 2, 0, 6); // a distortion on a user strip
    for (WORD channel = 0; channel < 16; channel += 3)
        engine->ZarnRouteMidiChannelToUserSource(0, channel, 1);
    engine->ZarnSetEffectParam(0, 0, 12.5);
    return true;
}

// Save and load of the snapshot through the server.
class SnapshotThroughServer {
  public:
    SnapshotThroughServer(IZarnVarimix* engine, std::string path) : engine_(engine), path_(std::move(path)) {}
    bool RoundTrip()
    {
        return engine_->ZarnSaveMixerSnapShot(path_.c_str()) == S_OK &&
               engine_->ZarnLoadMixerSnapShot(path_.c_str()) == S_OK;
    }

  private:
    IZarnVarimix* engine_;
    std::string path_;
};

// The same bytes written with write and fsync, and read back.
class PlainWriteAndRead {
  public:
    PlainWriteAndRead(std::vector<char> bytes, std::string path)
        : bytes_(std::move(bytes)), back_(bytes_.size()), path_(std::move(path))
    {
    }
    bool RoundTrip()
    {
        int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        bool ok = ::write(fd, bytes_.data(), bytes_.size()) == static_cast<ssize_t>(bytes_.size()) &&
                  ::fsync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
        fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        ok = ::read(fd, back_.data(), back_.size()) == static_cast<ssize_t>(back_.size()) && ok;
        return ::close(fd) == 0 && ok;
    }

  private:
    std::vector<char> bytes_, back_;
    std::string path_;
};

std::vector<char> FileBytes(const std::string& path)
{
    std::vector<char> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char chunk[4096];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
            bytes.insert(bytes.end(), chunk, chunk + n);
        std::fclose(f);
    }
    return bytes;
}

void BM_SnapshotSaveAndLoadOverPlainWriteAndRead(benchmark::State& state, IZarnVarimix* engine,
                                                 const std::string& folder)
{
    const std::string snapshot = folder + "/session.mxs";
    if (engine->ZarnSaveMixerSnapShot(snapshot.c_str()) != S_OK)
        return state.SkipWithError("the server cannot save the snapshot");
    std::vector<char> bytes = FileBytes(snapshot);
    const double size = static_cast<double>(bytes.size());
    SnapshotThroughServer measured(engine, snapshot);
    PlainWriteAndRead baseline(std::move(bytes), folder + "/plain.mxs");
    const bench_support::RoundTripTimes times = bench_support::AlternateRoundTrips(state, measured, baseline);
    state.counters["snapshot_us"] = times.measuredUs;
    state.counters["plain_us"] = times.baselineUs;
    state.counters["ratio"] = times.baselineUs > 0 ? times.measuredUs / times.baselineUs : 0;
    state.counters["bytes"] = size;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    int status = 1;
    {
        bench_support::EngineBenchPlaces places("zarn-snapshot-bench");
        if (places.Ready()) {
            CoInitialize(nullptr);
            ComPtr<IZarnVarimix> engine;
            if (SUCCEEDED(CoCreateInstance(CLSID_ZarnVarimix, nullptr, CLSCTX_LOCAL_SERVER, IID_IZarnVarimix,
                                           engine.ReceiveVoid())) &&
                BuildFullMixer(engine.Get())) {
                const std::string folder = std::getenv("ZARN_HOME");
                benchmark::RegisterBenchmark("BM_SnapshotSaveAndLoadOverPlainWriteAndRead",
                                             BM_SnapshotSaveAndLoadOverPlainWriteAndRead, engine.Get(),
                                             folder)
                    ->UseRealTime();
                benchmark::RunSpecifiedBenchmarks();
                status = 0;
            }
            engine = nullptr;
            CoUninitialize();
        }
    }
    if (status != 0) std::fprintf(stderr, "mixcore_snapshot_bench: cannot start the engine server\n");
    benchmark::Shutdown();
    return status;
}
