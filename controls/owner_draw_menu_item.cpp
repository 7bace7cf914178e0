#include "controls/owner_draw_menu_item.h"

#include "controls/gdi_tables.h"
#include "controls/line_drawing.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace {

// The records alive, so that item data is only ever used as a record when
// it is one (a menu may carry other data, or a record already freed).
struct LiveRecords {
    std::mutex mutex;
    std::unordered_set<const COwnerDrawMenuItem*> records;
};
LiveRecords& Live()
{
    static LiveRecords live;
    return live;
}

// The item text is drawn in single-line, vertically centred, unclipped form.
constexpr UINT kLeftPart = DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_LEFT;
constexpr UINT kRightPart = DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_RIGHT;

// Where a popup item's text lies inside its rectangle (room for the check
// mark on the left), and a bar title's.
constexpr int kPopupTextLeft = 20;
constexpr int kPopupTextRight = 10;
constexpr int kBarTextLeft = 4;
constexpr int kPopupExtraWidth = 30;
constexpr int kBarWidthLess = 8;
constexpr int kExtraHeight = 6;
constexpr int kSeparatorHeight = 2;

} // namespace

COwnerDrawMenuItem::COwnerDrawMenuItem()
{
    std::lock_guard lock(Live().mutex);
    Live().records.insert(this);
}

COwnerDrawMenuItem::~COwnerDrawMenuItem()
{
    std::lock_guard lock(Live().mutex);
    Live().records.erase(this);
}

COwnerDrawMenuItem* COwnerDrawMenuItem::FromItemData(ULONG_PTR data)
{
    if (!data) return nullptr;
    auto* record = reinterpret_cast<COwnerDrawMenuItem*>(data);
    std::lock_guard lock(Live().mutex);
    return Live().records.contains(record) ? record : nullptr;
}

void COwnerDrawMenuItem::SetSkin(CDib* skin, int skinX, int skinY)
{
    skin_ = skin;
    skinX_ = skinX;
    skinY_ = skinY;
}

void COwnerDrawMenuItem::SetText(std::string_view text)
{
    std::size_t length = std::min<std::size_t>(text.size(), kMaxText);
    // Never half a character: back off over UTF-8 continuation bytes.
    if (length < text.size())
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    std::memcpy(text_, text.data(), length);
    text_[length] = '\0';
}

void COwnerDrawMenuItem::Measure(MEASUREITEMSTRUCT* item, CDC* dc) const
{
    if (!item || !dc) return;
    HFONT old = dc->SelectObject(GetTableFont(font_));
    const CSize extent = dc->GetTextExtent(text_, static_cast<int>(std::strlen(text_)));
    if (text_[0] != '\0') {
        item->itemWidth = static_cast<UINT>(std::max(0, menuBar_ ? extent.cx - kBarWidthLess : extent.cx + kPopupExtraWidth));
        item->itemHeight = static_cast<UINT>(extent.cy + kExtraHeight);
    } else {
        item->itemHeight = kSeparatorHeight;
        if (!menuBar_) item->itemWidth = static_cast<UINT>(extent.cx + kPopupExtraWidth);
    }
    dc->SelectObject(old);
}

void COwnerDrawMenuItem::Draw(const DRAWITEMSTRUCT* item) const
{
    if (!item || !item->hwndItem || !item->hDC) return;
    CDC dc;
    dc.Attach(item->hDC);
    const int saved = dc.SaveDC();
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    HFONT oldFont = dc.SelectObject(GetTableFont(font_));
    const UINT state = ::GetMenuState(reinterpret_cast<HMENU>(item->hwndItem), position_, MF_BYPOSITION);
    // A popup entry's state carries its item count in the high byte, which
    // must not be read as flags.
    const bool separator =
        text_[0] == '\0' && state != 0xFFFFFFFF && !(state & MF_POPUP) && (state & MF_SEPARATOR);
    const CRect rect(item->rcItem);
    if (separator) {
        DrawEtchedLine(dc, rect.left, rect.top, rect.Width());
    } else {
        if (item->itemAction & ODA_DRAWENTIRE) DrawBody(rect, item->itemState, &dc);
        if ((item->itemAction & ODA_SELECT) && !(item->itemState & ODS_SELECTED))
            DrawBody(rect, item->itemState, &dc);
        // The selection is a sunken edge over the body, also when the whole
        // item is drawn again while selected.
        if ((item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) && (item->itemState & ODS_SELECTED)) {
            CRect edge = rect;
            dc.DrawEdge(&edge, EDGE_SUNKEN, BF_RECT);
        }
    }
    dc.SelectObject(oldFont);
    dc.SetBkMode(oldMode);
    dc.RestoreDC(saved);
    dc.Detach();
}

void COwnerDrawMenuItem::DrawBody(CRect rect, UINT itemState, CDC* dc) const
{
    if (!dc) return;
    if (skin_)
        DrawSkinBackground(rect, dc);
    else
        dc->FillRect(&rect, GetTableBrush(ColorSilver));

    CRect text = rect;
    if (menuBar_) {
        text.left += kBarTextLeft;
    } else {
        text.left += kPopupTextLeft;
        text.right -= kPopupTextRight;
    }
    const std::string_view all(text_);
    const std::size_t tab = all.find('\t');
    const std::string_view left = all.substr(0, tab);
    const std::string_view right = tab == std::string_view::npos ? std::string_view() : all.substr(tab + 1);

    const COLORREF oldColor = dc->GetTextColor();
    if (itemState & ODS_GRAYED) {
        // Embossed: white, then grey one pixel up and to the left.
        dc->SetTextColor(GetTableColor(ColorWhite));
        DrawParts(dc, text, left, right);
        text.OffsetRect(-1, -1);
        dc->SetTextColor(GetTableColor(ColorGrey));
    } else {
        dc->SetTextColor(GetTableColor(ColorBlack));
    }
    DrawParts(dc, text, left, right);
    dc->SetTextColor(oldColor);

    if (itemState & ODS_CHECKED) {
        // Two strokes in the DC's pen, at the same places in every item.
        const int y = text.top + (text.bottom - text.top) / 2;
        const POINT upper[3] = {{4, y - 1}, {7, y + 3}, {15, y - 5}};
        const POINT lower[3] = {{4, y}, {7, y + 4}, {15, y - 4}};
        dc->Polyline(upper, 3);
        dc->Polyline(lower, 3);
    }
}

void COwnerDrawMenuItem::DrawSkinBackground(CRect rect, CDC* dc) const
{
    if (skin_ && dc) skin_->DrawRegion(*dc, rect.left, rect.top, skinX_, skinY_, rect.Width(), rect.Height());
}

void COwnerDrawMenuItem::DrawParts(CDC* dc, CRect rect, std::string_view left, std::string_view right) const
{
    if (!left.empty()) {
        CRect r = rect;
        dc->DrawText(left.data(), static_cast<int>(left.size()), &r, kLeftPart);
    }
    if (!right.empty()) {
        CRect r = rect;
        dc->DrawText(right.data(), static_cast<int>(right.size()), &r, kRightPart);
    }
}
