// The insert popup's view: its panels built from the strip's chain, kept in
// step with the engine's insert events, laid out and fitted into the frame.
// Drops and menus: insert_popup_view_edits.cpp, insert_popup_view_menus.cpp.

#include "mixer/surface/inserts/insert_popup_view.h"

#include "mixer/surface/inserts/insert_controls.h"
#include "mixer/surface/inserts/insert_popup_frame.h"

#include "mixer/app/mixdesk_doc.h"
#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_text_ids.h"
#include "mixer/mixtext/surface_layout.h"

#include "controls/gdi_tables.h"
#include "controls/resource_strings.h"
#include "controls/skin_drawing.h"
#include "controls/skin_layout.h"
#include "platform/afx/message_entries.h"
#include "platform/win/windows/window_geometry.h"
#include "platform/gdi/gdi.h"
#include "platform/win/windows/system_metrics.h"
#include "varimix/varimix_ids.h"

#include <algorithm>

namespace {

// Registered at static initialisation so the frame's create context can make the view from
// CInsertPopupView::Class().
const bool kInsertPopupViewRegistered = RegisterCreatableClass<CInsertPopupView>();

using insert_layout::kAppendHeight;
using insert_layout::kHeaderHeight;
using insert_layout::kWidth;

// The skin behind the header and the append area.
constexpr int kAreaSkinX = 648;
constexpr int kAreaSkinY = 282;

int Height(const RECT& r)
{
    return r.bottom - r.top;
}

int Width(const RECT& r)
{
    return r.right - r.left;
}

} // namespace

const CRuntimeClass* CInsertPopupView::Class()
{
    static const CRuntimeClass cls("CInsertPopupView", &CScrollView::Class, &CreatorOf<CInsertPopupView>);
    return &cls;
}

const MessageMap& CInsertPopupView::ThisMessageMap()
{
    static const MessageMap map(
        &CScrollView::ThisMessageMap,
        {
            on::Create(&CInsertPopupView::OnCreate),
            on::EraseBkgnd(&CInsertPopupView::OnEraseBkgnd),
            on::LButtonDown(&CInsertPopupView::OnLButtonDown),
            on::MouseWheel(&CInsertPopupView::OnMouseWheel),
            on::Message(WM_HELP, &CInsertPopupView::OnHelpMessage),
            on::Message(WM_COMMANDHELP, &CInsertPopupView::OnCommandHelp),
            on::InitMenuPopup(&CInsertPopupView::OnInitMenuPopup),
            on::MeasureItem(&CInsertPopupView::OnMeasureItem),
            on::DrawItem(&CInsertPopupView::OnDrawItem),
            on::MenuChar(&CInsertPopupView::OnMenuChar),
            on::Command(ID_REMOVE_INSERT, &CInsertPopupView::OnRemoveInsert),
            on::Command(ID_HELP_INSERTED_EFFECT, &CInsertPopupView::OnEffectHelp),
            on::CommandRange(ID_EFFECT_REVERB, ID_EFFECT_PARAMETRIC_EQ_4, &CInsertPopupView::OnAddEffectCommand),
        });
    return map;
}

CInsertPopupView::CInsertPopupView() = default;

CInsertPopupView::~CInsertPopupView()
{
    panels_.clear(); // their windows went with the view's
    if (dropTarget_) dropTarget_->Revoke();
}

CInsertPopupFrameWnd* CInsertPopupView::Frame() const
{
    // Null when the parent is not an insert popup frame; the accessors below then fall back to
    // kNone, no document, or stereo.
    return dynamic_cast<CInsertPopupFrameWnd*>(GetParent());
}

CMixdeskDoc* CInsertPopupView::GetDocument() const
{
    CInsertPopupFrameWnd* frame = Frame();
    return frame ? frame->GetDocument() : nullptr;
}

WORD CInsertPopupView::StripType() const
{
    CInsertPopupFrameWnd* frame = Frame();
    return frame ? frame->StripType() : kNone;
}

WORD CInsertPopupView::StripIndex() const
{
    CInsertPopupFrameWnd* frame = Frame();
    return frame ? frame->StripIndex() : kNone;
}

BOOL CInsertPopupView::IsStereo() const
{
    CInsertPopupFrameWnd* frame = Frame();
    // Stereo without a frame, matching the frame's own stereo_ default.
    return frame ? frame->IsStereo() : TRUE;
}

int CInsertPopupView::OnCreate(CREATESTRUCT* cs)
{
    if (CView::OnCreate(cs) == -1) return -1;
    // The frame's Create stores the strip before CreateEx, so GetDocument already answers here.
    dropTarget_ = std::make_unique<CEffectDropTarget>(this, GetDocument());
    dropTarget_->Register(this);
    // Drops onto this view are handled as insert-chain drops, through the view's
    // IInsertChainDropWindow side.
    dropTarget_->SetMode(EffectDropInsertPopupView, static_cast<IInsertChainDropWindow*>(this));
    return 0;
}

void CInsertPopupView::OnInitialUpdate()
{
    // A placeholder size keeps the scroll view valid until BuildInsertPanels sets the real content
    // height.
    SetScrollSizes(MM_TEXT, SIZE{10, 10});
    // The view is hidden while the panels are built, so they appear together.
    ShowWindow(SW_HIDE);
    BuildInsertPanels();
    ShowWindow(SW_SHOW);
}

std::vector<WORD> CInsertPopupView::ReadChain()
{
    std::vector<WORD> chain;
    CMixdeskDoc* doc = GetDocument();
    if (!doc) return chain;
    const WORD type = StripType();
    const WORD index = StripIndex();
    // Only channel 0 of the strip is read, and a count above kMaxInserts is cut to kMaxInserts.
    const WORD count = std::min<WORD>(doc->GetStripInsertCount(type, index, 0), kMaxInserts);
    for (WORD i = 0; i < count; ++i)
        chain.push_back(doc->GetStripInsertedEffectAt(type, index, 0, i));
    return chain;
}

std::vector<WORD> CInsertPopupView::PanelEffects() const
{
    std::vector<WORD> effects;
    for (const CInsertControls* panel : panels_)
        effects.push_back(panel->GetEffectId());
    return effects;
}

CInsertControls* CInsertPopupView::MakePanel(WORD effect, WORD position, int y)
{
    // For an id of none InsertControlsClassFor gives null, and that chain slot gets no panel.
    std::unique_ptr<CInsertControls> panel = CreateObjectAs<CInsertControls>(InsertControlsClassFor(effect));
    // The effect id doubles as the control id. On a failed Create the unique_ptr still owns the
    // object and deletes it on return.
    if (!panel || !panel->Create(this, 0, y, effect, effect, position)) return nullptr;
    // Effects 0-7, the single-knob panels, get the bold font; the equaliser panels do not.
    if (effect < 8) panel->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetTableFont(FontArial14Bold)), FALSE);
    // The window deletes its object once it is gone (PostNcDestroy).
    return panel.release();
}

void CInsertPopupView::DestroyPanels()
{
    // panels_ is already empty when the first window goes; each panel deletes its own object as
    // its window is destroyed.
    for (CInsertControls* panel : std::exchange(panels_, {}))
        panel->DestroyWindow();
}

void CInsertPopupView::BuildInsertPanels()
{
    // Heights add up from the header. For example, an effect panel (23) and a parametric panel
    // (149) give kHeaderHeight + 172 + kAppendHeight.
    contentHeight_ = kHeaderHeight;
    wasScrolling_ = FALSE;
    const std::vector<WORD> chain = ReadChain();
    // insertCount_ counts chain slots, not panels made, so a slot without a panel still counts.
    insertCount_ = static_cast<WORD>(chain.size());
    for (WORD i = 0; i < chain.size(); ++i) {
        CInsertControls* panel = MakePanel(chain[i], i, contentHeight_);
        // A panel that could not be made is skipped, but later panels keep their chain position i.
        if (!panel) continue;
        panels_.push_back(panel);
        panel->ShowWindow(SW_SHOW);
        contentHeight_ += panel->PanelSize().cy;
    }
    contentHeight_ += kAppendHeight;
    // The append area is the last kAppendHeight pixels of the content.
    chainRect_ = RECT{0, contentHeight_ - kAppendHeight, kWidth, contentHeight_};
    FitFrame(FittingFrameRect());
}

void CInsertPopupView::RebuildFromChain(const std::vector<WORD>& chain)
{
    DestroyPanels();
    // Panels are made at y 0; RelayoutInsertPanels, which the caller runs next, moves and shows
    // them.
    for (WORD i = 0; i < chain.size(); ++i)
        if (CInsertControls* panel = MakePanel(chain[i], i, 0)) panels_.push_back(panel);
}

void CInsertPopupView::OnInsertEvent(LPARAM event, const BYTE* param)
{
    // Only added and removed events are handled; any other event, or a null parameter, is ignored.
    if ((event != HintInsertAdded && event != HintInsertRemoved) || !param) return;
    // Events for another strip are dropped; the channel byte param[2] is not compared.
    if (param[0] != StripType() || param[1] != StripIndex()) return;
    const std::vector<WORD> chain = ReadChain();
    std::vector<WORD> shown = PanelEffects();
    const std::size_t position = param[3];
    // What the panels would show after the event as reported.
    std::vector<WORD> expected = shown;
    // Example: panels [0, 8], the chain now [0, 5, 8], and an add at 1. Then expected is [0, 5,
    // 8], which equals the chain, so only one panel for effect 5 is made. If other changes already
    // reached the chain, expected differs and the panels are rebuilt.
    if (event == HintInsertAdded && position < chain.size() && position <= shown.size())
        expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(position), chain[position]);
    else if (event == HintInsertRemoved && position < shown.size())
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(position));
    // When expected equals both chain and shown, the panels need no change and only the layout
    // below runs.
    if (expected == chain && expected != shown) {
        if (event == HintInsertAdded) {
            // If this panel cannot be made, the panels stay one short of the chain, which a later
            // event's comparison sees.
            if (CInsertControls* panel = MakePanel(chain[position], static_cast<WORD>(position), 0))
                panels_.insert(panels_.begin() + static_cast<std::ptrdiff_t>(position), panel);
        } else {
            // position is in range here: expected could only differ from shown if the erase above
            // ran.
            panels_[position]->DestroyWindow();
            panels_.erase(panels_.begin() + static_cast<std::ptrdiff_t>(position));
        }
    } else if (shown != chain) {
        // The event does not agree with the panels: show the chain as it is.
        RebuildFromChain(chain);
    }
    insertCount_ = static_cast<WORD>(chain.size());
    RelayoutInsertPanels();
    // Editor routing is refreshed after every event that reaches this point, even one that changed
    // no panel.
    if (CMixdeskDoc* doc = GetDocument()) doc->UpdateEffectEditorRouting();
}

void CInsertPopupView::RelayoutInsertPanels()
{
    RECT client{};
    GetClientRect(&client);
    // wasScrolling_ records whether the old content was taller than the view, before
    // contentHeight_ is recomputed.
    wasScrolling_ = Height(client) < contentHeight_;
    contentHeight_ = kHeaderHeight;
    const POINT scrolled = GetScrollPosition();
    for (CInsertControls* panel : panels_) {
        const SIZE size = panel->PanelSize();
        // Panels are placed in the view's client coordinates, so the scroll offset is subtracted:
        // at scroll 30, a panel at content y 50 lands at 20.
        panel->MoveWindow(-scrolled.x, contentHeight_ - scrolled.y, size.cx, size.cy);
        panel->ShowWindow(SW_SHOW);
        contentHeight_ += size.cy;
        // The document's effects list is refreshed once for each panel's effect on every relayout.
        if (CMixdeskDoc* doc = GetDocument()) doc->RefreshEffectsList(panel->GetEffectId());
    }
    contentHeight_ += kAppendHeight;
    chainRect_ = RECT{0, contentHeight_ - kAppendHeight, kWidth, contentHeight_};
    // The flag stays set only if the view was scrolling and still is; while it is set, FitFrame
    // leaves the frame's size alone.
    if (wasScrolling_) wasScrolling_ = Height(client) < contentHeight_;
    FitFrame(FittingFrameRect());
    Invalidate(TRUE);
}

RECT CInsertPopupView::FittingFrameRect() const
{
    CInsertPopupFrameWnd* frame = Frame();
    RECT frameRect{}, frameClient{}, viewRect{}, viewClient{};
    if (!frame) return frameRect;
    frame->GetWindowRect(&frameRect);
    frame->GetClientRect(&frameClient);
    GetWindowRect(&viewRect);
    GetClientRect(&viewClient);
    // Borders of the frame and the view's edge around the 100-wide content.
    const int edgeWidth = Width(frameRect) - Width(frameClient) + Width(viewRect) - Width(viewClient);
    const int edgeHeight = Height(frameRect) - Height(frameClient) + Height(viewRect) - Height(viewClient);
    RECT fit{frameRect.left, frameRect.top, frameRect.left + kWidth + edgeWidth,
             frameRect.top + edgeHeight + contentHeight_};
    // The width with room for a scroll bar and the unscrolled height are kept for OnFrameSized and
    // FitHeight; the method is const, so const_cast writes them.
    const_cast<CInsertPopupView*>(this)->fitWidth_ = Width(fit) + GetSystemMetrics(SM_CXVSCROLL);
    const_cast<CInsertPopupView*>(this)->fitHeight_ = Height(fit);
    return fit;
}

void CInsertPopupView::FitFrame(RECT rect)
{
    CInsertPopupFrameWnd* frame = Frame();
    if (!frame) return;
    // A view that was scrolling keeps the user's frame size; only the scroll sizes and the layout
    // are updated.
    if (!wasScrolling_) {
        RECT work{};
        SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
        // Taller than the work area: the frame takes the work area's full height and SM_CXVSCROLL
        // more width, since RecalcLayout will then show the bar.
        if (Height(rect) > Height(work)) {
            // As high as the work area, with room for the scroll bar.
            rect.right = rect.left + Width(rect) + GetSystemMetrics(SM_CXVSCROLL);
            rect.top = work.top;
            rect.bottom = work.bottom;
        }
        // Whole on the work area, wherever it was stored.
        frame->MoveWindow(KeepWholeOnWorkArea(rect, work));
    }
    // The scroll height is the content height; RecalcLayout decides from it whether the bar shows.
    SetScrollSizes(MM_TEXT, SIZE{10, contentHeight_});
    frame->RecalcLayout();
    frame->ShowWindow(SW_SHOW);
}

void CInsertPopupView::OnFrameSized(int clientHeight)
{
    CInsertPopupFrameWnd* frame = Frame();
    // fitHeight_ stays 0 until the first FittingFrameRect, so sizes during creation are ignored.
    if (!frame || fitHeight_ == 0) return;
    RECT window{};
    frame->GetWindowRect(&window);
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    // With the whole chain visible, the frame is set to the fitted width without the bar and the
    // fit height. Otherwise it gets the width with the bar and keeps its current height.
    const bool whole = clientHeight >= contentHeight_;
    const int width = whole ? fitWidth_ - bar : fitWidth_;
    const int height = whole ? fitHeight_ : Height(window);
    // SetWindowPos sends a new size, which comes back here; comparing first stops that loop once
    // the size matches.
    if (width != Width(window) || height != Height(window))
        frame->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CInsertPopupView::OnMouseWheel(UINT, short delta, POINT)
{
    // A notch moves the chain by one effect panel's height.
    ScrollToPosition(POINT{0, GetScrollPosition().y - delta / WHEEL_DELTA * insert_layout::kEffectPanelHeight});
    // The bar is synced here because the scroll happened in the view, not through the bar.
    if (CInsertPopupFrameWnd* frame = Frame()) frame->SyncScrollBar();
    return TRUE;
}

int CInsertPopupView::FindInsertPosition(WORD effect) const
{
    // The first match wins, so an effect inserted twice reports its first position.
    for (std::size_t i = 0; i < panels_.size(); ++i)
        if (panels_[i]->GetEffectId() == effect) return static_cast<int>(i);
    return -1;
}

int CInsertPopupView::PanelAt(POINT client) const
{
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        RECT r{};
        panels_[i]->GetWindowRect(&r);
        POINT screen = client;
        ::ClientToScreen(GetSafeHwnd(), &screen);
        if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom)
            return static_cast<int>(i);
    }
    return -1;
}

void CInsertPopupView::GetHeaderRect(RECT* rect, BOOL toDevice)
{
    *rect = RECT{0, 0, kWidth, kHeaderHeight};
    // Content to device coordinates: scrolled by 40, the header's top lies at -40.
    if (toDevice) OffsetRect(rect, -GetScrollPosition().x, -GetScrollPosition().y);
}

void CInsertPopupView::GetChainRect(RECT* rect, BOOL toDevice)
{
    *rect = chainRect_;
    if (toDevice) OffsetRect(rect, -GetScrollPosition().x, -GetScrollPosition().y);
}

void CInsertPopupView::PaintAreas(HDC dc, POINT origin)
{
    RECT areas[2];
    GetHeaderRect(&areas[0], FALSE);
    GetChainRect(&areas[1], FALSE);
    // area is a copy, so the offset leaves areas unchanged for the next use.
    for (RECT area : areas) {
        OffsetRect(&area, origin.x, origin.y);
        DrawSkinPart(dc, kAreaSkinX, kAreaSkinY, Width(area), Height(area), area.left, area.top);
    }
}

BOOL CInsertPopupView::OnEraseBkgnd(HDC dc)
{
    const POINT scrolled = GetScrollPosition();
    // The erase draws in device coordinates, so it shifts by the scroll position; OnDraw draws in
    // content coordinates and passes origin 0.
    PaintAreas(dc, POINT{-scrolled.x, -scrolled.y});
    return TRUE;
}

void CInsertPopupView::OnDraw(CDC* dc)
{
    HDC hdc = dc->GetSafeHdc();
    PaintAreas(hdc, POINT{0, 0});
    CInsertPopupFrameWnd* frame = Frame();
    const std::string mode = LoadResString(IsStereo() ? IDS_POPUP_STEREO : IDS_POPUP_MONO);
    // The header text is the title with the stereo or mono text in brackets, with no space between
    // them.
    const std::string texts[2] = {(frame ? frame->GetTitle() : std::string()) + "[" + mode + "]",
                                  LoadResString(IDS_ADD_EFFECT)};
    RECT areas[2];
    GetHeaderRect(&areas[0], FALSE);
    GetChainRect(&areas[1], FALSE);
    HGDIOBJ oldFont = SelectObject(hdc, GetTableFont(FontArial14));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetTableColor(ColorNavy));
    for (int i = 0; i < 2; ++i) {
        DrawEdge(hdc, &areas[i], EDGE_RAISED, BF_RECT);
        DrawText(hdc, texts[i].c_str(), -1, &areas[i], DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // The old font is put back before the DC goes back to the framework.
    SelectObject(hdc, oldFont);
}
