// What every insert panel shares: creation, title, drag start, context menu,
// and the drawing of title, labels and edge.

#include "mixer/surface/inserts/insert_controls.h"

#include "mixer/surface/inserts/effect_drag_source.h"
#include "mixer/surface/inserts/insert_popup_view.h"

#include "mixer/app/mixdesk_doc.h"
#include "mixer/mixtext/mixtext_text_ids.h"

#include "controls/control_window_class.h"
#include "controls/gdi_tables.h"
#include "controls/resource_strings.h"
#include "platform/afx/message_entries.h"
#include "platform/win/windows/window_geometry.h"
#include "platform/gdi/gdi.h"
#include "platform/win/input/input_types.h"

#include <array>

namespace {

// The name texts of effects 0-15.
constexpr std::array<UINT, 16> kEffectNames = {11231, 11232, 11297, 11237, 11299, 11300, 11301, 3108,
                                               11307, 11308, 11309, 11310, 11316, 11317, 11318, 11319};

} // namespace

// Maps an effect to its panel class: 0-7 the generic effect panel, 8-11 shelving EQ, 12-15
// parametric EQ. Any other value gives null.
const CRuntimeClass* InsertControlsClassFor(WORD effect)
{
    if (effect < 8) return CEffectInsertControls::Class();
    if (effect < 12) return CShelvingEqInsertControls::Class();
    if (effect < 16) return CParametricEqInsertControls::Class();
    return nullptr;
}

const CRuntimeClass* CInsertControls::Class()
{
    static const CRuntimeClass cls("CInsertControls", &CWnd::Class, nullptr);
    return &cls;
}

const MessageMap& CInsertControls::ThisMessageMap()
{
    static const MessageMap map(&CWnd::ThisMessageMap, {on::MouseMove(&CInsertControls::OnMouseMove)});
    return map;
}

BOOL CInsertControls::Create(CInsertPopupView* parent, int x, int y, UINT id, WORD effect, WORD position)
{
    // The view is required: the document, strip type and index, insert positions and the context
    // menu are all reached through it.
    if (!parent) return FALSE;
    view_ = parent;
    effect_ = effect;
    const SIZE size = PanelSize();
    const RECT rect{x, y, x + size.cx, y + size.cy};
    if (!CreateEx(0, GetControlWindowClassName(), "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, parent, id))
        return FALSE;
    // Set only after CreateEx succeeds, so a failed creation does not delete the object in
    // PostNcDestroy.
    ownsItself_ = true;
    // Stereo strips keep 2, which adds no input suffix to the title.
    inputSuffix_ = 2;
    if (!parent->IsStereo()) {
        if (CMixdeskDoc* doc = GetDocument())
            inputSuffix_ = doc->GetStripInsertedEffectInput(parent->StripType(), parent->StripIndex(), 0, position);
    }
    BuildTitle();
    return TRUE;
}

void CInsertControls::PostNcDestroy()
{
    // A window that failed its creation leaves the object to its creator.
    if (ownsItself_) delete this;
}

CMixdeskDoc* CInsertControls::GetDocument() const
{
    return view_ ? view_->GetDocument() : nullptr;
}

void CInsertControls::BuildTitle()
{
    // Effects 16 and above get an empty name. For example, an effect on input 1 of a mono strip
    // gets its name followed by "[", the IDS_INSERT_INPUT_2 text and "]".
    title_ = effect_ < kEffectNames.size() ? LoadResString(kEffectNames[effect_]) : std::string();
    if (inputSuffix_ == 0 || inputSuffix_ == 1)
        title_ += "[" + LoadResString(inputSuffix_ == 0 ? IDS_INSERT_INPUT_1 : IDS_INSERT_INPUT_2) + "]";
}

void CInsertControls::BeginInsertDrag(WORD effect)
{
    if (!view_) return;
    // The position is looked up again at drag time. If it is not found, 0xFFFF is recorded, which
    // leaves the check at the drop to refuse it.
    const int position = view_->FindInsertPosition(effect);
    DragEffectRecord(MakeInsertDragRecord(effect, position < 0 ? 0xFFFF : static_cast<WORD>(position),
                                          view_->StripType(), view_->StripIndex()));
}

void CInsertControls::OnMouseMove(UINT flags, POINT)
{
    // A move with the left button down starts the drag. DragEffectRecord runs OLE's modal loop, so
    // further moves go to that loop until the drop.
    if (flags & MK_LBUTTON) BeginInsertDrag(effect_);
}

void CInsertControls::OnRButtonDown(UINT, POINT point)
{
    if (view_) {
        // The click point is carried from the panel's client coordinates to screen coordinates,
        // then into the view's client coordinates, so the view knows where the menu was asked for.
        POINT screen = point;
        ::ClientToScreen(GetSafeHwnd(), &screen);
        POINT inView = screen;
        ::ScreenToClient(view_->GetSafeHwnd(), &inView);
        view_->SetContextPoint(inView);
        view_->ShowPanelMenu(screen);
    }
    Default();
}

void CInsertControls::DrawTitle(HDC dc, RECT band) const
{
    // The previous font is selected back after drawing, so the caller's DC keeps its state.
    HGDIOBJ old = SelectObject(dc, GetTableFont(FontArial14));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetTableColor(ColorBlack));
    DrawText(dc, title_.c_str(), -1, &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
}

void CInsertControls::DrawRaisedEdge(HDC dc) const
{
    RECT client{};
    GetClientRect(&client);
    // Draws the edge around the whole client area, which is why the panels draw it last, over
    // their skin and text.
    DrawEdge(dc, &client, EDGE_RAISED, BF_RECT);
}

void CInsertControls::DrawLabel(HDC dc, UINT textId, int x, int y)
{
    HGDIOBJ old = SelectObject(dc, GetTableFont(FontArial12));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetTableColor(ColorBlack));
    const std::string text = LoadResString(textId);
    // Draws the loaded text at (x, y) on a transparent background in the small table font.
    TextOut(dc, x, y, text.c_str(), static_cast<int>(text.size()));
    SelectObject(dc, old);
}
