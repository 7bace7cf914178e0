#pragma once
// The common controls: trackbar, up-down, progress bar, tooltips, status bar
// and toolbar. Their class names, messages, styles, notifications and
// records in the Win32 shapes; texts are UTF-8. Every control is driven by
// messages alone and draws through the GDI layer in the system colours.
// InitCommonControls registers the classes (RegisterStandardControls does too).

#include "platform/gdi/gdi_types.h"
#include "platform/win/controls/control_types.h"
#include "platform/win/controls/notify_types.h"
#include "platform/win/core/window_types.h"

constexpr char TRACKBAR_CLASS[] = "msctls_trackbar32";
constexpr char UPDOWN_CLASS[] = "msctls_updown32";
constexpr char PROGRESS_CLASS[] = "msctls_progress32";
constexpr char TOOLTIPS_CLASS[] = "tooltips_class32";
constexpr char STATUSCLASSNAME[] = "msctls_statusbar32";
constexpr char TOOLBARCLASSNAME[] = "ToolbarWindow32";

// Registration.
struct INITCOMMONCONTROLSEX {
    DWORD dwSize = sizeof(INITCOMMONCONTROLSEX);
    DWORD dwICC = 0;
};
constexpr DWORD ICC_LISTVIEW_CLASSES = 0x0001;
constexpr DWORD ICC_TREEVIEW_CLASSES = 0x0002;
constexpr DWORD ICC_BAR_CLASSES = 0x0004; // toolbar, status bar, trackbar, tooltips
constexpr DWORD ICC_TAB_CLASSES = 0x0008;
constexpr DWORD ICC_UPDOWN_CLASS = 0x0010;
constexpr DWORD ICC_PROGRESS_CLASS = 0x0020;
constexpr DWORD ICC_WIN95_CLASSES = 0x00FF;
constexpr DWORD ICC_STANDARD_CLASSES = 0x4000;

void InitCommonControls();
// FALSE for a record of the wrong size; every class is registered otherwise.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

// Styles the bars share (status bar, toolbar): where they place themselves.
constexpr DWORD CCS_TOP = 0x0001;
constexpr DWORD CCS_NOMOVEY = 0x0002;
constexpr DWORD CCS_BOTTOM = 0x0003;
constexpr DWORD CCS_NORESIZE = 0x0004;
constexpr DWORD CCS_NOPARENTALIGN = 0x0008;
constexpr DWORD CCS_ADJUSTABLE = 0x0020;
constexpr DWORD CCS_NODIVIDER = 0x0040;
// A toolbar standing on its end: buttons top to bottom, along the left side
// of the parent (CCS_LEFT) or its right side (CCS_RIGHT).
constexpr DWORD CCS_VERT = 0x0080;
constexpr DWORD CCS_LEFT = CCS_VERT | CCS_TOP;
constexpr DWORD CCS_RIGHT = CCS_VERT | CCS_BOTTOM;

// Trackbar.
constexpr DWORD TBS_AUTOTICKS = 0x0001;
constexpr DWORD TBS_VERT = 0x0002;
constexpr DWORD TBS_HORZ = 0x0000;
constexpr DWORD TBS_TOP = 0x0004;
constexpr DWORD TBS_BOTTOM = 0x0000;
constexpr DWORD TBS_LEFT = 0x0004;
constexpr DWORD TBS_RIGHT = 0x0000;
constexpr DWORD TBS_BOTH = 0x0008;
constexpr DWORD TBS_NOTICKS = 0x0010;
constexpr DWORD TBS_NOTHUMB = 0x0080;

constexpr UINT TBM_GETPOS = WM_USER;
constexpr UINT TBM_GETRANGEMIN = WM_USER + 1;
constexpr UINT TBM_GETRANGEMAX = WM_USER + 2;
constexpr UINT TBM_GETTIC = WM_USER + 3;
constexpr UINT TBM_SETTIC = WM_USER + 4;
constexpr UINT TBM_SETPOS = WM_USER + 5;   // wParam: redraw; lParam: position
constexpr UINT TBM_SETRANGE = WM_USER + 6; // wParam: redraw; lParam: MAKELONG(min, max)
constexpr UINT TBM_SETRANGEMIN = WM_USER + 7;
constexpr UINT TBM_SETRANGEMAX = WM_USER + 8;
constexpr UINT TBM_CLEARTICS = WM_USER + 9;
constexpr UINT TBM_GETNUMTICS = WM_USER + 16;
constexpr UINT TBM_SETTICFREQ = WM_USER + 20;
constexpr UINT TBM_SETPAGESIZE = WM_USER + 21; // answers the previous size
constexpr UINT TBM_GETPAGESIZE = WM_USER + 22;
constexpr UINT TBM_SETLINESIZE = WM_USER + 23; // answers the previous size
constexpr UINT TBM_GETLINESIZE = WM_USER + 24;
constexpr UINT TBM_GETTHUMBRECT = WM_USER + 25;   // lParam: RECT*
constexpr UINT TBM_GETCHANNELRECT = WM_USER + 26; // lParam: RECT*

// Trackbar scroll codes (the low word of WM_HSCROLL / WM_VSCROLL).
constexpr WORD TB_LINEUP = 0;
constexpr WORD TB_LINEDOWN = 1;
constexpr WORD TB_PAGEUP = 2;
constexpr WORD TB_PAGEDOWN = 3;
constexpr WORD TB_THUMBPOSITION = 4;
constexpr WORD TB_THUMBTRACK = 5;
constexpr WORD TB_TOP = 6;
constexpr WORD TB_BOTTOM = 7;
constexpr WORD TB_ENDTRACK = 8;

// Up-down.
constexpr DWORD UDS_WRAP = 0x0001;
constexpr DWORD UDS_SETBUDDYINT = 0x0002;
constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
constexpr DWORD UDS_ALIGNLEFT = 0x0008;
constexpr DWORD UDS_AUTOBUDDY = 0x0010;
constexpr DWORD UDS_ARROWKEYS = 0x0020;
constexpr DWORD UDS_HORZ = 0x0040;
constexpr DWORD UDS_NOTHOUSANDS = 0x0080;

constexpr UINT UDM_SETRANGE = WM_USER + 101; // lParam: MAKELONG(upper, lower)
constexpr UINT UDM_GETRANGE = WM_USER + 102; // answers MAKELONG(upper, lower)
constexpr UINT UDM_SETPOS = WM_USER + 103;   // lParam: the position (low word); answers the previous one
constexpr UINT UDM_GETPOS = WM_USER + 104;   // answers MAKELONG(position, nonzero on an unreadable buddy)
constexpr UINT UDM_SETBUDDY = WM_USER + 105; // wParam: the buddy; answers the previous one
constexpr UINT UDM_GETBUDDY = WM_USER + 106;
constexpr UINT UDM_SETBASE = WM_USER + 109; // wParam: 10 or 16; answers the previous base
constexpr UINT UDM_GETBASE = WM_USER + 110;
constexpr UINT UDM_SETRANGE32 = WM_USER + 111; // wParam: lower, lParam: upper
constexpr UINT UDM_GETRANGE32 = WM_USER + 112; // wParam: int* lower, lParam: int* upper
constexpr UINT UDM_SETPOS32 = WM_USER + 113;   // lParam: the position; answers the previous one
constexpr UINT UDM_GETPOS32 = WM_USER + 114;   // lParam: BOOL* error (may be null)

constexpr UINT UDN_FIRST = 0U - 721U;
constexpr UINT UDN_DELTAPOS = UDN_FIRST - 1;

// UDN_DELTAPOS: the position and the proposed change; a nonzero answer
// cancels the change.
struct NMUPDOWN {
    NMHDR hdr;
    int iPos = 0;
    int iDelta = 0;
};

// Progress bar.
constexpr DWORD PBS_SMOOTH = 0x01;
constexpr DWORD PBS_VERTICAL = 0x04;

constexpr UINT PBM_SETRANGE = WM_USER + 1;   // lParam: MAKELONG(low, high); answers the previous range so
constexpr UINT PBM_SETPOS = WM_USER + 2;     // answers the previous position
constexpr UINT PBM_DELTAPOS = WM_USER + 3;   // answers the previous position
constexpr UINT PBM_SETSTEP = WM_USER + 4;    // answers the previous step
constexpr UINT PBM_STEPIT = WM_USER + 5;     // answers the previous position; past the top it starts over
constexpr UINT PBM_SETRANGE32 = WM_USER + 6; // wParam: low, lParam: high
constexpr UINT PBM_GETRANGE = WM_USER + 7;   // wParam: TRUE for low; lParam: PBRANGE* or null
constexpr UINT PBM_GETPOS = WM_USER + 8;

struct PBRANGE {
    int iLow = 0;
    int iHigh = 0;
};

// Tooltips.
constexpr DWORD TTS_ALWAYSTIP = 0x01; // tips also while the owner is not active
constexpr DWORD TTS_NOPREFIX = 0x02;

constexpr UINT TTF_IDISHWND = 0x0001; // uId is the tool's window, not an id inside hwnd
constexpr UINT TTF_CENTERTIP = 0x0002;
constexpr UINT TTF_SUBCLASS = 0x0010; // the tooltip watches the tool's window itself

constexpr UINT TTDT_AUTOMATIC = 0;
constexpr UINT TTDT_RESHOW = 1;
constexpr UINT TTDT_AUTOPOP = 2;
constexpr UINT TTDT_INITIAL = 3;

// A tool's text given as LPSTR_TEXTCALLBACK (control_types.h) is asked for
// with TTN_GETDISPINFO each time it shows.

struct TOOLINFO {
    UINT cbSize = sizeof(TOOLINFO);
    UINT uFlags = 0;
    HWND hwnd = nullptr; // the window holding the tool; receives TTN_GETDISPINFO
    UINT_PTR uId = 0;    // the tool's id, or its window with TTF_IDISHWND
    RECT rect{};         // the tool's area in hwnd's client coordinates (not with TTF_IDISHWND)
    HINSTANCE hinst = nullptr;
    char* lpszText = nullptr; // the text, a string id (with hinst), or LPSTR_TEXTCALLBACK
    LPARAM lParam = 0;
};
using TTTOOLINFO = TOOLINFO;

constexpr UINT TTM_ACTIVATE = WM_USER + 1;     // wParam: TRUE to show tips
constexpr UINT TTM_SETDELAYTIME = WM_USER + 3; // wParam: TTDT_*; lParam: ms (-1: the default)
constexpr UINT TTM_ADDTOOL = WM_USER + 4;      // lParam: TOOLINFO*; answers TRUE when added
constexpr UINT TTM_DELTOOL = WM_USER + 5;      // lParam: TOOLINFO* (hwnd and uId)
constexpr UINT TTM_NEWTOOLRECT = WM_USER + 6;  // lParam: TOOLINFO* (hwnd, uId and rect)
constexpr UINT TTM_RELAYEVENT = WM_USER + 7;   // lParam: MSG* of a mouse or key message
constexpr UINT TTM_GETTOOLINFO = WM_USER + 8;
constexpr UINT TTM_GETTEXT = WM_USER + 11;       // lParam: TOOLINFO* whose lpszText receives the text
constexpr UINT TTM_UPDATETIPTEXT = WM_USER + 12; // lParam: TOOLINFO* (hwnd, uId, hinst, lpszText)
constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
constexpr UINT TTM_ENUMTOOLS = WM_USER + 14; // wParam: index; lParam: TOOLINFO* to fill
constexpr UINT TTM_GETDELAYTIME = WM_USER + 21;
constexpr UINT TTM_SETMAXTIPWIDTH = WM_USER + 24; // lParam: pixels (-1: no limit); answers the previous
constexpr UINT TTM_GETMAXTIPWIDTH = WM_USER + 25;
constexpr UINT TTM_POP = WM_USER + 28;

constexpr UINT TTN_FIRST = 0U - 520U;
constexpr UINT TTN_GETDISPINFO = TTN_FIRST;
constexpr UINT TTN_NEEDTEXT = TTN_GETDISPINFO;

// TTN_GETDISPINFO: idFrom is the tool's id (its window with TTF_IDISHWND,
// told by uFlags). The answer goes into szText, or lpszText points at it, or
// hinst with lpszText a string id.
struct NMTTDISPINFO {
    NMHDR hdr;
    char* lpszText = nullptr;
    char szText[80] = {};
    HINSTANCE hinst = nullptr;
    UINT uFlags = 0;
    LPARAM lParam = 0;
};
using TOOLTIPTEXT = NMTTDISPINFO;

// Status bar.
constexpr DWORD SBARS_SIZEGRIP = 0x0100;

constexpr UINT SB_SETTEXT = WM_USER + 1; // wParam: part | SBT_*; lParam: text
constexpr UINT SB_GETTEXT = WM_USER + 2; // wParam: part; lParam: buffer; answers MAKELONG(length, SBT_*)
constexpr UINT SB_GETTEXTLENGTH = WM_USER + 3; // answers MAKELONG(length, SBT_*)
constexpr UINT SB_SETPARTS = WM_USER + 4;      // wParam: count; lParam: int* right edges (-1: to the end)
constexpr UINT SB_GETPARTS = WM_USER + 6;      // wParam: room; lParam: int* or null; answers the count
constexpr UINT SB_GETBORDERS = WM_USER + 7;    // lParam: int[3] horizontal, vertical, between parts
constexpr UINT SB_SETMINHEIGHT = WM_USER + 8;
constexpr UINT SB_SIMPLE = WM_USER + 9;   // wParam: TRUE for the one simple part
constexpr UINT SB_GETRECT = WM_USER + 10; // wParam: part; lParam: RECT*
constexpr UINT SB_ISSIMPLE = WM_USER + 14;

constexpr WPARAM SB_SIMPLEID = 0x00FF; // the part of SB_SETTEXT that is the simple text
constexpr WPARAM SBT_NOBORDERS = 0x0100;
constexpr WPARAM SBT_POPOUT = 0x0200;

// A status bar of the given style (WS_CHILD is added) with the text of its
// first part, placed at the bottom of parent; nullptr when it cannot be made.
HWND CreateStatusWindow(LONG style, const char* text, HWND parent, UINT id);

// Toolbar.
constexpr BYTE TBSTATE_CHECKED = 0x01;
constexpr BYTE TBSTATE_PRESSED = 0x02;
constexpr BYTE TBSTATE_ENABLED = 0x04;
constexpr BYTE TBSTATE_HIDDEN = 0x08;
constexpr BYTE TBSTATE_INDETERMINATE = 0x10;
constexpr BYTE TBSTATE_WRAP = 0x20;

constexpr BYTE TBSTYLE_BUTTON = 0x00;
constexpr BYTE TBSTYLE_SEP = 0x01;
constexpr BYTE TBSTYLE_CHECK = 0x02;
constexpr BYTE TBSTYLE_GROUP = 0x04;
constexpr BYTE TBSTYLE_CHECKGROUP = TBSTYLE_GROUP | TBSTYLE_CHECK;
constexpr BYTE BTNS_BUTTON = TBSTYLE_BUTTON;
constexpr BYTE BTNS_SEP = TBSTYLE_SEP;
constexpr BYTE BTNS_CHECK = TBSTYLE_CHECK;
constexpr BYTE BTNS_GROUP = TBSTYLE_GROUP;
constexpr BYTE BTNS_CHECKGROUP = TBSTYLE_CHECKGROUP;

// Window styles of a toolbar.
constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;
constexpr DWORD TBSTYLE_WRAPABLE = 0x0200;
constexpr DWORD TBSTYLE_FLAT = 0x0800;

struct TBBUTTON {
    int iBitmap = 0;   // image index in the toolbar's strip; a separator's width (0: the default)
    int idCommand = 0; // WM_COMMAND id
    BYTE fsState = 0;  // TBSTATE_*
    BYTE fsStyle = 0;  // TBSTYLE_* of a button
    BYTE bReserved[6] = {};
    DWORD_PTR dwData = 0;
    INT_PTR iString = 0;
};

// TB_ADDBITMAP: bitmap nID of module hInst; with hInst null, nID is an
// HBITMAP (which the toolbar copies) or a bitmap id of the program itself.
struct TBADDBITMAP {
    HINSTANCE hInst = nullptr;
    UINT_PTR nID = 0;
};

constexpr UINT TB_ENABLEBUTTON = WM_USER + 1; // wParam: command; lParam: TRUE to enable
constexpr UINT TB_CHECKBUTTON = WM_USER + 2;
constexpr UINT TB_PRESSBUTTON = WM_USER + 3;
constexpr UINT TB_HIDEBUTTON = WM_USER + 4;
constexpr UINT TB_ISBUTTONENABLED = WM_USER + 9; // answer -1 for an unknown command
constexpr UINT TB_ISBUTTONCHECKED = WM_USER + 10;
constexpr UINT TB_ISBUTTONPRESSED = WM_USER + 11;
constexpr UINT TB_ISBUTTONHIDDEN = WM_USER + 12;
constexpr UINT TB_SETSTATE = WM_USER + 17; // wParam: command; lParam: TBSTATE_*
constexpr UINT TB_GETSTATE = WM_USER + 18; // answers TBSTATE_*, -1 for an unknown command
constexpr UINT TB_ADDBITMAP =
    WM_USER + 19; // wParam: images in it; lParam: TBADDBITMAP*; answers the first index
constexpr UINT TB_ADDBUTTONS = WM_USER + 20;   // wParam: count; lParam: TBBUTTON*
constexpr UINT TB_INSERTBUTTON = WM_USER + 21; // wParam: index; lParam: TBBUTTON*
constexpr UINT TB_DELETEBUTTON = WM_USER + 22; // wParam: index
constexpr UINT TB_GETBUTTON = WM_USER + 23;    // wParam: index; lParam: TBBUTTON*
constexpr UINT TB_BUTTONCOUNT = WM_USER + 24;
constexpr UINT TB_COMMANDTOINDEX = WM_USER + 25;
constexpr UINT TB_GETITEMRECT = WM_USER + 29; // wParam: index; lParam: RECT*
constexpr UINT TB_BUTTONSTRUCTSIZE = WM_USER + 30;
constexpr UINT TB_SETBUTTONSIZE = WM_USER + 31; // lParam: MAKELONG(width, height)
constexpr UINT TB_SETBITMAPSIZE = WM_USER + 32; // lParam: MAKELONG(width, height)
constexpr UINT TB_AUTOSIZE = WM_USER + 33;
constexpr UINT TB_GETTOOLTIPS = WM_USER + 35;
constexpr UINT TB_SETTOOLTIPS = WM_USER + 36;
constexpr UINT TB_SETPARENT = WM_USER + 37;     // wParam: the window told of clicks; answers the previous
// The room before the first button, along the bar (a grip the bar's owner draws).
constexpr UINT TB_SETINDENT = WM_USER + 47; // wParam: pixels
constexpr UINT TB_GETBUTTONSIZE = WM_USER + 58; // answers MAKELONG(width, height)
constexpr UINT TB_HITTEST = WM_USER + 69;       // lParam: POINT*; answers the button index, or negative
constexpr UINT TB_GETHOTITEM = WM_USER + 71;    // the raised button of a flat toolbar, or -1
// The size the bar needs for all its shown buttons in its orientation.
constexpr UINT TB_GETMAXSIZE = WM_USER + 83; // lParam: SIZE*

// A toolbar (WS_CHILD added) with nBitmaps images from bitmap bitmapId of
// bitmapModule (or the HBITMAP bitmapId with a null module) and the given
// buttons, sized by the four sizes when nonzero; nullptr when it cannot be made.
HWND CreateToolbarEx(HWND parent, DWORD style, UINT id, int nBitmaps, HINSTANCE bitmapModule,
                     UINT_PTR bitmapId, const TBBUTTON* buttons, int numButtons, int dxButton, int dyButton,
                     int dxBitmap, int dyBitmap, UINT structSize);
