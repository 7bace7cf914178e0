#pragma once
// System metrics and system parameters: sizes of the screen, frames, captions
// and menus, and the work area (the screen less the task bar). The values are
// those of a classic 96-dpi desktop; tests and the display backend may change
// them (win_testing.h), and a change of the work area reaches every top-level
// window as WM_SETTINGCHANGE.

#include "platform/win/core/window_types.h"

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_SWAPBUTTON = 23;
constexpr int SM_CXMIN = 28;
constexpr int SM_CYMIN = 29;
constexpr int SM_CXSIZE = 30;
constexpr int SM_CYSIZE = 31;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
constexpr int SM_CYSMCAPTION = 51;
constexpr int SM_CXMENUCHECK = 71;
constexpr int SM_CYMENUCHECK = 72;
constexpr int SM_CXDRAG = 68;
constexpr int SM_CYDRAG = 69;
constexpr int SM_CMOUSEBUTTONS = 43;
constexpr int SM_MOUSEWHEELPRESENT = 75;
constexpr int SM_CMETRICS = 100;

// 0 for an unknown index.
int GetSystemMetrics(int index);

constexpr UINT SPI_GETWORKAREA = 0x0030;
constexpr UINT SPI_SETWORKAREA = 0x002F;
constexpr UINT SPIF_UPDATEINIFILE = 0x0001;
constexpr UINT SPIF_SENDCHANGE = 0x0002;

// SPI_GETWORKAREA copies the work area into *param (a RECT); SPI_SETWORKAREA
// sets it from *param (clipped to the screen) and, with SPIF_SENDCHANGE, posts
// WM_SETTINGCHANGE (wParam SPI_SETWORKAREA) to every top-level window of the
// process. Other actions: FALSE with ERROR_INVALID_PARAMETER.
BOOL SystemParametersInfo(UINT action, UINT uiParam, void* param, UINT winIni);

// A window's rectangle (screen coordinates) moved the least distance that
// puts it whole on `workArea`, its size kept: for a window placed where it
// was stored, whatever the screen was then. One wider or higher than the
// work area gets its left or top edge on the work area's, so that its
// caption stays in reach. A rectangle that lies on the work area comes back
// as it is.
RECT KeepWholeOnWorkArea(const RECT& window, const RECT& workArea);

// The display backend's news of the screen: it is now width x height pixels
// of bitsPerPixel bits. The work area keeps its task bar at the bottom; when
// anything changed every top-level window of the process gets
// WM_DISPLAYCHANGE (posted: wParam the bits per pixel, lParam
// MAKELPARAM(width, height)) and, for the work area, WM_SETTINGCHANGE.
// Any thread.
void NoteDisplayChange(int width, int height, int bitsPerPixel);
