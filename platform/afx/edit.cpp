/*
 * Wraps an edit control. Create registers the standard control classes and makes an "EDIT" child.
 * Every other member sends one edit message and converts between the message's parameters or
 * result and the member's ints and BOOLs. No state is kept in the object: selection, limit,
 * read-only and modified state all live in the control.
 */
#include "platform/afx/edit.h"

const CRuntimeClass* CEdit::Class()
{
    static const CRuntimeClass cls("CEdit", &CWnd::Class, CreatorOf<CEdit>);
    return &cls;
}

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    RegisterStandardControls();
    return CreateEx(0, "EDIT", nullptr, style | WS_CHILD, rect, parent, id);
}

void CEdit::GetSel(int& start, int& end) const
{
    DWORD from = 0, to = 0;
    // EM_GETSEL writes the start and end through the two pointers.
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    start = static_cast<int>(from);
    end = static_cast<int>(to);
}

void CEdit::SetSel(int start, int end)
{
    SendMessage(EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

void CEdit::ReplaceSel(const char* text, BOOL canUndo)
{
    // A null text is sent as empty, so the selection is just deleted; canUndo decides whether the
    // replacement can be undone.
    SendMessage(EM_REPLACESEL, static_cast<WPARAM>(canUndo), reinterpret_cast<LPARAM>(text ? text : ""));
}

void CEdit::LimitText(int count)
{
    // A negative count is sent as 0, the same as asking for the control's maximum.
    SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(count > 0 ? count : 0));
}

UINT CEdit::GetLimitText() const
{
    return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT));
}

BOOL CEdit::SetReadOnly(BOOL readOnly)
{
    return static_cast<BOOL>(SendMessage(EM_SETREADONLY, static_cast<WPARAM>(readOnly)));
}

BOOL CEdit::GetModify() const
{
    return static_cast<BOOL>(SendMessage(EM_GETMODIFY));
}

void CEdit::SetModify(BOOL modified)
{
    SendMessage(EM_SETMODIFY, static_cast<WPARAM>(modified));
}
