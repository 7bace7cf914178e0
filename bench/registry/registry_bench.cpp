// Registry throughput: reads and writes per second in one process, and
// writes while a second process writes to the same hive. Each write is a
// whole-hive rewrite with fsync, so the disk's fsync time dominates writes.
// Runs in a private temporary ZARN_HOME (TMPDIR or /tmp).

#include "platform/registry/hive_text.h"
#include "platform/registry/registry.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr const char* kKey = "Software\\Qor Systems, Inc.\\Qor Zarn\\Bench";

// A hive of realistic size: a few hundred values in a few keys.
void Populate()
{
    for (int k = 0; k < 8; ++k)
        for (int v = 0; v < 40; ++v)
            RegSetString(HKEY_LOCAL_MACHINE, (std::string(kKey) + "\\Key" + std::to_string(k)).c_str(),
                         ("Value " + std::to_string(v)).c_str(), "/opt/zarn/bin/some/path/of/typical/length");
}

void BM_QueryOpenKey(benchmark::State& state)
{
    Populate();
    HKEY key = nullptr;
    RegOpenKeyEx(HKEY_LOCAL_MACHINE, (std::string(kKey) + "\\Key3").c_str(), 0, KEY_READ, &key);
    char buf[128];
    for (auto _ : state) {
        DWORD size = sizeof buf;
        if (RegQueryValueEx(key, "Value 17", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size) !=
            ERROR_SUCCESS)
            state.SkipWithError("query failed");
        benchmark::DoNotOptimize(buf);
    }
    RegCloseKey(key);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QueryOpenKey);

void BM_GetStringByPath(benchmark::State& state)
{
    Populate();
    const std::string path = std::string(kKey) + "\\Key5";
    for (auto _ : state)
        benchmark::DoNotOptimize(RegGetString(HKEY_LOCAL_MACHINE, path.c_str(), "Value 3"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetStringByPath);

void BM_SetDword(benchmark::State& state)
{
    Populate();
    DWORD i = 0;
    for (auto _ : state)
        if (RegSetDword(HKEY_LOCAL_MACHINE, kKey, "Counter", ++i) != ERROR_SUCCESS)
            state.SkipWithError("write failed");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetDword)->Unit(benchmark::kMicrosecond);

void BM_SetDwordWithRivalWriter(benchmark::State& state)
{
    Populate();
    const pid_t parent = ::getpid();
    pid_t rival = ::fork();
    if (rival == 0) {
        for (DWORD i = 0; ::getppid() == parent; ++i) // ends with its parent at the latest
            RegSetDword(HKEY_LOCAL_MACHINE, kKey, "Rival", i);
        ::_exit(0);
    }
    DWORD i = 0;
    for (auto _ : state)
        if (RegSetDword(HKEY_LOCAL_MACHINE, kKey, "Counter", ++i) != ERROR_SUCCESS)
            state.SkipWithError("write failed");
    ::kill(rival, SIGKILL);
    ::waitpid(rival, nullptr, 0);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetDwordWithRivalWriter)->Unit(benchmark::kMicrosecond);

// Parsing a hive of many keys listed in reverse order, beside the same keys
// in order (the baseline): the two should cost about the same.
std::string ManyKeysText(int count, bool reverse)
{
    std::string text = "zarn-registry-hive 2\ngeneration 1\n[]\n";
    for (int i = 0; i < count; ++i) {
        int k = reverse ? count - 1 - i : i;
        char name[32];
        std::snprintf(name, sizeof name, "K%07d", k);
        text += std::string("[\"") + name + "\"]\n\"v\" = dword 0x00000001\n";
    }
    return text + "end\n";
}

void BM_ParseHive(benchmark::State& state)
{
    const std::string text = ManyKeysText(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
        if (!registry_detail::ParseHive(text).ok) state.SkipWithError("parse failed");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseHive)
    ->ArgNames({"keys", "reverse"})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "zarn-registry-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) return 1;
    ::setenv("ZARN_HOME", tmpl.c_str(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
    return 0;
}
