#pragma once
// CEdit: an object over an edit control ("EDIT"); the members are the edit
// messages. Classes that give an edit behaviour of their own (an in-place
// editor) derive from it and map its messages and reflected notifications.

#include "platform/afx/wnd.h"
#include "platform/win/controls/control_types.h"

class CEdit : public CWnd {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }

    // An edit child `id` of parent (WS_CHILD is added).
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // The selection as character positions; -1 as the end of SetSel's
    // range means the end of the text.
    void GetSel(int& start, int& end) const;
    void SetSel(int start, int end);
    void ReplaceSel(const char* text, BOOL canUndo = FALSE);
    // At most `count` characters may be typed (0: the control's maximum).
    void LimitText(int count = 0);
    void SetLimitText(UINT count) { LimitText(static_cast<int>(count)); }
    UINT GetLimitText() const;
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    BOOL GetModify() const;
    void SetModify(BOOL modified = TRUE);
};
