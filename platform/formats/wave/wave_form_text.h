#pragma once
// The form of a WAV file's samples in words, for a message about a file that
// is read but not converted: "24-bit PCM, 2 channels", "32-bit float in the
// extensible format, 1 channel", "samples coded as format 0x0011, 2 channels".

#include "platform/formats/wave/wave_file.h"

#include <string>

std::string DescribeWaveForm(const WaveFormatChunk& format);
