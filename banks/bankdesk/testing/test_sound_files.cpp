/*
 * Writes the test sound files into the root of the current test's temporary places through the
 * writers that take a folder.
 */
#include "banks/bankdesk/testing/test_sound_files.h"

#include "platform/testing/temp_places.h"

std::string WriteTestBank(const std::string& name, const std::vector<TestPreset>& presets)
{
    return WriteTestBankIn(testing_support::CurrentPlaces().root(), name, presets);
}

std::string WriteTestWave(const std::string& name)
{
    return WriteTestWaveIn(testing_support::CurrentPlaces().root(), name);
}
