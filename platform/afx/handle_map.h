#pragma once
// The process-wide link from window handles to their permanent objects, and
// the calling thread's temporary objects for windows without one.

#include "platform/win/core/window_types.h"

class CWnd;

namespace afx_detail {

CWnd* PermanentObject(HWND hwnd);
// FALSE when the handle already has an object.
bool LinkObject(HWND hwnd, CWnd* object);
void UnlinkObject(HWND hwnd);
// The temporary object of a window of the calling thread, made on first request.
CWnd* TemporaryObject(HWND hwnd);
void DropTemporaryObjects();

} // namespace afx_detail
