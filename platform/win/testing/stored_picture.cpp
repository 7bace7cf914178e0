/*
 * Compares a window as drawn now with a PNG stored as `folder`/`name`. It optionally writes a
 * fresh copy first, then needs equal sizes and few differing pixels.
 */
#include "platform/win/testing/stored_picture.h"

#include "platform/gdi/gdi.h"
#include "platform/win/painting/window_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace win_testing {

void ExpectMatchesStoredPicture(HWND window, const std::string& folder, const std::string& name)
{
    // The fresh copy is written before the comparison, which still reads the stored picture in
    // `folder`.
    if (const char* renew = std::getenv("ZARN_WRITE_PICTURES")) {
        ASSERT_TRUE(WriteWindowPng(window, std::string(renew) + "/" + name));
    }
    BitmapPixels now = WindowPicture(window);
    HBITMAP stored = ReadBitmapPng(folder + "/" + name);
    ASSERT_NE(stored, nullptr) << name;
    BitmapPixels kept = ReadBitmapPixels(stored);
    // The handle is freed once its pixels are copied into `kept`.
    DeleteObject(stored);
    ASSERT_EQ(kept.width, now.width) << name;
    ASSERT_EQ(kept.height, now.height) << name;
    // Pixel by pixel: a pixel differs when its channels differ by more than
    // 48 in all.
    int differing = 0;
    for (LONG y = 0; y < now.height; ++y) {
        for (LONG x = 0; x < now.width; ++x) {
            COLORREF a = kept.ColorAt(x, y), b = now.ColorAt(x, y);
            int diff = std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
                       std::abs(GetBValue(a) - GetBValue(b));
            // Channels differing by 20, 20 and 9 sum to 49 and count; 16, 16 and 16 sum to 48 and
            // do not.
            if (diff > 48) ++differing;
        }
    }
    // Integer division: a 100 x 100 window allows 50 differing pixels, and one under 200 pixels
    // allows none.
    EXPECT_LE(differing, now.width * now.height / 200) << name; // at most half a percent
}

} // namespace win_testing
