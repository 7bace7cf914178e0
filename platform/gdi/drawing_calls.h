#pragma once
// Drawing calls as a list, for tests that compare what a window draws as the
// calls it makes as well as the pixels (platform/gdi/testing/
// drawing_recorder.h). While a listener is set, every drawing call made on
// any DC reports its name, its DC and the rectangle it names, in the DC's
// logical coordinates: FillRect, FrameRect, PatBlt, BitBlt, StretchBlt,
// TransparentBlt, StretchDIBits, SetDIBitsToDevice (the destination),
// LineTo, Polyline (from the first point to the last), Rectangle, Ellipse,
// SetPixel (one pixel), DrawEdge, DrawText (not when it only measures) and
// TextOut / ExtTextOut (the reference point, and the text). A call that
// another drawing call makes inside the layer is not reported again.
//
// The listener runs on the drawing thread, before the call draws; one
// listener at a time, set and cleared from any thread. Without one a drawing
// call pays one atomic load.

#include "platform/gdi/gdi_types.h"

#include <string>

struct DrawingCall {
    HDC dc = nullptr;
    const char* name = "";
    RECT rect{};
    std::string text; // DrawText, TextOut: the text as UTF-8
};

using DrawingCallListener = void (*)(const DrawingCall& call, void* context);

// Sets the listener (nullptr: none); the previous one is no longer called
// once this returns.
void SetDrawingCallListener(DrawingCallListener listener, void* context);

namespace gdi_detail {

// Reports a call when a listener is set and no reported call of this thread
// is running; lives for the call so that the calls it makes are not reported.
class ReportedCall {
  public:
    ReportedCall(HDC dc, const char* name, const RECT& rect);
    ReportedCall(HDC dc, const char* name, const RECT& rect, std::u16string_view text);
    ~ReportedCall();
    ReportedCall(const ReportedCall&) = delete;
    ReportedCall& operator=(const ReportedCall&) = delete;
};

} // namespace gdi_detail
