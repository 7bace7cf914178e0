#pragma once
// Loads a SoundFont 2 file with FluidSynth's library, as a player would, and
// counts its presets; -1 when FluidSynth refuses the file.

#include <string>

int FluidPresetCount(const std::string& path);
