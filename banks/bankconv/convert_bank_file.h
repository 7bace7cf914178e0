#pragma once
// The conversion driver: read the SoundFont 1 source, reshape the bank, write
// the SoundFont 2 target.

#include "banks/bankconv/convert_status.h"

#include <string>

// Converts source into target and returns the first failing step's status:
// CONVERT_CANNOT_OPEN when the source cannot be read, else the reader's, the
// passes' or the writer's status.
ConvertStatus ConvertBankFile(const std::string& source, const std::string& target);
