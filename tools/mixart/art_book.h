#pragma once
// The pictures the generator makes for the resource library, by file name,
// and how they are written: every bitmap and icon as 8 bits per pixel with
// the one shared palette (palette_art.h) unless it asks for fewer colours, masks with the key index where the
// picture in front shows, and, on request, a PNG of each to look at.

#include "platform/gdi/gdi_types.h"
#include "tools/mixart/canvas.h"
#include "tools/mixart/palette_art.h"

#include <filesystem>
#include <string>
#include <vector>

// A mask: true where the picture in front shows (the key index), false
// where the background behind the control shows.
struct MaskPicture {
    int width = 0;
    int height = 0;
    std::vector<bool> key;
    bool At(int x, int y) const { return key[static_cast<std::size_t>(y) * width + x]; }
};

// An icon image as drawn: its colours and how much of each pixel it covers.
struct IconArt {
    Canvas colour;
    std::vector<double> cover;
};

class ArtBook {
  public:
    void AddBitmap(std::string file, Canvas picture);
    void AddMask(std::string file, MaskPicture mask);
    // One .ico file holding the images, largest first: 8 bits per pixel with
    // the shared palette, or 4 with the sixteen table colours
    // (controls/skin_layout.h, in ColorIndex order).
    void AddIcon(std::string file, std::vector<IconArt> images, int bitsPerPixel = 8);
    // A bitmap of 4 bits per pixel with the sixteen table colours, or of 1
    // with black and white (lighter than middle grey is white); such
    // pictures (pattern brushes) take no part in the shared palette. Its PNG
    // shows it four times as large.
    void AddLowColourBitmap(std::string file, Canvas picture, int bitsPerPixel);
    // One .cur file of the image with its hotspot.
    void AddCursor(std::string file, IconArt image, POINT hotspot);

    // The palette of every bitmap and icon.
    ArtPalette Palette() const;
    // Writes every file into the folder (and, with png, a PNG beside each
    // bitmap and mask), adding a line "<file> <width>x<height>" per file to
    // *written; false with *why at the first file that cannot be written.
    bool Write(const std::filesystem::path& folder, bool png, std::vector<std::string>* written,
               std::string* why) const;

  private:
    struct Bitmap {
        std::string file;
        Canvas picture;
    };
    struct Mask {
        std::string file;
        MaskPicture mask;
    };
    struct Icon {
        std::string file;
        std::vector<IconArt> images;
        bool cursor = false;
        POINT hotspot{};
        int bits = 8;
    };
    struct LowColour {
        std::string file;
        Canvas picture;
        int bits = 4;
    };
    std::vector<Bitmap> bitmaps_;
    std::vector<LowColour> lowColour_;
    std::vector<Mask> masks_;
    std::vector<Icon> icons_;
};

// A 32-bit top-down DIB section of the size (pixels 0x00RRGGBB, top row
// first, in *pixels); null when it cannot be made.
HBITMAP MakeTrueColourBitmap(int width, int height, DWORD** pixels);

// Writes bytes whole: to a temporary file beside the path, then renamed
// over it. False with *why.
bool WriteWholeFile(const std::filesystem::path& path, const std::vector<BYTE>& bytes, std::string* why);
