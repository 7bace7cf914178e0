#pragma once
// A window as drawn against our stored picture of it (a PNG in a test data
// folder), allowing for small differences in rendering: a pixel differs when
// its channels differ by more than 48 in all, and at most half a percent of
// the pixels may differ. ZARN_WRITE_PICTURES names a folder to write the
// picture to when it is to be renewed (and looked at). For GoogleTest
// programs (zarn_win_picture_testing).

#include "platform/win/core/window_types.h"

#include <string>

namespace win_testing {

// `window` is a visible top-level window; the picture is `folder`/`name`.
void ExpectMatchesStoredPicture(HWND window, const std::string& folder, const std::string& name);

} // namespace win_testing
