/*
 * Builds small test inputs in memory and reaches the bank engine through its single entry point.
 * BankBytes makes one sample, one instrument and one preset per row, linked by the index i, so
 * preset i plays sample i. WaveBytes fills its data chunk with one repeated byte. Files go under
 * the test's temporary root or into the system folder. Entry loads the library once per process
 * and keeps the entry it found, and Call and OpenEngine go through it.
 */
#include "platform/card/bankengine/tests/synth_fixture.h"

#include "platform/formats/testing/sf2_builder.h"
#include "platform/formats/testing/wave_bytes.h"
#include "platform/os/module.h"
#include "platform/os/places.h"
#include "platform/testing/file_text.h"
#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

namespace synth_fixture {

std::string BankBytes(const std::vector<PresetRow>& presets, std::size_t points, bool rom)
{
    using namespace sf2_builder;
    Bank bank;
    bank.info = StandardInfo("Fixture");
    for (std::size_t i = 0; i < presets.size(); ++i) {
        Sample sample{"S" + std::to_string(i), std::vector<std::int16_t>(points, 100)};
        // 0x8001 is the SoundFont 2 ROM sample type; the protocol test uses such a bank as one the
        // engine refuses.
        if (rom) sample.type = 0x8001;
        bank.samples.push_back(sample);
        bank.instruments.push_back({"I" + std::to_string(i), {{{{kGenSampleId, static_cast<std::uint16_t>(i)}}}}});
        bank.presets.push_back({presets[i].name, presets[i].preset, presets[i].bank,
                                {{{{kGenInstrument, static_cast<std::uint16_t>(i)}}}}});
    }
    return Build(bank);
}

std::string WaveBytes(std::uint32_t frames, std::uint16_t channels)
{
    using namespace wave_bytes;
    // Each sample takes 2 bytes per channel, so 1000 mono frames make a 2000-byte data chunk.
    return Wave(Fmt(channels, 44100, 16) + Chunk("data", std::string(2u * channels * frames, '\1')));
}

std::string WriteTestFile(const std::string& name, const std::string& bytes)
{
    const std::filesystem::path path = testing_support::CurrentPlaces().root() / "files" / name;
    std::filesystem::create_directories(path.parent_path());
    testing_support::WriteFileText(path, bytes);
    return path.string();
}

void WriteFactoryBank(const char* name, const std::string& bytes)
{
    testing_support::WriteFileText(places::SystemDir() / name, bytes);
}

VirUrevManagerProc Entry()
{
    static HMODULE library = LoadLibrary(kBankEngineLibrary);
    // Both are statics, so the load and the lookup happen on the first call only; a failed load
    // stays null for the process, and every later call repeats the EXPECT failure.
    static auto entry = reinterpret_cast<VirUrevManagerProc>(library ? GetProcAddress(library, kBankEngineEntry) : nullptr);
    EXPECT_NE(entry, nullptr) << LastLoadErrorText();
    return entry;
}

DWORD OpenEngine(DWORD device)
{
    DWORD handle = 0;
    return Call(0, ZMM_OPEN, &handle, device) == ZMR_OK ? handle : 0;
}

} // namespace synth_fixture
