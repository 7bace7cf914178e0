#pragma once
// The system's own drawings of the standard icons (IDI_*), made once per
// process and shared, for programs and message boxes that ask for them.

#include "platform/win/painting/icon_objects.h"

namespace win_detail {

// The shared standard icon `id`; nullptr for an id that names none.
HICON SystemIcon(UINT id);

// Makes DestroyIcon leave the icon in place.
void MarkIconShared(HICON icon);
// A shared icon (or cursor, with fIcon FALSE and its hotspot) made from
// info's bitmaps, which it deletes; nullptr when they make none.
HICON MakeSharedIcon(ICONINFO info);

} // namespace win_detail
