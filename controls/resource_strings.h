#pragma once
// Texts of the mixer's resource library by id.

#include "platform/base/types.h"

#include <string>

// Text `id` (UTF-8) from the string table of the current resource module
// (AfxGetResourceHandle: the mixer's resource library once the application
// has selected it). Empty when that module lacks the id.
std::string LoadResString(UINT id);
