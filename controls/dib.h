#pragma once
// CDib: one device-independent bitmap held as a packed DIB (header, colour
// table, pixel rows in one block) with a palette made from its colour table.
//
// The mixer keeps its skin in one (the main frame owns it; controls borrow
// it through SetSkinDib, skin_drawing.h), takes pictures straight from the
// bitmap resources of its resource library without copying them, and draws
// knobs, fader thumbs and buttons through masks over a background, which
// gives them transparent corners. The bank manager and the credits box use
// it for their skins and backgrounds. It reads and writes BMP file images
// through an archive (Serialize).
//
// Every block a CDib adopts is checked first (dib_shape.h): a block that is
// not a picture we read is refused and the DIB stays empty. Rows are stored
// bottom-up for a positive height; every coordinate here counts rows from
// the top of the picture. Drawing an empty DIB draws nothing and answers
// FALSE. One thread at a time (the user-interface thread).

#include "controls/dib_shape.h"
#include "platform/afx/document.h"
#include "platform/afx/runtime_class.h"
#include "platform/gdi/gdi_types.h"
#include "platform/resources/module_resources.h"
#include "platform/win/core/window_types.h"
#include "platform/win/transfer/global_memory.h"

#include <cstddef>
#include <span>
#include <vector>

// Who frees the packed DIB.
enum DibOwnership : int {
    DibBorrowed = 0,    // someone else's (a bitmap resource): never freed here
    DibAllocated = 1,   // a block the DIB owns
    DibGlobalBlock = 2, // a global memory block: unlocked and freed on release
};

class CDib : public CObject {
  public:
    // Dynamically creatable under the class name "CDib".
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }

    CDib() = default;
    ~CDib() override; // Release()
    CDib(const CDib&) = delete;
    CDib& operator=(const CDib&) = delete;

    // Adopting a picture. Each releases what the DIB held first, then checks
    // the block; TRUE when it holds the picture, FALSE (empty) when the block
    // is not a packed DIB we read. The palette is not made (see
    // CreatePaletteFromColorTable).
    // Borrowed: the bytes must outlive the DIB and start 4-byte aligned.
    BOOL SetPackedDib(const void* packed, std::size_t size);
    // Owned: the DIB keeps the block.
    BOOL AdoptPackedDib(std::vector<BYTE> packed);
    // A global memory block (global_memory.h), locked while held; also freed
    // when it is refused.
    BOOL AdoptGlobalPackedDib(HGLOBAL block);
    // Bitmap `id` of the module, in place (borrowed: the module must stay
    // loaded while the DIB holds it). FALSE when the module lacks it.
    BOOL BorrowBitmapResource(HINSTANCE module, UINT id);

    BOOL IsEmpty() const { return block_.empty(); }
    DibOwnership GetOwnership() const { return ownership_; }
    // Width and height; (0, 0) when empty.
    SIZE GetImageSize() const;
    WORD GetBitCount() const { return shape_.bitCount; }
    // biClrUsed when not 0, otherwise 2, 16 or 256 for 1, 4 or 8 bits per
    // pixel and 0 above.
    DWORD GetColorCount() const { return shape_.colorCount; }
    // The image size in bytes: biSizeImage when not 0, otherwise the rows
    // (each rounded up to 4 bytes) times the height.
    std::size_t GetImageBytes() const { return shape_.imageBytes; }
    // The packed DIB itself (header first); empty when the DIB is.
    std::span<const BYTE> GetPackedDib() const { return block_; }
    const BITMAPINFOHEADER* GetHeader() const;
    RGBQUAD GetColor(DWORD index) const; // black outside the table
    // The 8-bit pixel at column x, row y from the top; null outside the
    // picture or for a picture of another depth.
    const BYTE* PixelAt(int x, int y) const;

    // Palette. The DIB deletes a palette it made, never one it was given.
    HPALETTE GetPalette() const { return palette_; }
    // Deletes the DIB's own palette and makes one of the colour table's
    // entries (flags 0). FALSE when there is no colour table.
    BOOL CreatePaletteFromColorTable();
    // A new palette of the colour table's entries (flags 0), which the
    // caller deletes; null without a colour table.
    HPALETTE MakeTablePalette() const;
    // Uses a palette someone else owns in place of the DIB's (its own is
    // deleted); null goes back to none.
    void UsePalette(HPALETTE palette);
    // Deletes the DIB's own palette (a given one is only forgotten).
    void DeletePaletteHandle();
    // Selects the palette into the DC with that flag and realises it (it
    // stays selected); the answer is the realised count, 0 without a palette.
    UINT RealizeInDC(HDC dc, BOOL forceBackground) const;
    // Realises the palette in the window's DC with that flag, then selects
    // the previous palette back (as a background palette), realises again and
    // invalidates the whole window with erasing. FALSE without a palette or
    // for a window whose DC cannot be had.
    BOOL RealizeInWindow(HWND window, BOOL forceBackground) const;

    // Drawing. Each selects and realises the palette (as a background
    // palette) for the draw and puts the DC's previous one back afterwards,
    // so a DIB can go while the DC lives on.
    // The whole picture stretched to (x, y, width, height).
    BOOL DrawStretched(HDC dc, int x, int y, int width, int height) const;
    // The source rectangle (srcX, srcY from the top) copied 1:1 to
    // (destX, destY); parts outside the picture leave the DC as it was.
    BOOL DrawRegion(HDC dc, int destX, int destY, int srcX, int srcY, int width, int height) const;

    // Masked drawing (8-bit pictures and masks; dib_masking.cpp). The mask is
    // bitmap `maskId` of the module; where a mask pixel equals keyIndex the
    // picture in front shows, elsewhere the background. Each works on one
    // temporary copy with a full 256-entry colour table and draws it with one
    // blit, limited to the part of the mask where every picture it reads and
    // writes has pixels. FALSE (nothing drawn) when a picture is missing, not
    // 8-bit, or the limited part is empty.
    //
    // This picture in front of `other`: the mask's colours are matched to
    // other's palette (keyIndex keeps its value), each mask pixel (i, j)
    // becomes this picture's pixel at (ownX + i, ownY + j) or other's at
    // (otherX + i, otherY + j), and the result is drawn at (destX, destY)
    // with other's palette.
    BOOL DrawThroughMask(HINSTANCE module, HDC dc, const CDib* other, int otherX, int otherY, UINT maskId,
                         int keyIndex, int destX, int destY, int ownX, int ownY) const;
    // This picture in front of bitmap `backgroundId` of the module: copies of
    // the background and of this picture are matched to this picture's
    // palette; where the mask is not the key, the copy of this picture at
    // (srcX + i, srcY + j) takes the background's pixel at
    // (backgroundX + i, backgroundY + j); then the mask-sized rectangle at
    // (srcX, srcY) of the copy is drawn at (destX, destY).
    BOOL DrawResourceThroughMask(HINSTANCE module, HDC dc, UINT backgroundId, int backgroundX,
                                 int backgroundY, UINT maskId, int keyIndex, int destX, int destY, int srcX,
                                 int srcY) const;

    // Matches an 8-bit picture to a palette: every colour index but
    // SkinKeyIndex (253) becomes the palette's nearest entry to its colour,
    // every pixel follows, and the colour table becomes the palette's
    // entries (256; those past the palette's end black). The result is the
    // DIB's own copy with a 40-byte header and a 256-entry table, never a
    // write into a borrowed picture or past a shorter table; the palette
    // handle stays. FALSE, nothing changed, for an empty picture, another
    // depth or an invalid palette.
    BOOL RemapToPalette(HPALETTE palette);

    // Frees the block per its ownership, deletes the own palette and empties
    // the DIB.
    void Release();

    // A BMP file image through the archive (dib_file.cpp). Loading checks
    // every field of the file and info headers against the archive's bytes
    // before it allocates: a file shorter than its 14-byte header shows the
    // message box "read error 1", any other bad field "Invalid bitmap file",
    // a failed read "Read error 1"; each answers FALSE with the DIB empty.
    // A loaded picture gets its palette. Storing writes the file header and
    // the packed DIB whatever its header size; an empty DIB shows "write
    // error" and answers FALSE.
    BOOL Serialize(CArchive& archive);

  private:
    BOOL Adopt(std::span<const BYTE> block, DibOwnership ownership);
    BOOL Load(CArchive& archive);
    BOOL Store(CArchive& archive) const;
    std::span<const BYTE> Rows() const;

    std::span<const BYTE> block_;
    DibShape shape_;
    DibOwnership ownership_ = DibBorrowed;
    std::vector<BYTE> owned_;
    HGLOBAL global_ = nullptr;
    HPALETTE palette_ = nullptr;
    bool paletteOwned_ = false;
};
