#pragma once
// Test support: where a person finds the parts of a window's caption.

#include "platform/base/geometry.h"
#include "platform/base/types.h"
#include "platform/win/core/window_types.h"

#include <map>

namespace win_testing {

// The parts of a top-level window's caption along its middle row, by the
// code its hit test answers there (HTCAPTION, HTSYSMENU, HTMINBUTTON,
// HTMAXBUTTON, HTCLOSE...): the middle of the first stretch of each.
std::map<LRESULT, POINT> CaptionParts(HWND hwnd);

} // namespace win_testing
