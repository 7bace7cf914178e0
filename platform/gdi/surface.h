#pragma once
// The pixels of one bitmap, stored in the packed-DIB layout (rows padded to
// four bytes, bottom-up or top-down) so that a DIB section can hand its bits
// to the caller. Depths 1, 4 and 8 carry a colour table; 24 and 32 are true
// colour (bytes blue, green, red[, unused]).
//
// A pixel value is what a pixel holds: a colour-table index, or 0x00RRGGBB for
// true colour. Row(0) is the top row whatever the storage order.

#include "platform/gdi/gdi_types.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class Surface {
  public:
    // Largest bitmap accepted: a guard against sizes read from outside input.
    static constexpr LONG kMaxSide = 32768;
    static constexpr std::size_t kMaxBytes = 256u << 20;

    // A surface that owns its pixels (all zero). Nothing for an unsupported
    // depth, a non-positive or oversized side, or a colour table that does not
    // fit the depth. A table shorter than the depth allows is padded with black.
    static std::unique_ptr<Surface> Create(LONG width, LONG height, int bitsPerPixel, bool topDown,
                                           std::vector<RGBQUAD> colors = {});
    // A surface over pixels owned by the caller, who keeps them alive and sized
    // for StrideFor(width, bitsPerPixel) * height bytes.
    static std::unique_ptr<Surface> Wrap(BYTE* bits, LONG width, LONG height, int bitsPerPixel, bool topDown,
                                         std::vector<RGBQUAD> colors);

    static std::size_t StrideFor(LONG width, int bitsPerPixel);
    static bool IsSupportedDepth(int bitsPerPixel);

    LONG Width() const { return width_; }
    LONG Height() const { return height_; }
    int BitsPerPixel() const { return bpp_; }
    std::size_t Stride() const { return stride_; }
    bool TopDown() const { return topDown_; }
    bool HasColorTable() const { return bpp_ <= 8; }
    const std::vector<RGBQUAD>& Colors() const { return colors_; }
    void SetColors(const std::vector<RGBQUAD>& colors);
    BYTE* Bits() { return bits_; }
    const BYTE* Bits() const { return bits_; }
    std::size_t ByteSize() const { return stride_ * static_cast<std::size_t>(height_); }
    // Mask of the bits a pixel value may use.
    DWORD ValueMask() const { return bpp_ >= 24 ? 0xFFFFFFu : (1u << bpp_) - 1; }

    // A monochrome device bitmap takes the destination's text and background
    // colours when copied into colour, and matches the source's background
    // colour when colour is copied into it.
    bool IsMonoDevice() const { return monoDevice_; }
    void SetMonoDevice(bool mono) { monoDevice_ = mono; }

    BYTE* Row(LONG y) { return bits_ + RowOffset(y); }
    const BYTE* Row(LONG y) const { return bits_ + RowOffset(y); }

    DWORD Get(LONG x, LONG y) const;
    void Set(LONG x, LONG y, DWORD value);
    // Sets count pixels of row y from x on to one value.
    void FillSpan(LONG x, LONG y, LONG count, DWORD value);

    // The colour a pixel value shows, and the value that shows a colour best:
    // the colour itself in true colour, the nearest table entry otherwise.
    COLORREF ColorOf(DWORD value) const;
    DWORD ValueOf(COLORREF color) const;
    bool SameFormat(const Surface& other) const;

    RECT Bounds() const { return RECT{0, 0, width_, height_}; }

  private:
    Surface() = default;
    std::size_t RowOffset(LONG y) const
    {
        return stride_ * static_cast<std::size_t>(topDown_ ? y : height_ - 1 - y);
    }

    LONG width_ = 0;
    LONG height_ = 0;
    int bpp_ = 32;
    std::size_t stride_ = 0;
    bool topDown_ = true;
    bool monoDevice_ = false;
    std::vector<RGBQUAD> colors_;
    std::vector<BYTE> storage_;
    BYTE* bits_ = nullptr;
};

// Index of the table entry nearest to a colour (least squared distance, the
// lowest index on a tie).
DWORD NearestColorIndex(const std::vector<RGBQUAD>& colors, COLORREF color);

// Pixel values of one surface turned into those of another, with the nearest
// entry remembered for colours already seen.
class ValueConverter {
  public:
    ValueConverter(const Surface& from, const Surface& to);
    DWORD operator()(DWORD value);

  private:
    const Surface& from_;
    const Surface& to_;
    bool identical_ = false;
    std::vector<DWORD> table_; // for a source with a colour table
    std::unordered_map<COLORREF, DWORD> nearest_;
};
