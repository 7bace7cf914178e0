// Grouped registry writes beside their baselines, in one run:
//   - registering Algolib (every class, ProgID and category key) on a fresh
//     home, beside one atomic replace of a file as large as the hive it
//     leaves (the floor: one write, one fsync, one rename);
//   - 1000 sets in one RegBatch, beside SQLite doing the same 1000 writes in
//     one transaction (WAL journal, default synchronous).
// Runs in private temporary folders under TMPDIR or /tmp, so on the real disk.

#include "platform/com/com.h"
#include "platform/os/files.h"
#include "platform/os/module.h"
#include "platform/os/places.h"
#include "platform/registry/registry.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path g_root; // every home of this run lives below it

fs::path FreshFolder()
{
    std::string tmpl = (g_root / "home-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) return {};
    return tmpl;
}

void BM_RegisterAlgolibOnAFreshHome(benchmark::State& state)
{
    HMODULE algolib = LoadLibrary("Algolib.dll");
    auto registerServer =
        algolib ? reinterpret_cast<HRESULT (*)()>(GetProcAddress(algolib, "DllRegisterServer")) : nullptr;
    if (!registerServer) {
        state.SkipWithError("Algolib cannot be loaded");
        return;
    }
    std::uintmax_t hiveSize = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ::setenv("ZARN_HOME", FreshFolder().c_str(), 1);
        state.ResumeTiming();
        if (registerServer() != S_OK) state.SkipWithError("registration failed");
        state.PauseTiming();
        std::error_code ec;
        hiveSize = fs::file_size(places::RegistryDir() / "machine.hive", ec);
        state.ResumeTiming();
    }
    state.counters["hive_bytes"] = static_cast<double>(hiveSize);
    FreeLibrary(algolib);
}
BENCHMARK(BM_RegisterAlgolibOnAFreshHome)->Unit(benchmark::kMillisecond);

// The baseline: one atomic replace of a file of the registered hive's size.
void BM_OneAtomicReplaceOfAHive(benchmark::State& state)
{
    const fs::path file = FreshFolder() / "machine.hive";
    const std::string bytes(static_cast<std::size_t>(state.range(0)), 'x');
    std::string error;
    for (auto _ : state)
        if (!AtomicReplaceFile(file, bytes, &error)) state.SkipWithError(error.c_str());
}
BENCHMARK(BM_OneAtomicReplaceOfAHive)->Arg(17000)->Unit(benchmark::kMillisecond);

constexpr int kBatchSize = 1000;

void BM_ThousandSetsInOneBatch(benchmark::State& state)
{
    ::setenv("ZARN_HOME", FreshFolder().c_str(), 1);
    DWORD round = 0;
    for (auto _ : state) {
        ++round;
        RegBatch batch;
        for (int i = 0; i < kBatchSize; ++i)
            RegSetDword(HKEY_CURRENT_USER, "Software\\Qor Systems, Inc.\\Qor Zarn\\Bench",
                        ("Value " + std::to_string(i)).c_str(), round + static_cast<DWORD>(i));
        if (batch.Commit() != ERROR_SUCCESS) state.SkipWithError(RegLastErrorText());
    }
    state.SetItemsProcessed(state.iterations() * kBatchSize);
}
BENCHMARK(BM_ThousandSetsInOneBatch)->Unit(benchmark::kMillisecond);

void BM_SqliteThousandWritesInOneTransaction(benchmark::State& state)
{
    const std::string file = (FreshFolder() / "bench.db").string();
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE v(name TEXT PRIMARY KEY, value INTEGER);",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        state.SkipWithError("sqlite cannot open its database");
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO v(name, value) VALUES(?, ?)", -1, &put, nullptr);
    int round = 0;
    for (auto _ : state) {
        ++round;
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 0; i < kBatchSize; ++i) {
            const std::string name = "Value " + std::to_string(i);
            sqlite3_bind_text(put, 1, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(put, 2, round + i);
            if (sqlite3_step(put) != SQLITE_DONE) state.SkipWithError("sqlite write failed");
            sqlite3_reset(put);
        }
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError("commit failed");
    }
    sqlite3_finalize(put);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kBatchSize);
}
BENCHMARK(BM_SqliteThousandWritesInOneTransaction)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    std::string tmpl = (fs::temp_directory_path() / "zarn-registry-batch-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) return 1;
    g_root = tmpl;
    ::setenv("ZARN_HOME", (g_root / "home").c_str(), 1);
    if (CoInitialize(nullptr) != S_OK) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CoUninitialize();
    std::error_code ec;
    fs::remove_all(g_root, ec);
    return 0;
}
