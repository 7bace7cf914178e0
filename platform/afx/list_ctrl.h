#pragma once
// CListCtrl: an object over a list view control ("SysListView32"); the
// members are the list view messages. Items and columns are numbered from 0;
// calls with a bad index answer FALSE, -1 or an empty text as the control
// does. Selected items are walked with GetFirstSelectedItemPosition and
// GetNextSelectedItem, a position being the item's index + 1 (0: no more).

#include "platform/afx/afx_string.h"
#include "platform/afx/image_list.h"
#include "platform/afx/wnd.h"
#include "platform/win/controls/list_view_types.h"

#include <memory>

using POSITION = std::uintptr_t;

class CListCtrl : public CWnd {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }

    // A list view child `id` of parent (WS_CHILD is added).
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetItemCount() const;
    // The new column's index, -1 on failure; width -1 leaves the control's default.
    int InsertColumn(int column, const char* heading, int format = LVCFMT_LEFT, int width = -1,
                     int subItem = -1);
    BOOL DeleteColumn(int column);
    int GetColumnWidth(int column) const;
    BOOL SetColumnWidth(int column, int width);

    // The new item's index, -1 on failure. The text may be LPSTR_TEXTCALLBACK
    // and the image I_IMAGECALLBACK (asked for with LVN_GETDISPINFO).
    int InsertItem(int item, const char* text);
    int InsertItem(int item, const char* text, int image);
    int InsertItem(const LVITEM* item);
    BOOL DeleteItem(int item);
    BOOL DeleteAllItems();
    BOOL GetItem(LVITEM* item) const;
    BOOL SetItem(const LVITEM* item);
    // The text of an item or of a sub-item (a later column).
    CString GetItemText(int item, int subItem) const;
    BOOL SetItemText(int item, int subItem, const char* text);
    DWORD_PTR GetItemData(int item) const;
    BOOL SetItemData(int item, DWORD_PTR data);
    UINT GetItemState(int item, UINT mask) const;
    BOOL SetItemState(int item, UINT state, UINT mask);
    BOOL GetItemRect(int item, RECT* rect, UINT code) const;

    // The next item after `start` (-1: from the first) with the LVNI_ flags; -1 when none.
    int GetNextItem(int start, UINT flags) const;
    UINT GetSelectedCount() const;
    POSITION GetFirstSelectedItemPosition() const;
    // The selected item at `position`; moves `position` to the next one.
    int GetNextSelectedItem(POSITION& position) const;
    // The first item after `start` matching `find` (LVFI_ flags; strings
    // compared ignoring case); -1 when none.
    int FindItem(const LVFINDINFO* find, int start = -1) const;
    // The item at a point of the client area, -1 when none; flags get LVHT_ bits.
    int HitTest(POINT point, UINT* flags = nullptr) const;
    int HitTest(LVHITTESTINFO* info) const;
    BOOL EnsureVisible(int item, BOOL partialOk);
    BOOL RedrawItems(int first, int last);
    BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data);

    // The list's previous image list of that kind (a temporary object), or
    // nullptr. The list view destroys its image lists with itself unless it
    // has LVS_SHAREIMAGELISTS: give it a Detach()ed list in that case.
    CImageList* SetImageList(CImageList* list, int kind);
    CImageList* GetImageList(int kind) const;
    // A picture of the item to drag, owned by the caller; upperLeft gets the
    // item's corner. nullptr when there is no such item.
    std::unique_ptr<CImageList> CreateDragImage(int item, POINT* upperLeft);

    COLORREF GetBkColor() const;
    BOOL SetBkColor(COLORREF color);
    COLORREF GetTextColor() const;
    BOOL SetTextColor(COLORREF color);
    COLORREF GetTextBkColor() const;
    BOOL SetTextBkColor(COLORREF color);
    DWORD GetExtendedStyle() const;
    DWORD SetExtendedStyle(DWORD style);
};
