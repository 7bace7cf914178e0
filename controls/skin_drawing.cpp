/*
 * Keeps one borrowed skin picture in a file-wide pointer, set by SetSkinDib and read by GetSkinDib
 * and DrawSkinPart. Bitmap resources are drawn through temporary CDib objects that borrow the
 * resource for the call. BlitBitmapResource alone loads a real GDI bitmap and copies it through a
 * memory DC.
 */
#include "controls/skin_drawing.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_surface.h"
#include "platform/resources/resource_chain.h"
#include "platform/win/painting/resource_bitmaps.h"

namespace {

CDib* g_skin = nullptr;

// Bitmap `id` of the current resource module, borrowed in place, with the
// palette given (a masked draw makes one of the colour table when none is).
bool BorrowPicture(CDib& dib, UINT id, HPALETTE palette)
{
    if (!dib.BorrowBitmapResource(AfxGetResourceHandle(), id)) return false;
    if (palette) dib.UsePalette(palette);
    return true;
}

} // namespace

void SetSkinDib(CDib* skin)
{
    g_skin = skin;
}

CDib* GetSkinDib()
{
    return g_skin;
}

BOOL DrawSkinPart(HDC dc, int srcX, int srcY, int width, int height, int destX, int destY)
{
    // Before the frame has registered a skin, or after it has forgotten it, every part draws
    // nothing.
    if (!g_skin) return FALSE;
    return g_skin->DrawRegion(dc, destX, destY, srcX, srcY, width, height);
}

SIZE GetBitmapResourceSize(UINT id)
{
    CDib picture;
    if (!picture.BorrowBitmapResource(AfxGetResourceHandle(), id)) return SIZE{0, 0};
    return picture.GetImageSize();
}

BOOL BlitBitmapResource(HDC dc, UINT id, int x, int y)
{
    HBITMAP bitmap = AfxLoadBitmap(id);
    if (!bitmap) return FALSE;
    SIZE size{};
    HDC source = CreateCompatibleDC(dc);
    // Nothing is selected without a memory DC, and a null previous object then skips the copy.
    HGDIOBJ old = source ? SelectObject(source, bitmap) : nullptr;
    BOOL drawn =
        old && GetBitmapSize(bitmap, &size) && BitBlt(dc, x, y, size.cx, size.cy, source, 0, 0, SRCCOPY);
    // The previous object goes back before the DC is deleted, so the bitmap is no longer selected
    // when it is deleted.
    if (old) SelectObject(source, old);
    if (source) DeleteDC(source);
    DeleteObject(bitmap);
    return drawn;
}

BOOL DrawBitmapResource(HDC dc, UINT id, int x, int y, HPALETTE palette, int width, int height)
{
    CDib picture;
    if (!BorrowPicture(picture, id, palette)) return FALSE;
    SIZE own = picture.GetImageSize();
    // Example: a 40 x 20 picture asked for width 0 and height 10 is drawn at 40 x 10.
    return picture.DrawStretched(dc, x, y, width ? width : own.cx, height ? height : own.cy);
}

BOOL DrawBitmapResourcePart(HDC dc, UINT id, int srcX, int srcY, int width, int height, int destX, int destY,
                            HPALETTE palette)
{
    CDib picture;
    if (!BorrowPicture(picture, id, palette)) return FALSE;
    return picture.DrawRegion(dc, destX, destY, srcX, srcY, width, height);
}

BOOL DrawBitmapResourceMasked(HDC dc, UINT pictureId, UINT backgroundId, int backgroundX, int backgroundY,
                              UINT maskId, int keyIndex, int destX, int destY, int srcX, int srcY,
                              HPALETTE palette)
{
    CDib picture;
    if (!BorrowPicture(picture, pictureId, palette)) return FALSE;
    return picture.DrawResourceThroughMask(AfxGetResourceHandle(), dc, backgroundId, backgroundX, backgroundY,
                                           maskId, keyIndex, destX, destY, srcX, srcY);
}

BOOL DrawDibMasked(HDC dc, const CDib* own, const CDib* other, int otherX, int otherY, UINT maskId,
                   int keyIndex, int destX, int destY, int ownX, int ownY)
{
    // A null picture fails at once; `other` is passed on as given.
    if (!own) return FALSE;
    return own->DrawThroughMask(AfxGetResourceHandle(), dc, other, otherX, otherY, maskId, keyIndex, destX,
                                destY, ownX, ownY);
}
