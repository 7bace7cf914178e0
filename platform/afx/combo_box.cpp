/*
 * Wraps the combo box control: nearly every member sends one CB_ message to the window and casts
 * the reply back, so error codes such as CB_ERR reach the caller unchanged. GetLBText takes two
 * messages, a length and then a copy. OnChildNotify turns the reflected WM_DRAWITEM and
 * WM_MEASUREITEM into calls to the virtual DrawItem and MeasureItem, whose base versions do
 * nothing.
 */
#include "platform/afx/combo_box.h"

#include <string>
#include <vector>

const CRuntimeClass* CComboBox::Class()
{
    static const CRuntimeClass cls("CComboBox", &CWnd::Class, CreatorOf<CComboBox>);
    return &cls;
}

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    RegisterStandardControls();
    // WS_CHILD is always added, and the window gets no initial text.
    return CreateEx(0, "COMBOBOX", nullptr, style | WS_CHILD, rect, parent, id);
}

int CComboBox::GetCount() const
{
    return static_cast<int>(SendMessage(CB_GETCOUNT));
}

int CComboBox::GetCurSel() const
{
    return static_cast<int>(SendMessage(CB_GETCURSEL));
}

int CComboBox::SetCurSel(int index)
{
    return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index)));
}

int CComboBox::AddString(const char* text)
{
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

int CComboBox::InsertString(int index, const char* text)
{
    return static_cast<int>(
        SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}

int CComboBox::DeleteString(UINT index)
{
    return static_cast<int>(SendMessage(CB_DELETESTRING, index));
}

void CComboBox::ResetContent()
{
    SendMessage(CB_RESETCONTENT);
}

int CComboBox::FindString(int start, const char* text) const
{
    return static_cast<int>(
        SendMessage(CB_FINDSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
}

int CComboBox::FindStringExact(int start, const char* text) const
{
    return static_cast<int>(
        SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
}

int CComboBox::SelectString(int start, const char* text)
{
    return static_cast<int>(
        SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
}

CString CComboBox::GetLBText(int index) const
{
    const int length = GetLBTextLen(index);
    // A negative length, CB_ERR for a bad index, yields an empty string without sending the second
    // message.
    if (length < 0) return CString();
    // The buffer has one byte more than the length for the terminating NUL, so a five-character
    // item gets a six-byte buffer.
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
    const LRESULT copied =
        SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    // The copy's reply is the character count without the NUL, so the string is built from that
    // count rather than by scanning the buffer.
    if (copied < 0) return CString();
    return CString(std::string(buffer.data(), static_cast<std::size_t>(copied)));
}

int CComboBox::GetLBTextLen(int index) const
{
    return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
}

DWORD_PTR CComboBox::GetItemData(int index) const
{
    return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
}

int CComboBox::SetItemData(int index, DWORD_PTR data)
{
    return static_cast<int>(
        SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}

int CComboBox::GetItemHeight(int index) const
{
    return static_cast<int>(SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(index)));
}

int CComboBox::SetItemHeight(int index, UINT height)
{
    // The height travels in the low word of lParam, with the high word zero.
    return static_cast<int>(SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(index), MAKELPARAM(height, 0)));
}

int CComboBox::GetDroppedWidth() const
{
    return static_cast<int>(SendMessage(CB_GETDROPPEDWIDTH));
}

int CComboBox::SetDroppedWidth(UINT width)
{
    return static_cast<int>(SendMessage(CB_SETDROPPEDWIDTH, width));
}

void CComboBox::ShowDropDown(BOOL show)
{
    SendMessage(CB_SHOWDROPDOWN, static_cast<WPARAM>(show));
}

BOOL CComboBox::GetDroppedState() const
{
    // Compares the reply with zero, so any nonzero reply becomes exactly TRUE.
    return SendMessage(CB_GETDROPPEDSTATE) != 0;
}

void CComboBox::DrawItem(DRAWITEMSTRUCT*) {}

void CComboBox::MeasureItem(MEASUREITEMSTRUCT*) {}

BOOL CComboBox::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (msg == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        *result = TRUE;
        return TRUE;
    }
    if (msg == WM_MEASUREITEM) {
        MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        *result = TRUE;
        return TRUE;
    }
    // Every other reflected message goes to CWnd's handling.
    return CWnd::OnChildNotify(msg, wParam, lParam, result);
}
