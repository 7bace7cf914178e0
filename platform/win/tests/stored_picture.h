#pragma once
// A window as drawn against our stored picture of it in tests/data, allowing
// for small differences in rendering. ZARN_WRITE_PICTURES names a folder to
// write the picture to when it is to be renewed.

#include "platform/win/core/window_types.h"

#include <string>

namespace win_tests {

void ExpectMatchesStoredPicture(HWND window, const std::string& name);

} // namespace win_tests
