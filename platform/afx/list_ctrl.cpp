/*
 * Wraps a list view control by turning each member into one message sent to its window and casting
 * the reply to the member's type. Members with plain arguments first fill an LVITEM, LVCOLUMN or
 * hit-test record on the stack and pass its address. ItemFor zeroes the item record and sets its
 * item and sub-item. GetItemText alone loops, growing its buffer until the whole text fits, and
 * the selection walk codes each selected item as position index + 1, so position 0 ends it.
 */
#include "platform/afx/list_ctrl.h"

#include "platform/win/controls/common_controls.h"

#include <vector>

namespace {

// Every item record starts zeroed, so mask bits and fields a caller leaves alone are 0.
LVITEM ItemFor(int item, int subItem)
{
    LVITEM lv{};
    lv.iItem = item;
    lv.iSubItem = subItem;
    return lv;
}

} // namespace

const CRuntimeClass* CListCtrl::Class()
{
    static const CRuntimeClass cls("CListCtrl", &CWnd::Class, CreatorOf<CListCtrl>);
    return &cls;
}

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // Registers the common control classes first, since the WC_LISTVIEW class must exist before
    // CreateEx can make a window of it; WS_CHILD is added to whatever style is passed.
    InitCommonControls();
    return CreateEx(0, WC_LISTVIEW, nullptr, style | WS_CHILD, rect, parent, id);
}

int CListCtrl::GetItemCount() const
{
    return static_cast<int>(SendMessage(LVM_GETITEMCOUNT));
}

int CListCtrl::InsertColumn(int column, const char* heading, int format, int width, int subItem)
{
    LVCOLUMN lv{};
    // Format and text are always sent, and a null heading becomes an empty one; a negative width
    // or sub-item leaves its mask bit off, so InsertColumn(0, "Name") lets the control pick the
    // width.
    lv.mask = LVCF_FMT | LVCF_TEXT;
    lv.fmt = format;
    lv.pszText = const_cast<char*>(heading ? heading : "");
    if (width >= 0) {
        lv.mask |= LVCF_WIDTH;
        lv.cx = width;
    }
    if (subItem >= 0) {
        lv.mask |= LVCF_SUBITEM;
        lv.iSubItem = subItem;
    }
    return static_cast<int>(
        SendMessage(LVM_INSERTCOLUMN, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&lv)));
}

BOOL CListCtrl::DeleteColumn(int column)
{
    return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(column)));
}

int CListCtrl::GetColumnWidth(int column) const
{
    return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column)));
}

BOOL CListCtrl::SetColumnWidth(int column, int width)
{
    return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), width));
}

int CListCtrl::InsertItem(int item, const char* text)
{
    // Only the text is marked valid, at column 0; a null text is sent as an empty string.
    LVITEM lv = ItemFor(item, 0);
    lv.mask = LVIF_TEXT;
    lv.pszText = const_cast<char*>(text ? text : "");
    return InsertItem(&lv);
}

int CListCtrl::InsertItem(int item, const char* text, int image)
{
    LVITEM lv = ItemFor(item, 0);
    lv.mask = LVIF_TEXT | LVIF_IMAGE;
    lv.pszText = const_cast<char*>(text ? text : "");
    lv.iImage = image;
    return InsertItem(&lv);
}

int CListCtrl::InsertItem(const LVITEM* item)
{
    return static_cast<int>(SendMessage(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(item)));
}

BOOL CListCtrl::DeleteItem(int item)
{
    return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(item)));
}

BOOL CListCtrl::DeleteAllItems()
{
    return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS));
}

BOOL CListCtrl::GetItem(LVITEM* item) const
{
    return static_cast<BOOL>(SendMessage(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(item)));
}

BOOL CListCtrl::SetItem(const LVITEM* item)
{
    return static_cast<BOOL>(SendMessage(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(item)));
}

CString CListCtrl::GetItemText(int item, int subItem) const
{
    // Read into a buffer that grows until the text fits with room to spare.
    std::vector<char> buffer(256);
    // The reply is the count of characters copied, at most the buffer size less one for the
    // terminator, so a count of size - 1 may be a cut text and only a count with a spare slot is
    // taken as whole. For a 300-character text, the first pass with 256 gets 255, which is not
    // below 256 - 1, so the buffer grows to 1024 and the second pass gets 300, which fits.
    for (;;) {
        LVITEM lv = ItemFor(item, subItem);
        lv.pszText = buffer.data();
        lv.cchTextMax = static_cast<int>(buffer.size());
        auto copied = static_cast<std::size_t>(
            SendMessage(LVM_GETITEMTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&lv)));
        if (copied + 1 < buffer.size()) return CString(buffer.data(), static_cast<int>(copied));
        buffer.resize(buffer.size() * 4);
    }
}

BOOL CListCtrl::SetItemText(int item, int subItem, const char* text)
{
    LVITEM lv = ItemFor(item, subItem);
    lv.pszText = const_cast<char*>(text ? text : "");
    return static_cast<BOOL>(
        SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&lv)));
}

DWORD_PTR CListCtrl::GetItemData(int item) const
{
    // Asks only for the stored lParam; a failed query, as for a bad index, answers 0, the same as
    // a stored 0.
    LVITEM lv = ItemFor(item, 0);
    lv.mask = LVIF_PARAM;
    return GetItem(&lv) ? static_cast<DWORD_PTR>(lv.lParam) : 0;
}

BOOL CListCtrl::SetItemData(int item, DWORD_PTR data)
{
    LVITEM lv = ItemFor(item, 0);
    lv.mask = LVIF_PARAM;
    lv.lParam = static_cast<LPARAM>(data);
    return SetItem(&lv);
}

UINT CListCtrl::GetItemState(int item, UINT mask) const
{
    return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(item), mask));
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask)
{
    // LVM_SETITEMSTATE reads only state and stateMask, so lv.mask stays 0; bits outside the mask
    // keep their value.
    LVITEM lv = ItemFor(item, 0);
    lv.state = state;
    lv.stateMask = mask;
    return static_cast<BOOL>(
        SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&lv)));
}

BOOL CListCtrl::GetItemRect(int item, RECT* rect, UINT code) const
{
    // A null rectangle answers FALSE with no message sent, because the LVIR_ code travels in the
    // rectangle's left field, which the control reads before writing the answer over the whole
    // rectangle.
    if (!rect) return FALSE;
    rect->left = static_cast<LONG>(code);
    return static_cast<BOOL>(
        SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(rect)));
}

int CListCtrl::GetNextItem(int start, UINT flags) const
{
    return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(start), flags));
}

UINT CListCtrl::GetSelectedCount() const
{
    return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT));
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    // GetNextItem answers -1 when nothing is selected, which becomes position 0; a first selected
    // item 3 becomes position 4.
    return static_cast<POSITION>(GetNextItem(-1, LVNI_SELECTED) + 1);
}

int CListCtrl::GetNextSelectedItem(POSITION& position) const
{
    // Position 4 gives item 3, and the search goes on after 3: a selected item 7 makes the
    // position 8, and no further item makes it -1 + 1 = 0.
    if (position == 0) return -1;
    int item = static_cast<int>(position) - 1;
    position = static_cast<POSITION>(GetNextItem(item, LVNI_SELECTED) + 1);
    return item;
}

int CListCtrl::FindItem(const LVFINDINFO* find, int start) const
{
    return static_cast<int>(
        SendMessage(LVM_FINDITEM, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(find)));
}

int CListCtrl::HitTest(POINT point, UINT* flags) const
{
    // Only the point goes in; flags are copied out when asked for, even when no item was hit.
    LVHITTESTINFO info{};
    info.pt = point;
    int item = HitTest(&info);
    if (flags) *flags = info.flags;
    return item;
}

int CListCtrl::HitTest(LVHITTESTINFO* info) const
{
    return static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
}

BOOL CListCtrl::EnsureVisible(int item, BOOL partialOk)
{
    return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(item), partialOk));
}

BOOL CListCtrl::RedrawItems(int first, int last)
{
    return static_cast<BOOL>(SendMessage(LVM_REDRAWITEMS, static_cast<WPARAM>(first), last));
}

BOOL CListCtrl::SortItems(PFNLVCOMPARE compare, DWORD_PTR data)
{
    // The caller's data goes in wParam and the comparison in lParam, the reverse of the argument
    // order.
    return static_cast<BOOL>(SendMessage(LVM_SORTITEMS, data, reinterpret_cast<LPARAM>(compare)));
}

CImageList* CListCtrl::SetImageList(CImageList* list, int kind)
{
    // A null list is sent as a null handle, removing that kind's list; the previous handle comes
    // back wrapped by FromHandle.
    HIMAGELIST handle = list ? list->GetSafeHandle() : nullptr;
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
        SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(handle))));
}

CImageList* CListCtrl::GetImageList(int kind) const
{
    return CImageList::FromHandle(
        reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(kind))));
}

std::unique_ptr<CImageList> CListCtrl::CreateDragImage(int item, POINT* upperLeft)
{
    POINT corner{};
    auto handle = reinterpret_cast<HIMAGELIST>(
        SendMessage(LVM_CREATEDRAGIMAGE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&corner)));
    // Without a handle the answer is nullptr and upperLeft is untouched; otherwise the new image
    // list is attached to an object the caller owns.
    if (!handle) return nullptr;
    if (upperLeft) *upperLeft = corner;
    auto image = std::make_unique<CImageList>();
    image->Attach(handle);
    return image;
}

COLORREF CListCtrl::GetBkColor() const
{
    return static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR));
}

BOOL CListCtrl::SetBkColor(COLORREF color)
{
    return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(color)));
}

COLORREF CListCtrl::GetTextColor() const
{
    return static_cast<COLORREF>(SendMessage(LVM_GETTEXTCOLOR));
}

BOOL CListCtrl::SetTextColor(COLORREF color)
{
    return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(color)));
}

COLORREF CListCtrl::GetTextBkColor() const
{
    return static_cast<COLORREF>(SendMessage(LVM_GETTEXTBKCOLOR));
}

BOOL CListCtrl::SetTextBkColor(COLORREF color)
{
    return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(color)));
}

DWORD CListCtrl::GetExtendedStyle() const
{
    return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE));
}

DWORD CListCtrl::SetExtendedStyle(DWORD style)
{
    // wParam 0 acts as a mask of all bits, so every extended style is replaced; the previous
    // styles are answered.
    return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style)));
}
