/*
 * Wraps two common controls as frame bars: CToolBar over the toolbar control and CStatusBar over
 * the status bar control, both built on CControlBar for bar style, docking and dragging. A toolbar
 * turns its bar style into control state in ApplyBarStyle (on create and on every style change),
 * paints its grip after the control paints, and tracks the hovered button to put fly-by prompts in
 * the frame's status bar. A status bar keeps its own id, text and width lists, from which
 * LayoutPanes computes the pane edges on every resize. On WM_IDLEUPDATECMDUI each bar walks its
 * items and runs every command id through the frame's routing with a CCmdUI subclass that writes
 * results back into the control.
 */
#include "platform/afx/control_bars.h"

#include "platform/afx/cmd_ui.h"
#include "platform/afx/dc.h"
#include "platform/afx/frame_wnd.h"
#include "platform/base/wide.h"
#include "platform/gdi/gdi.h"
#include "platform/resources/resource_chain.h"
#include "platform/resources/resource_image.h"
#include "platform/resources/resources.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/input/focus.h"
#include "platform/win/painting/paint.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>
#include <optional>
#include <span>

namespace {

// Toolbar resources: the buttons' size and command ids.
constexpr UINT RT_TOOLBAR = 241;
// The grip: two raised lines across the bar's start.
constexpr int kGripRoom = 8;
// How often a fly-by prompt checks that the mouse is still on the bar.
constexpr UINT_PTR kFlyByTimer = 0xE001;
// Timer period in milliseconds; the check runs only while a prompt is shown (ShowFlyBy starts and
// stops it).
constexpr UINT kFlyByCheck = 100;

// Where a bar's commands are routed from: its frame (or its parent).
CCmdTarget* RoutingTarget(const CWnd& bar)
{
    // A bar without a parent frame falls back to its parent's permanent wrapper; null when the
    // parent has none, and the idle update then does nothing.
    if (CFrameWnd* frame = bar.GetParentFrame()) return frame;
    return CWnd::FromHandlePermanent(GetParent(bar.GetSafeHwnd()));
}

// Applies command-update results to one toolbar button: enable and check go to the control as
// TB_ENABLEBUTTON and TB_CHECKBUTTON, radio acts as a check, and text is ignored because buttons
// show only images.
class ToolCmdUI : public CCmdUI {
  public:
    void Enable(BOOL on) override
    {
        other_->SendMessage(TB_ENABLEBUTTON, id_, on);
        enableChanged_ = true;
    }
    void SetCheck(int check) override { other_->SendMessage(TB_CHECKBUTTON, id_, check != 0); }
    void SetRadio(BOOL on) override { SetCheck(on ? 1 : 0); }
    void SetText(const char*) override {}
};

// Applies command-update results to one status pane: enabling shows the indicator's text and
// disabling blanks the pane, check and radio are ignored, and SetText writes the pane directly.
class StatusCmdUI : public CCmdUI {
  public:
    void Enable(BOOL on) override
    {
        auto* bar = static_cast<CStatusBar*>(other_);
        const CString& text = bar->IndicatorText(static_cast<int>(index_));
        bar->SetPaneText(static_cast<int>(index_), on ? text.c_str() : "");
        enableChanged_ = true;
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(const char* text) override
    {
        static_cast<CStatusBar*>(other_)->SetPaneText(static_cast<int>(index_), text);
    }
};

// Loads string resource `id` as UTF-8, or returns the fallback when the resources have no such
// string.
std::string StringOr(UINT id, const char* fallback)
{
    WString text;
    return AfxLoadString(id, text) ? WideToUtf8(text) : std::string(fallback);
}

} // namespace

const CRuntimeClass* CToolBar::Class()
{
    static const CRuntimeClass cls("CToolBar", &CControlBar::Class, nullptr);
    return &cls;
}

const MessageMap& CToolBar::ThisMessageMap()
{
    // Chains to CControlBar's map, so messages not listed here (button presses, keys, capture
    // loss) still reach the base's drag handling.
    static const MessageMap map(&CControlBar::ThisMessageMap,
                                {
                                    on::Message(WM_IDLEUPDATECMDUI, &CToolBar::OnIdleUpdateCmdUI),
                                    on::Paint(&CToolBar::OnPaint),
                                    on::MouseMove(&CToolBar::OnMouseMove),
                                    on::Timer(&CToolBar::OnTimer),
                                });
    return map;
}

BOOL CToolBar::CreateEx(CWnd* parent, DWORD controlStyle, DWORD style, UINT id)
{
    InitCommonControls();
    RECT none{0, 0, 0, 0};
    // TakeBarStyle keeps the CBRS_ bits as the bar style and leaves only window bits, so the bar
    // bits never reach the control.
    DWORD windowStyle = TakeBarStyle(style);
    // The frame places the bar; the control keeps a tooltip that the bar
    // style turns on and off.
    windowStyle |= controlStyle | WS_CHILD | CCS_TOP | CCS_NOPARENTALIGN | CCS_NORESIZE | TBSTYLE_TOOLTIPS;
    if (!IsHorizontal()) windowStyle |= CCS_VERT;
    // The zero rectangle is placeholder geometry: CCS_NOPARENTALIGN and CCS_NORESIZE stop the
    // control from sizing and placing itself, and the frame's layout sizes it later from
    // CalcFixedLayout.
    if (!CWnd::CreateEx(0, TOOLBARCLASSNAME, nullptr, windowStyle, none, parent, id)) return FALSE;
    // The control requires this before any TB_ADDBUTTONS; SetButtons relies on it.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // Tooltips exist from creation (TBSTYLE_TOOLTIPS); this turns them off when the bar style
    // lacks CBRS_TOOLTIPS and sets grip room.
    ApplyBarStyle();
    return TRUE;
}

void CToolBar::ApplyBarStyle()
{
    DWORD style = GetBarStyle();
    if (IsHorizontal())
        ModifyStyle(CCS_VERT, 0);
    else
        ModifyStyle(0, CCS_VERT);
    // Indents the first button by kGripRoom (8 pixels) when there is a grip, leaving the room
    // OnPaint draws the two lines in.
    SendMessage(TB_SETINDENT, (style & CBRS_GRIPPER) ? kGripRoom : 0);
    if (HWND tips = reinterpret_cast<HWND>(SendMessage(TB_GETTOOLTIPS)))
        ::SendMessage(tips, TTM_ACTIVATE, (style & CBRS_TOOLTIPS) != 0, 0);
    // Orientation and indent change the control's size, so it re-measures before the repaint.
    SendMessage(TB_AUTOSIZE);
    Invalidate();
}

void CToolBar::OnBarStyleChange(DWORD, DWORD)
{
    ApplyBarStyle();
}

SIZE CToolBar::CalcFixedLayout(BOOL, BOOL)
{
    // The control stands as its bar style says (ApplyBarStyle).
    SIZE size{0, 0};
    // Both arguments are ignored: the size is the control's own extent for all its buttons in its
    // current orientation.
    SendMessage(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size));
    return size;
}

BOOL CToolBar::IsGrip(POINT point)
{
    // TB_HITTEST returns a negative value when the point is on no button, which is what makes it a
    // grip press.
    return SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(&point)) < 0;
}

void CToolBar::OnPaint()
{
    // The control paints its buttons first, then the grip is drawn over the indent it left.
    Default();
    if (!(GetBarStyle() & CBRS_GRIPPER)) return;
    CClientDC dc(this);
    RECT client{};
    GetClientRect(&client);
    // Two raised lines across the bar, in the room before the first button.
    for (int line = 0; line < 2; ++line) {
        int at = 2 + 3 * line;
        RECT grip = IsHorizontal() ? RECT{at, client.top + 3, at + 3, client.bottom - 3}
                                   : RECT{client.left + 3, at, client.right - 3, at + 3};
        DrawEdge(dc.GetSafeHdc(), &grip, BDR_RAISEDINNER, BF_RECT);
    }
}

void CToolBar::OnMouseMove(UINT flags, POINT point)
{
    if (GetBarStyle() & CBRS_FLYBY) {
        // Negative hit means no button, which shows the idle prompt.
        int hit = static_cast<int>(SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(&point)));
        ShowFlyBy(hit >= 0 ? GetItemID(hit) : 0);
    }
    // Passes the move on so the base can keep dragging the bar.
    CControlBar::OnMouseMove(flags, point);
}

void CToolBar::OnTimer(UINT_PTR id)
{
    // Other timers go to the base; only the fly-by timer is handled here.
    if (id != kFlyByTimer) {
        CControlBar::OnTimer(id);
        return;
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    // Mouse moves stop arriving once the cursor leaves the bar, so this poll is what clears the
    // prompt; a cursor over another window, even a child, counts as leaving.
    if (WindowFromPoint(cursor) != GetSafeHwnd()) ShowFlyBy(0);
}

void CToolBar::ShowFlyBy(UINT id)
{
    // Repeated moves over the same button return here, so the status text is not rewritten and the
    // timer not restarted on every move.
    if (id == flyBy_) return;
    flyBy_ = id;
    if (CFrameWnd* frame = GetParentFrame()) frame->SetMessageText(id ? id : AFX_IDS_IDLEMESSAGE);
    if (id)
        SetTimer(kFlyByTimer, kFlyByCheck);
    else
        KillTimer(kFlyByTimer);
}

BOOL CToolBar::LoadBitmap(UINT bitmapId, int count)
{
    HINSTANCE module = nullptr;
    // Finds which module in the resource chain holds the bitmap; TBADDBITMAP then names that
    // module and id for the control to load.
    if (!AfxFindResourceHandle(bitmapId, RT_BITMAP, &module)) return FALSE;
    TBADDBITMAP bitmap{module, bitmapId};
    return SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(&bitmap)) != -1;
}

BOOL CToolBar::LoadToolBar(UINT id)
{
    HINSTANCE module = nullptr;
    if (!AfxFindResourceHandle(id, RT_TOOLBAR, &module)) return FALSE;
    std::optional<std::span<const BYTE>> bytes = ResourceBytes(module, id, RT_TOOLBAR);
    // Reads the little-endian WORD at `index`; it is called only after the checks before it,
    // because the || stops at a missing resource or one under 8 bytes.
    auto word = [&](std::size_t index) -> WORD {
        return static_cast<WORD>((*bytes)[2 * index] | ((*bytes)[2 * index + 1] << 8));
    };
    if (!bytes || bytes->size() < 8 || word(0) != 1) return FALSE;
    WORD width = word(1);
    WORD height = word(2);
    std::size_t count = word(3);
    // Four header words take 8 bytes, then one word per item: a 3-item toolbar needs at least 14
    // bytes.
    if (bytes->size() < 8 + 2 * count || width == 0 || height == 0) return FALSE;
    std::vector<UINT> ids;
    int images = 0;
    for (std::size_t i = 0; i < count; ++i) {
        ids.push_back(word(4 + i));
        // Only non-separators use an image, so the bitmap must hold that many images side by side.
        images += ids.back() != ID_SEPARATOR;
    }
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(width, height));
    // Buttons are 7 pixels wider and taller than their images: 16x15 images give 23x22 buttons.
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELONG(width + 7, height + 7));
    if (!LoadBitmap(id, images)) return FALSE;
    return SetButtons(ids.data(), static_cast<int>(ids.size()));
}

BOOL CToolBar::SetButtons(const UINT* ids, int count)
{
    // Removes every existing button first, so calling this again replaces the set rather than
    // appending.
    while (GetCount() > 0)
        SendMessage(TB_DELETEBUTTON, 0, 0);
    std::vector<TBBUTTON> buttons;
    int image = 0;
    for (int i = 0; i < count; ++i) {
        TBBUTTON button;
        if (ids[i] == ID_SEPARATOR) {
            button.fsStyle = TBSTYLE_SEP;
        } else {
            button.idCommand = static_cast<int>(ids[i]);
            // Images are numbered over non-separators only: ids {A, separator, B} give A image 0
            // and B image 1.
            button.iBitmap = image++;
            button.fsState = TBSTATE_ENABLED;
            button.fsStyle = TBSTYLE_BUTTON;
        }
        buttons.push_back(button);
    }
    if (!SendMessage(TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()))) return FALSE;
    SendMessage(TB_AUTOSIZE);
    // The bar's size changed: the frame places it again.
    if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
    return TRUE;
}

int CToolBar::GetCount() const
{
    return static_cast<int>(SendMessage(TB_BUTTONCOUNT));
}

UINT CToolBar::GetItemID(int index) const
{
    TBBUTTON button;
    // An index the control rejects reads as a separator, so callers skip it like one.
    if (!SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button)))
        return ID_SEPARATOR;
    return (button.fsStyle & TBSTYLE_SEP) ? ID_SEPARATOR : static_cast<UINT>(button.idCommand);
}

int CToolBar::CommandToIndex(UINT id) const
{
    return static_cast<int>(SendMessage(TB_COMMANDTOINDEX, id));
}

LRESULT CToolBar::OnIdleUpdateCmdUI(WPARAM disableIfNoHandler, LPARAM)
{
    CCmdTarget* target = RoutingTarget(*this);
    // A hidden bar skips the update; its buttons are refreshed on the first idle pass after it
    // shows again.
    if (!target || !IsWindowVisible()) return 0;
    ToolCmdUI state;
    int count = GetCount();
    for (int index = 0; index < count; ++index) {
        UINT id = GetItemID(index);
        if (id == ID_SEPARATOR) continue;
        state.SetItem(id, static_cast<UINT>(index), nullptr, this);
        // The message's flag decides whether a button whose command nobody handles is disabled.
        state.DoUpdate(target, static_cast<BOOL>(disableIfNoHandler));
    }
    return 0;
}

const CRuntimeClass* CStatusBar::Class()
{
    static const CRuntimeClass cls("CStatusBar", &CControlBar::Class, nullptr);
    return &cls;
}

const MessageMap& CStatusBar::ThisMessageMap()
{
    static const MessageMap map(&CControlBar::ThisMessageMap,
                                {
                                    on::Size(&CStatusBar::OnSize),
                                    on::Message(WM_IDLEUPDATECMDUI, &CStatusBar::OnIdleUpdateCmdUI),
                                });
    return map;
}

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id)
{
    InitCommonControls();
    RECT none{0, 0, 0, 0};
    // The zero rectangle is placeholder geometry; the frame's layout places the bar, and OnSize
    // spreads the panes.
    return CWnd::CreateEx(0, STATUSCLASSNAME, nullptr, TakeBarStyle(style) | WS_CHILD | CCS_BOTTOM, none, parent,
                          id);
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count)
{
    // Replaces every pane; texts_ and widths_ are rebuilt in the same order so all three lists
    // stay index-aligned.
    ids_.assign(ids, ids + count);
    texts_.clear();
    widths_.clear();
    HDC dc = GetDC(GetSafeHwnd());
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT));
    // Text is measured in the control's own font when it has one; otherwise the DC's default font
    // is used.
    HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    for (UINT id : ids_) {
        std::string text;
        if (id == ID_SEPARATOR)
            text = StringOr(AFX_IDS_IDLEMESSAGE, "Ready");
        else if (id == ID_INDICATOR_CAPS)
            text = StringOr(id, "CAP");
        else if (id == ID_INDICATOR_NUM)
            text = StringOr(id, "NUM");
        else if (id == ID_INDICATOR_SCRL)
            text = StringOr(id, "SCRL");
        else
            text = StringOr(id, "");
        SIZE extent{0, 0};
        GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        // Indicators take their text width plus 12 pixels of padding; message panes record 0 so
        // LayoutPanes counts nothing fixed for them.
        widths_.push_back(id == ID_SEPARATOR ? 0 : extent.cx + 12);
        texts_.push_back(std::move(text));
    }
    if (previous) SelectObject(dc, previous);
    ReleaseDC(GetSafeHwnd(), dc);
    LayoutPanes();
    // Message panes start with the idle prompt; indicators start blank until their update handler
    // enables them.
    for (int i = 0; i < count; ++i)
        SetPaneText(i, ids_[static_cast<std::size_t>(i)] == ID_SEPARATOR
                           ? texts_[static_cast<std::size_t>(i)].c_str()
                           : "");
    return TRUE;
}

void CStatusBar::LayoutPanes()
{
    if (ids_.empty()) return;
    RECT client{};
    GetClientRect(&client);
    // Indicators keep their width; message panes share what is left.
    int fixed = 0;
    int flexible = 0;
    for (std::size_t i = 0; i < ids_.size(); ++i) {
        fixed += widths_[i];
        flexible += ids_[i] == ID_SEPARATOR;
    }
    // Message panes split what the indicators leave, clamped to 0 when the bar is too narrow:
    // width 400 with indicators of 40 and 44 gives one message pane 316.
    int share = flexible ? std::max(0, static_cast<int>(client.right - client.left) - fixed) / flexible : 0;
    std::vector<int> edges(ids_.size());
    int edge = 0;
    for (std::size_t i = 0; i < ids_.size(); ++i) {
        edge += ids_[i] == ID_SEPARATOR ? share : widths_[i];
        // Each edge is a pane's right side; the last is -1 so it reaches the bar's right end. The
        // example gives edges 316, 356, -1.
        edges[i] = i + 1 == ids_.size() ? -1 : edge;
    }
    SendMessage(SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
}

void CStatusBar::OnSize(UINT kind, int width, int height)
{
    CWnd::OnSize(kind, width, height);
    // Pane edges are absolute pixels, so they are recomputed after each resize.
    LayoutPanes();
}

UINT CStatusBar::GetItemID(int index) const
{
    // Out-of-range indexes read as ID_SEPARATOR instead of touching ids_.
    return index >= 0 && index < GetCount() ? ids_[static_cast<std::size_t>(index)] : ID_SEPARATOR;
}

int CStatusBar::CommandToIndex(UINT id) const
{
    auto found = std::find(ids_.begin(), ids_.end(), id);
    // Returns the first pane with that id, or -1 when none has it.
    return found == ids_.end() ? -1 : static_cast<int>(found - ids_.begin());
}

void CStatusBar::SetPaneText(int index, const char* text)
{
    if (index < 0 || index >= GetCount()) return;
    // A null text counts as empty; equal text is not sent, so an idle update that changes nothing
    // does not repaint the pane.
    if (GetPaneText(index) != (text ? text : ""))
        SendMessage(SB_SETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text ? text : ""));
}

CString CStatusBar::GetPaneText(int index) const
{
    // The low word is the length; the high word carries the pane's drawing type.
    auto length = LOWORD(static_cast<DWORD>(SendMessage(SB_GETTEXTLENGTH, static_cast<WPARAM>(index))));
    // One extra character for the terminator SB_GETTEXT writes, trimmed off afterwards.
    CString text('\0', length + 1);
    SendMessage(SB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(length);
    return text;
}

LRESULT CStatusBar::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    CCmdTarget* target = RoutingTarget(*this);
    if (!target || !IsWindowVisible()) return 0;
    StatusCmdUI state;
    for (int index = 0; index < GetCount(); ++index) {
        UINT id = ids_[static_cast<std::size_t>(index)];
        if (id == ID_SEPARATOR) continue;
        state.SetItem(id, static_cast<UINT>(index), nullptr, this);
        // Always FALSE whatever the message carries, so an indicator without an update handler is
        // not disabled by the routing.
        state.DoUpdate(target, FALSE);
    }
    return 0;
}
