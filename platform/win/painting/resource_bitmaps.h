#pragma once
// Bitmap resources as drawing objects: LoadBitmap makes a DIB section of the
// GDI layer holding a copy of the resource's packed DIB (the packed DIB
// itself stays in place; LoadDibResource in dib.h reads it without a copy).

#include "platform/gdi/gdi_types.h"
#include "platform/resources/module_resources.h"

// Bitmap `id` of the module as a new bitmap object, which the caller deletes
// with DeleteObject. nullptr with the last error set:
// ERROR_RESOURCE_NAME_NOT_FOUND for a missing id, ERROR_RESOURCE_FAILED for
// a resource that is no bitmap we read.
HBITMAP LoadBitmap(HINSTANCE module, UINT id);

// Bitmap `id` from the first module of the resource chain that has it.
HBITMAP AfxLoadBitmap(UINT id);
