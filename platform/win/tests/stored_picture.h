#pragma once
// The window layer's own stored pictures, in tests/data.

#include "platform/win/testing/stored_picture.h"

namespace win_tests {

inline void ExpectMatchesStoredPicture(HWND window, const std::string& name)
{
    win_testing::ExpectMatchesStoredPicture(window, ZARN_WIN_TEST_DATA, name);
}

} // namespace win_tests
