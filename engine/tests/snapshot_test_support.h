#pragma once
// The snapshot tests' engine: a client's view of the engine (engine_client_fixture.h)
// with the default mixer built, the backup snapshot in the test's home, and
// helpers that read and write snapshot files as bytes.

#include "engine/tests/engine_client_fixture.h"

#include "platform/os/places.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

inline Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// "" when equal, else where the two files first differ.
inline std::string Difference(const Bytes& a, const Bytes& b)
{
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    if (at == a.size() && at == b.size()) return "";
    auto byte = [](const Bytes& v, std::size_t i) { return i < v.size() ? std::to_string(v[i]) : "end"; };
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
           ", first difference at " + std::to_string(at) + ": " + byte(a, at) + " vs " + byte(b, at);
}

template <class Base> class SnapshotFixture : public Base {
  protected:
    void SetUp() override
    {
        Base::SetUp();
        if (::testing::Test::HasFatalFailure()) return;
        Engine().backupPath = Path("backup.mxs");
        ASSERT_EQ(ZarnInitialiseToDefaultMixer(), 1);
        Engine().mixerBuilt = TRUE;
        this->TakeEvents();
    }

    static std::string Path(const char* name) { return (places::Home() / name).string(); }

    // The mixer as a snapshot file would hold it.
    static Bytes Image()
    {
        const std::string path = Path("image.mxs");
        EXPECT_EQ(ZarnSaveMixerSnapShot(path.c_str()), VarimixStatusOk);
        return ReadBytes(path);
    }

    // Loads bytes as a snapshot file; the load's status.
    static WORD Load(const Bytes& bytes, int restoreOnError = 0)
    {
        const std::string path = Path("load.mxs");
        WriteBytes(path, bytes);
        return ZarnLoadMixerSnapShot(path.c_str(), restoreOnError);
    }
};

using LinkedSnapshotTest = SnapshotFixture<EngineClientTest>;
using UnlinkedSnapshotTest = SnapshotFixture<UnlinkedEngineClientTest>;
