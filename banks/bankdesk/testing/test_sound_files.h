#pragma once
// Small sound files for the bank manager's tests, written in the test's own
// folder: a SoundFont 2 bank of named presets and a mono 16-bit WAVE file.

#include "platform/base/types.h"

#include <string>
#include <vector>

struct TestPreset {
    std::string name;
    WORD bank, preset;
};

// A SoundFont 2 bank whose presets each play a sample of 100 points; its path.
std::string WriteTestBank(const std::string& name, const std::vector<TestPreset>& presets);
// A WAVE file of 200 samples at 22050 Hz; its path.
std::string WriteTestWave(const std::string& name);
