/*
 * Maps each font row to the Banktext entry that names its face and turns that entry into a UTF-8
 * face name; the skin-drawing wrappers pass their calls to the skin's CDib and answer FALSE,
 * drawing nothing, when there is no skin.
 */
#include "banks/bankdesk/drawing/drawing_resources.h"

#include "banks/banktext/banktext_ids.h"
#include "platform/base/wide.h"
#include "platform/resources/resource_chain.h"

namespace {

// The face text of each font row, in FontIndex order.
constexpr UINT kFaceTextIds[kFontCount] = {
    IDS_FACE_SMALL_FONT,  IDS_FACE_SMALL_FONT, IDS_FACE_ARIAL,   IDS_FACE_ARIAL,   IDS_FACE_ARIAL,
    IDS_FACE_COURIER_NEW, IDS_FACE_COURIER,    IDS_FACE_COURIER, IDS_FACE_COURIER, IDS_FACE_SANS_SERIF,
    IDS_FACE_SANS_SERIF,  IDS_FACE_ARIAL,      IDS_FACE_ARIAL,   IDS_FACE_ARIAL,   IDS_FACE_ARIAL,
    IDS_FACE_ARIAL,       IDS_FACE_ARIAL,
};

} // namespace

UINT FontFaceTextId(int fontIndex)
{
    // A negative or too large index answers 0 instead of reading past the table.
    return fontIndex >= 0 && fontIndex < kFontCount ? kFaceTextIds[fontIndex] : 0;
}

std::string BankFontFace(int fontIndex)
{
    const UINT id = FontFaceTextId(fontIndex);
    // A 0 id skips the load and gives an empty face. Otherwise the loaded text is converted from
    // wide to UTF-8.
    return id ? WideToUtf8(AfxLoadString(id)) : std::string();
}

BOOL DrawSkinRegion(HDC dc, int srcX, int srcY, int width, int height, int destX, int destY, const CDib* skin)
{
    // The wrapper takes the source point before the destination, while CDib::DrawRegion takes the
    // destination first, so the pairs are swapped here.
    return skin ? skin->DrawRegion(dc, destX, destY, srcX, srcY, width, height) : FALSE;
}

BOOL DrawSkinThroughMask(HDC dc, const CDib* skin, const CDib* other, int otherX, int otherY, UINT maskId,
                         int keyIndex, int destX, int destY, int skinX, int skinY)
{
    if (!skin) return FALSE;
    // The mask is read from whatever module AfxGetResourceHandle names at the moment of the call.
    return skin->DrawThroughMask(AfxGetResourceHandle(), dc, other, otherX, otherY, maskId, keyIndex, destX,
                                 destY, skinX, skinY);
}
