// The sound files of test_sound_files.h written into a given folder; no test
// main needed, so benchmarks take them too.

#include "banks/bankdesk/testing/test_sound_files.h"

#include "platform/formats/testing/sf2_builder.h"
#include "platform/formats/testing/wave_bytes.h"

#include <fstream>

std::string WriteTestBankIn(const std::filesystem::path& folder, const std::string& name,
                            const std::vector<TestPreset>& presets)
{
    using namespace sf2_builder;
    // Preset i gets its own sample "S<i>" of 100 points, each valued 50, and its own instrument
    // "I<i>" pointing at sample i. For two presets that gives samples S0 and S1, with preset 1
    // playing through instrument I1.
    Bank bank;
    bank.info = StandardInfo(name);
    for (std::size_t i = 0; i < presets.size(); ++i) {
        const auto index = static_cast<std::uint16_t>(i);
        bank.samples.push_back({"S" + std::to_string(i), std::vector<std::int16_t>(100, 50)});
        bank.instruments.push_back({"I" + std::to_string(i), {{{{kGenSampleId, index}}}}});
        bank.presets.push_back(
            {presets[i].name, presets[i].preset, presets[i].bank, {{{{kGenInstrument, index}}}}});
    }
    const auto path = folder / name;
    // The stream is a temporary, so it is closed at the end of this statement and the file is
    // complete before its path is returned.
    std::ofstream(path, std::ios::binary) << Build(bank);
    return path.string();
}

std::string WriteTestWaveIn(const std::filesystem::path& folder, const std::string& name)
{
    using namespace wave_bytes;
    // 400 data bytes at 16 bits per sample make the 200 samples the header promises.
    const std::string bytes = Wave(Fmt(1, 22050, 16) + Chunk("data", std::string(400, '\2')));
    const auto path = folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}
