/*
 * Declares the report-mode list view's interface in Win32 shapes: the window class name, style
 * bits, LVM_ message codes, mask and state bits, hit-test flags, notification codes and the
 * structures sent with them. A caller fills an LVITEM or LVCOLUMN, sets mask bits naming the
 * fields it means, and sends it with an LVM_ message. The control answers its parent through NM_
 * and LVN_ codes, carrying NMLISTVIEW, NMITEMACTIVATE, NMLVDISPINFO or NMLVKEYDOWN. The input
 * handling reads LVS_SINGLESEL and LVS_NOSORTHEADER and keeps LVIS_ bits in each row's state.
 */
#pragma once
// Messages, styles, notifications and structures of the list view control
// ("SysListView32") in report mode, in the Win32 shapes. Texts are UTF-8.

#include "platform/win/controls/control_types.h"
#include "platform/win/controls/image_list.h"

constexpr char WC_LISTVIEW[] = "SysListView32";

constexpr DWORD LVS_ICON = 0x0000;
constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SMALLICON = 0x0002;
constexpr DWORD LVS_LIST = 0x0003;
// The low two bits pick the view, so style & LVS_TYPEMASK equals LVS_REPORT (1) for report mode;
// since LVS_ICON is zero, a style with neither bit set is the icon view.
constexpr DWORD LVS_TYPEMASK = 0x0003;
// Without this bit, Shift+click and Shift+arrow select from the anchor row; Ctrl+click toggles a
// row either way.
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
constexpr DWORD LVS_SORTASCENDING = 0x0010;
constexpr DWORD LVS_SORTDESCENDING = 0x0020;
constexpr DWORD LVS_SHAREIMAGELISTS = 0x0040;
constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
// With this bit, a press on the header is still taken, so it never reaches the rows, but it sends
// no LVN_COLUMNCLICK.
constexpr DWORD LVS_NOSORTHEADER = 0x8000;

constexpr DWORD LVS_EX_GRIDLINES = 0x0001;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;

constexpr UINT LVM_FIRST = 0x1000;
constexpr UINT LVM_GETBKCOLOR = LVM_FIRST + 0;
constexpr UINT LVM_SETBKCOLOR = LVM_FIRST + 1;
constexpr UINT LVM_GETIMAGELIST = LVM_FIRST + 2;
constexpr UINT LVM_SETIMAGELIST = LVM_FIRST + 3;
constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
constexpr UINT LVM_GETITEM = LVM_FIRST + 5;
constexpr UINT LVM_SETITEM = LVM_FIRST + 6;
constexpr UINT LVM_INSERTITEM = LVM_FIRST + 7;
constexpr UINT LVM_DELETEITEM = LVM_FIRST + 8;
constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 12;
constexpr UINT LVM_FINDITEM = LVM_FIRST + 13;
constexpr UINT LVM_GETITEMRECT = LVM_FIRST + 14;
constexpr UINT LVM_HITTEST = LVM_FIRST + 18;
constexpr UINT LVM_ENSUREVISIBLE = LVM_FIRST + 19;
constexpr UINT LVM_REDRAWITEMS = LVM_FIRST + 21;
constexpr UINT LVM_GETCOLUMN = LVM_FIRST + 25;
constexpr UINT LVM_SETCOLUMN = LVM_FIRST + 26;
constexpr UINT LVM_INSERTCOLUMN = LVM_FIRST + 27;
constexpr UINT LVM_DELETECOLUMN = LVM_FIRST + 28;
constexpr UINT LVM_GETCOLUMNWIDTH = LVM_FIRST + 29;
constexpr UINT LVM_SETCOLUMNWIDTH = LVM_FIRST + 30;
constexpr UINT LVM_CREATEDRAGIMAGE = LVM_FIRST + 33;
constexpr UINT LVM_GETTEXTCOLOR = LVM_FIRST + 35;
constexpr UINT LVM_SETTEXTCOLOR = LVM_FIRST + 36;
constexpr UINT LVM_GETTEXTBKCOLOR = LVM_FIRST + 37;
constexpr UINT LVM_SETTEXTBKCOLOR = LVM_FIRST + 38;
constexpr UINT LVM_GETTOPINDEX = LVM_FIRST + 39;
constexpr UINT LVM_GETCOUNTPERPAGE = LVM_FIRST + 40;
constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 43;
constexpr UINT LVM_GETITEMSTATE = LVM_FIRST + 44;
constexpr UINT LVM_GETITEMTEXT = LVM_FIRST + 45;
constexpr UINT LVM_SETITEMTEXT = LVM_FIRST + 46;
constexpr UINT LVM_SORTITEMS = LVM_FIRST + 48;
constexpr UINT LVM_GETSELECTEDCOUNT = LVM_FIRST + 50;
constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54;
constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55;
constexpr UINT LVM_SUBITEMHITTEST = LVM_FIRST + 57;
// Message codes run from LVM_FIRST to LVM_LAST, which equals the highest code, LVM_SUBITEMHITTEST.
constexpr UINT LVM_LAST = LVM_FIRST + 57;

// Image lists (LVM_SETIMAGELIST wParam). Report rows show the small images.
// Unless LVS_SHAREIMAGELISTS, the list view destroys its image lists with
// itself.
constexpr WPARAM LVSIL_NORMAL = 0;
constexpr WPARAM LVSIL_SMALL = 1;
constexpr WPARAM LVSIL_STATE = 2;

// Colours: CLR_NONE draws no background behind the texts.
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
// Both sentinels set the high byte that an RGB COLORREF leaves zero; every colour in the list
// view's state starts as CLR_DEFAULT.
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

// Bits of LVITEM::mask naming which of its fields a call is meant to use.
constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_IMAGE = 0x0002;
constexpr UINT LVIF_PARAM = 0x0004;
constexpr UINT LVIF_STATE = 0x0008;

// Row state bits, always changed under a mask: setting LVIS_FOCUSED under mask FOCUSED|SELECTED
// also clears the selection, as a Ctrl+click on a selected row does.
constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;

constexpr int I_IMAGECALLBACK = -1;
// An item text given as LPSTR_TEXTCALLBACK (control_types.h) is asked for
// with LVN_GETDISPINFO each time it is needed.

constexpr UINT LVNI_ALL = 0x0000;
// Flags for LVM_GETNEXTITEM; LVNI_ALL is zero and so adds no condition.
constexpr UINT LVNI_FOCUSED = 0x0001;
constexpr UINT LVNI_SELECTED = 0x0002;
constexpr UINT LVNI_ABOVE = 0x0100;
constexpr UINT LVNI_BELOW = 0x0200;

constexpr UINT LVFI_PARAM = 0x0001;
constexpr UINT LVFI_STRING = 0x0002;
constexpr UINT LVFI_PARTIAL = 0x0008;
constexpr UINT LVFI_WRAP = 0x0020;

constexpr UINT LVCF_FMT = 0x0001;
constexpr UINT LVCF_WIDTH = 0x0002;
constexpr UINT LVCF_TEXT = 0x0004;
constexpr UINT LVCF_SUBITEM = 0x0008;
constexpr int LVCFMT_LEFT = 0;
constexpr int LVCFMT_RIGHT = 1;
constexpr int LVCFMT_CENTER = 2;
// Negative, so no pixel width can be mistaken for them; passed as the width to LVM_SETCOLUMNWIDTH
// to size the column to its contents, the second also counting the header.
constexpr int LVSCW_AUTOSIZE = -1;
constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;

constexpr int LVIR_BOUNDS = 0;
constexpr int LVIR_ICON = 1;
constexpr int LVIR_LABEL = 2;
constexpr int LVIR_SELECTBOUNDS = 3;

constexpr UINT LVHT_NOWHERE = 0x0001;
constexpr UINT LVHT_ONITEMICON = 0x0002;
constexpr UINT LVHT_ONITEMLABEL = 0x0004;
constexpr UINT LVHT_ONITEMSTATEICON = 0x0008;
// Equals 0x000E, so flags & LVHT_ONITEM is true for a hit on the icon, label or state icon; this
// is how the input code tells a row from empty space.
constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON;
constexpr UINT LVHT_ABOVE = 0x0008;
constexpr UINT LVHT_BELOW = 0x0010;

// Codes count down from LVN_FIRST with UINT wraparound, e.g. LVN_KEYDOWN is (UINT)-155.
constexpr UINT LVN_FIRST = static_cast<UINT>(-100);
constexpr UINT LVN_ITEMCHANGING = LVN_FIRST - 0;
constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;
constexpr UINT LVN_INSERTITEM = LVN_FIRST - 2;
constexpr UINT LVN_DELETEITEM = LVN_FIRST - 3;
constexpr UINT LVN_DELETEALLITEMS = LVN_FIRST - 4;
constexpr UINT LVN_COLUMNCLICK = LVN_FIRST - 8;
constexpr UINT LVN_BEGINDRAG = LVN_FIRST - 9;
constexpr UINT LVN_GETDISPINFO = LVN_FIRST - 50;
constexpr UINT LVN_KEYDOWN = LVN_FIRST - 55;

struct LVCOLUMN {
    UINT mask;
    int fmt;
    int cx;
    char* pszText;
    int cchTextMax;
    int iSubItem;
};

struct LVITEM {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    UINT stateMask;
    char* pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};

struct LVFINDINFO {
    UINT flags;
    const char* psz;
    LPARAM lParam;
    POINT pt;
    UINT vkDirection;
};

struct LVHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
    int iSubItem;
};

// LVN_ITEMCHANGED, LVN_DELETEITEM, LVN_COLUMNCLICK, LVN_BEGINDRAG.
struct NMLISTVIEW {
    NMHDR hdr;
    // For LVN_COLUMNCLICK iItem is -1 and iSubItem holds the column's display index; for
    // LVN_BEGINDRAG ptAction is where the press began, not where the drag was noticed.
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
};

// NM_CLICK, NM_DBLCLK, NM_RCLICK: where the click was.
struct NMITEMACTIVATE {
    NMHDR hdr;
    // -1 when the click landed beside the rows.
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    // MK_CONTROL and MK_SHIFT, read from the key state at the moment the notification is sent.
    UINT uKeyFlags;
};

struct NMLVDISPINFO {
    NMHDR hdr;
    LVITEM item;
};

struct NMLVKEYDOWN {
    NMHDR hdr;
    // The virtual key, cut to 16 bits; the keyboard handler leaves flags zero.
    WORD wVKey;
    UINT flags;
};

// LVM_SORTITEMS: compares two items' lParams; negative puts the first first.
using PFNLVCOMPARE = int (*)(LPARAM, LPARAM, LPARAM);
