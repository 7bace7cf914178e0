#pragma once
// The 3-D line routines of the mixer's panels, drawn with the table pens
// (gdi_tables.h): grey (6) or black (14) for the shadowed edges, white (15)
// for the lit ones. Each restores the DC's pen and leaves the current
// position where its last line ended. Lines follow the platform's rule: the
// end point of each line is not drawn.

#include "platform/gdi/gdi_types.h"
#include "platform/win/core/window_types.h"

// A sunken frame: left and top edges grey (black when dark), right and
// bottom edges white: (left, bottom-1) to (left, top) to (right, top), then
// (right-1, top+1) to (right-1, bottom-1) to (left, bottom-1).
void DrawSunkenFrame(HDC dc, int left, int top, int right, int bottom, BOOL dark);

// A 1-pixel sunken border just outside a child window, drawn in its parent's
// DC (parent client coordinates): grey from (left-1, bottom) up to
// (left-1, top-1) and across to (right+1, top-1); white from (left-1, bottom)
// across to (right, bottom) and up to (right, top-1). Nothing for a window
// without a parent.
void DrawSunkenBorder(HDC parentDc, HWND child);

// An etched horizontal line: grey from (x, y) to (x+width, y), white one
// pixel below.
void DrawEtchedLine(HDC dc, int x, int y, int width);
