/*
 * Draws the combo's items black with their text fitted to the line, and navy with a focus
 * rectangle when selected. Each item's text and colour come from a plain string or from a
 * ComboItemData record, depending on the list's style. ItemText and ItemColour both check
 * HoldsRecords before treating item data as a pointer. SelectItemText does its own prefix search
 * in record lists, which hold no strings for the combo to search.
 */
#include "banks/bankdesk/drawing/owner_draw_combo.h"

#include "banks/bankdesk/drawing/drawing_resources.h"
#include "platform/base/ascii.h"
#include "platform/gdi/fitting_font.h"
#include "platform/gdi/gdi.h"

namespace {

// MeasureItem gives every item this height.
constexpr int kItemHeight = 16;

// A text wider than its line (a long preset name) is drawn in a narrower
// form of the list's font rather than cut; one too wide even for the
// narrowest ends in an ellipsis, never in half a letter.
void DrawItemText(HDC dc, const std::string& text, RECT box)
{
    // The font DrawItem selected is the base that FittingFont works from.
    const HFONT font = static_cast<HFONT>(GetCurrentObject(dc, OBJ_FONT));
    const HGDIOBJ old = SelectObject(dc, FittingFont(dc, font, {text}, box.right - box.left));
    DrawText(dc, text.c_str(), -1, &box,
             DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(dc, old);
}

} // namespace

const MessageMap& COwnerDrawCombo::ThisMessageMap()
{
    static const MessageMap map(&CComboBox::ThisMessageMap, {on::EraseBkgnd(&COwnerDrawCombo::OnEraseBkgnd)});
    return map;
}

bool COwnerDrawCombo::HoldsRecords() const
{
    const DWORD style = GetStyle();
    // Both conditions are needed: an owner-drawn list with CBS_HASSTRINGS still stores real
    // strings, and a list that is not owner-drawn never holds records.
    return (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0 && (style & CBS_HASSTRINGS) == 0;
}

std::string COwnerDrawCombo::ItemText(int index, ULONG_PTR data) const
{
    // An empty list draws with itemID -1, which gives an empty text.
    if (index < 0) return {};
    if (!HoldsRecords()) return GetLBText(index);
    const auto* record = reinterpret_cast<const ComboItemData*>(data);
    // A missing record, or one with a null text, gives an empty string.
    return record && record->text ? std::string(record->text) : std::string();
}

COLORREF COwnerDrawCombo::ItemColour(ULONG_PTR data) const
{
    const auto* record = HoldsRecords() ? reinterpret_cast<const ComboItemData*>(data) : nullptr;
    // Without a record, the item uses the lists' green from the drawing tables.
    return record ? record->colour : GetTableColor(kListTextColour);
}

void COwnerDrawCombo::DrawItem(DRAWITEMSTRUCT* item)
{
    if (!item || !item->hDC) return;
    HDC dc = item->hDC;
    const int index = static_cast<int>(item->itemID);
    const std::string text = ItemText(index, item->itemData);
    HGDIOBJ oldFont = SelectObject(dc, GetTableFont(FontArial14));
    SetTextColor(dc, ItemColour(item->itemData));
    SetBkMode(dc, TRANSPARENT);
    RECT box = item->rcItem;
    // An item with only ODA_FOCUS set falls through every branch below and draws nothing.
    const bool whole = (item->itemAction & ODA_DRAWENTIRE) != 0;
    const bool selectionChanged = (item->itemAction & ODA_SELECT) != 0;
    if (whole) {
        FillRect(dc, &box, GetTableBrush(ColorBlack));
        box.top += 1;
        DrawItemText(dc, text, box);
    }
    if (item->itemState & ODS_SELECTED) {
        if (whole || selectionChanged) {
            FillRect(dc, &box, GetTableBrush(ColorNavy));
            box.top += 1;
            DrawItemText(dc, text, box);
            SetTextColor(dc, GetTableColor(ColorWhite));
            // The focus rectangle uses the unshifted item rectangle.
            DrawFocusRect(dc, &item->rcItem);
        }
    } else if (selectionChanged) {
        FillRect(dc, &box, GetTableBrush(ColorBlack));
        box.top += 1;
        DrawItemText(dc, text, box);
    }
    SelectObject(dc, oldFont);
}

void COwnerDrawCombo::MeasureItem(MEASUREITEMSTRUCT* item)
{
    if (item) item->itemHeight = kItemHeight;
}

int COwnerDrawCombo::SelectItemText(const char* text)
{
    if (!text) return CB_ERR;
    // With -1, the combo's own search covers the list from the top.
    if (!HoldsRecords()) return SelectString(-1, text);
    // AsciiLower folds only ASCII letters, so "piano" selects "Piano Grand".
    const std::string prefix = AsciiLower(text);
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        const std::string itemText = AsciiLower(ItemText(i, GetItemData(i)));
        // An item shorter than the prefix compares unequal, and an empty prefix matches item 0.
        if (itemText.compare(0, prefix.size(), prefix) == 0) return SetCurSel(i);
    }
    // Without a match, the selection stays as it was.
    return CB_ERR;
}

BOOL COwnerDrawCombo::OnEraseBkgnd(HDC dc)
{
    RECT client{};
    GetClientRect(&client);
    // Black matches the item background for any area the items do not cover.
    FillRect(dc, &client, GetTableBrush(ColorBlack));
    return TRUE;
}
