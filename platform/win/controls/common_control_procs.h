#pragma once
// The window procedures of the common controls (common_controls.h), for
// their registration, and what more than one of them uses.

#include "platform/win/controls/common_controls.h"

#include <string>

namespace win_controls {

LRESULT TrackbarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT UpDownProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ProgressProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT TooltipProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT StatusBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ToolbarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Registers the six classes unless they exist (RegisterStandardControls
// calls it).
void RegisterCommonControlClasses();

// The height of a line of text in the font (the control font when null).
int LineHeightOf(HFONT font);

} // namespace win_controls
