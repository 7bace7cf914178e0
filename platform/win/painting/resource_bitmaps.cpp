/*
 * Makes bitmap objects from bitmap resources: LoadBitmap reads a module's packed DIB and copies it
 * into a new bitmap, and AfxLoadBitmap first asks the resource chain which module holds the id,
 * then loads from that module.
 */
#include "platform/win/painting/resource_bitmaps.h"

#include "platform/gdi/gdi.h"
#include "platform/resources/dib.h"
#include "platform/resources/resource_chain.h"

HBITMAP LoadBitmap(HINSTANCE module, UINT id)
{
    // Checked here first, so a damaged resource fails with its reason.
    auto dib = LoadDibResource(module, id);
    if (!dib) return nullptr;
    HBITMAP bitmap = CreateBitmapFromPackedDib(dib->whole.data(), dib->whole.size());
    // A resource that reads as a DIB but still cannot become a bitmap gets its own reason set
    // here.
    if (!bitmap)
        resources_detail::SetResourceError(ERROR_RESOURCE_FAILED,
                                           "bitmap " + std::to_string(id) +
                                               " could not be made into a bitmap object");
    return bitmap;
}

HBITMAP AfxLoadBitmap(UINT id)
{
    HINSTANCE module = nullptr;
    if (!AfxFindResourceHandle(id, RT_BITMAP, &module)) return nullptr;
    return LoadBitmap(module, id);
}
