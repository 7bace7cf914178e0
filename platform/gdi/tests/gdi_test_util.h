#pragma once
// Small bitmaps for drawing tests and the pictures they are compared with,
// written as rows of characters, one character a pixel:
//   . white  # black  r red  g green  b blue  y yellow  m magenta  c cyan
//   G grey (128)  S silver (192)  L light (223)

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_surface.h"

#include <initializer_list>
#include <string>
#include <vector>

COLORREF LegendColor(char c);
char LegendChar(COLORREF color); // '?' for a colour outside the legend

// The legend's colours as a colour table, for paletted test bitmaps.
std::vector<RGBQUAD> LegendTable(int bitsPerPixel);

// Empty when the bitmap shows the picture; otherwise both, row by row.
std::string CompareWithPicture(HBITMAP bitmap, const std::vector<std::string>& rows);
std::string DescribeBitmap(HBITMAP bitmap);

// A DIB section selected into its own memory DC, filled white.
class TestCanvas {
  public:
    TestCanvas(int width, int height, int bitsPerPixel = 32, bool topDown = true);
    ~TestCanvas();
    TestCanvas(const TestCanvas&) = delete;
    TestCanvas& operator=(const TestCanvas&) = delete;
    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    void* bits() const { return bits_; }
    // Paints the picture into the canvas (the same character legend).
    void Paint(const std::vector<std::string>& rows);

  private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    void* bits_ = nullptr;
};

// A packed DIB built from a picture: header, colour table (the legend) and rows.
std::vector<BYTE> MakePackedDib(const std::vector<std::string>& rows, int bitsPerPixel, bool topDown);

// A 16-bit packed DIB of the picture: 5-5-5 rows without bit fields when
// masks is empty, else the three masks (red, green, blue) after the header.
// Each channel keeps its top bits, so only the legend's colours of full and
// empty channels come back exactly.
std::vector<BYTE> MakePackedDib16(const std::vector<std::string>& rows, bool topDown,
                                  std::vector<DWORD> masks = {});
