#pragma once
// CComboBox: an object over a combo box control ("COMBOBOX"); the members
// are the combo box messages. Items are numbered from 0; a call with a bad
// index answers CB_ERR as the control does. An owner-drawn combo box
// (CBS_OWNERDRAWFIXED or CBS_OWNERDRAWVARIABLE) with an object of this class
// draws and measures its items itself: its parent's WM_DRAWITEM and
// WM_MEASUREITEM are reflected to DrawItem and MeasureItem (unless the
// parent's own map handles them first). Without CBS_HASSTRINGS such a combo
// keeps no texts: what AddString and InsertString are given is the item's
// data, and SelectString and FindString compare data.

#include "platform/afx/afx_string.h"
#include "platform/afx/wnd.h"
#include "platform/win/controls/list_types.h"

class CComboBox : public CWnd {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }

    // A combo box child `id` of parent (WS_CHILD is added).
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetCount() const;
    // The selected item, CB_ERR when none.
    int GetCurSel() const;
    // Selects the item (-1: none); CB_ERR for a bad index or -1.
    int SetCurSel(int index);
    // The new item's index (at the end, or sorted with CBS_SORT).
    int AddString(const char* text);
    int InsertString(int index, const char* text);
    // The count left.
    int DeleteString(UINT index);
    void ResetContent();
    // The first item after `start` (-1: from the first) whose text begins
    // with `text`, ignoring case, searching on from the top after the last
    // item; CB_ERR when none. SelectString also selects it.
    int FindString(int start, const char* text) const;
    int FindStringExact(int start, const char* text) const;
    int SelectString(int start, const char* text);
    // The item's text; empty for a bad index.
    CString GetLBText(int index) const;
    int GetLBTextLen(int index) const;
    DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    // Item -1 is the selection field.
    int GetItemHeight(int index) const;
    int SetItemHeight(int index, UINT height);
    int GetDroppedWidth() const;
    int SetDroppedWidth(UINT width);
    void ShowDropDown(BOOL show = TRUE);
    BOOL GetDroppedState() const;

    // Draw and measure an item of an owner-drawn combo box; the base draws
    // nothing and leaves the height the control proposed.
    virtual void DrawItem(DRAWITEMSTRUCT* item);
    virtual void MeasureItem(MEASUREITEMSTRUCT* item);

    BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
