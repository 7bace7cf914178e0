/*
 * Opens, places and sizes a strip's insert popup frame. OpenInsertPopup reuses a live popup or
 * hands a new object to the window layer before Create. PreCreateWindow then swaps in the
 * remembered position, OnCreate makes the view and the scroll bar, and RecalcLayout splits the
 * client area between them. Strip type, index and document are always read through the strip and
 * the parameter set that were passed in. OnDestroy tells the strip, stores the position and
 * sometimes the reopen flag, and OnSizing lets only the bottom edge move.
 */
#include "mixer/surface/inserts/insert_popup_frame.h"

#include "mixer/surface/inserts/insert_popup_scroll_bar.h"
#include "mixer/surface/inserts/insert_popup_view.h"

#include "mixer/app/mixdesk_doc.h"
#include "mixer/app/strip_param_set.h"
#include "mixer/mixtext/mixtext_text_ids.h"

#include "controls/control_window_class.h"
#include "controls/gdi_tables.h"
#include "controls/registry_settings.h"
#include "controls/resource_strings.h"
#include "platform/afx/message_entries.h"
#include "platform/afx/win_app.h"
#include "platform/win/windows/system_metrics.h"
#include "varimix/varimix_events.h"
#include "varimix/varimix_ids.h"

#include <algorithm>

namespace {

// Registers the frame as creatable at static initialisation, before any popup is opened.
const bool kInsertPopupFrameRegistered = RegisterCreatableClass<CInsertPopupFrameWnd>();

// The rectangle the window is created with, before the view fits it to the chain: 100 wide, 256
// high.
constexpr int kFirstWidth = 100;
constexpr int kFirstHeight = 256;
// The lowest a popup can be made by hand.
constexpr int kMinimumHeight = 70;

// The resource format with its first %s and %d filled in; the format is
// never handed to printf.
std::string FormatPrefix(std::string format, const std::string& name, int number)
{
    // Only the first occurrence of each is replaced, the name before the number; for example, "%s
    // %d: " with "Mono" and 3 gives "Mono 3: ".
    if (auto at = format.find("%s"); at != std::string::npos) format.replace(at, 2, name);
    if (auto at = format.find("%d"); at != std::string::npos) format.replace(at, 2, std::to_string(number));
    return format;
}

// A stored coordinate, when it is one and lies on the screen.
bool UsablePosition(DWORD stored, int screenSize)
{
    // kMissingDword is rejected. The cast makes the comparison unsigned, so a negative coordinate
    // that was stored as a DWORD reads back large and is rejected too. On a 1920-wide screen, 1919
    // passes and 1920 does not.
    return stored != CRegistrySettings::kMissingDword && stored < static_cast<DWORD>(screenSize);
}

} // namespace

const CRuntimeClass* CInsertPopupFrameWnd::Class()
{
    // Function-local static, built on first call and shared after; it names CFrameWnd as the
    // parent class and CreatorOf as the factory.
    static const CRuntimeClass cls("CInsertPopupFrameWnd", &CFrameWnd::Class, &CreatorOf<CInsertPopupFrameWnd>);
    return &cls;
}

const MessageMap& CInsertPopupFrameWnd::ThisMessageMap()
{
    // WM_SIZING goes through OnSizingMessage because the RECT pointer in lParam must be changed in
    // place to limit the drag.
    static const MessageMap map(&CFrameWnd::ThisMessageMap,
                                {
                                    on::Create(&CInsertPopupFrameWnd::OnCreate),
                                    on::Destroy(&CInsertPopupFrameWnd::OnDestroy),
                                    on::EraseBkgnd(&CInsertPopupFrameWnd::OnEraseBkgnd),
                                    on::Size(&CInsertPopupFrameWnd::OnSize),
                                    on::Message(WM_SIZING, &CInsertPopupFrameWnd::OnSizingMessage),
                                });
    return map;
}

CInsertPopupFrameWnd::CInsertPopupFrameWnd() = default;

CInsertPopupFrameWnd::~CInsertPopupFrameWnd() = default;

CInsertPopupFrameWnd* CInsertPopupFrameWnd::OpenInsertPopup(CInsertPopupFrameWnd* open, IInsertPopupStrip* strip,
                                                            int x, int y, const std::string& title, BOOL stereo,
                                                            CStripParamSet* params)
{
    // A popup whose window still exists is only focused; strip, title and params are not compared
    // with it.
    if (open && ::IsWindow(open->GetSafeHwnd())) {
        open->SetFocus();
        return open;
    }
    // Nothing is made without a strip or params, since the owner, the registry names and the chain
    // are all read through them.
    if (!strip || !params) return nullptr;
    auto popup = std::make_unique<CInsertPopupFrameWnd>();
    CInsertPopupFrameWnd* made = popup.get();
    // From here the caller holds only a raw pointer, so on failure null is returned and made must
    // not be used.
    AfxAdoptWindowObject(std::move(popup));
    // A window that failed took its object with it (PostNcDestroy).
    return made->Create(strip, x, y, title, 1, stereo, params) ? made : nullptr;
}

BOOL CInsertPopupFrameWnd::Create(IInsertPopupStrip* strip, int x, int y, const std::string& title, int,
                                  BOOL stereo, CStripParamSet* params)
{
    strip_ = strip;
    stereo_ = stereo;
    params_ = params;
    title_ = title;
    // The window caption is the resource text; the strip's title is kept for the view's header.
    const std::string caption = LoadResString(IDS_INSERT_POPUP_CAPTION);
    // Only x and y can change before creation (PreCreateWindow may replace them with the stored
    // position); the size stays 100 x 256 until the view fits the frame.
    const RECT rect{x, y, x + kFirstWidth, y + kFirstHeight};
    // The strip's window is the owner of this WS_POPUP, so the popup stays above it; the control
    // id is 0.
    if (!CreateEx(WS_EX_TOOLWINDOW, GetControlWindowClassName(), caption.c_str(),
                  WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, rect,
                  strip ? strip->GetStripWindow() : nullptr, 0))
        return FALSE;
    // The font is set with FALSE, so no redraw is asked for here.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetTableFont(FontArial12)), FALSE);
    return TRUE;
}

CMixdeskDoc* CInsertPopupFrameWnd::GetDocument() const
{
    return strip_ ? strip_->GetDocument() : nullptr;
}

WORD CInsertPopupFrameWnd::StripType() const
{
    // kNone stands in for type and index when no parameter set was given; StripIndex does the
    // same.
    return params_ ? params_->GetType() : kNone;
}

WORD CInsertPopupFrameWnd::StripIndex() const
{
    return params_ ? params_->GetIndex() : kNone;
}

CInsertPopupView* CInsertPopupFrameWnd::GetInsertView() const
{
    // Null until OnCreate has made the view, and null if the active view is of another class.
    return dynamic_cast<CInsertPopupView*>(GetActiveView());
}

std::string CInsertPopupFrameWnd::PositionValueName(UINT suffixId) const
{
    CMixdeskDoc* doc = GetDocument();
    // The names use the document's physical input for channel 0, or 0 without a document, so two
    // strips of the same type on the same input get the same position values.
    const WORD input = doc ? doc->GetPhysicalInputToStrip(StripType(), StripIndex(), 0) : 0;
    // The type's name is found by offset from IDS_STRIP_TYPE_NAME_MONO, so the strip type ids must
    // follow the order of those strings.
    const std::string typeName = LoadResString(IDS_STRIP_TYPE_NAME_MONO + StripType());
    return FormatPrefix(LoadResString(IDS_INSERT_POPUP_VALUE_PREFIX), typeName, input) + LoadResString(suffixId);
}

std::string CInsertPopupFrameWnd::ReopenValueName() const
{
    return (strip_ ? strip_->GetRegistryPrefix() : std::string()) + LoadResString(IDS_INSERTS_OPEN_VALUE_SUFFIX);
}

BOOL CInsertPopupFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    const std::string section = LoadResString(IDS_SETTINGS_SECTION);
    const CRegistrySettings settings;
    // Both start as kMissingDword, so a value GetDword leaves untouched is rejected by
    // UsablePosition.
    DWORD left = CRegistrySettings::kMissingDword;
    DWORD top = CRegistrySettings::kMissingDword;
    settings.GetDword(section.c_str(), PositionValueName(IDS_LEFT_VALUE_SUFFIX).c_str(), &left);
    settings.GetDword(section.c_str(), PositionValueName(IDS_TOP_VALUE_SUFFIX).c_str(), &top);
    // Each coordinate is checked on its own against the primary screen size: a usable left can be
    // combined with the passed y when the stored top is unusable.
    if (UsablePosition(left, GetSystemMetrics(SM_CXSCREEN))) cs.x = static_cast<int>(left);
    if (UsablePosition(top, GetSystemMetrics(SM_CYSCREEN))) cs.y = static_cast<int>(top);
    return CFrameWnd::PreCreateWindow(cs);
}

int CInsertPopupFrameWnd::OnCreate(CREATESTRUCT* cs)
{
    // -1 aborts creation, which OpenInsertPopup reports as null.
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    CCreateContext context;
    context.m_pNewViewClass = CInsertPopupView::Class();
    context.m_pCurrentFrame = this;
    auto* view = dynamic_cast<CInsertPopupView*>(CreateView(&context));
    // Creation still succeeds without a view; GetInsertView then finds none, and layout, sizing
    // and events do nothing.
    if (!view) return 0; // the frame stays empty
    scrollBar_ = std::make_unique<CInsertPopupScrollBar>();
    // If the scroll bar fails, it is dropped; layout then gives the view the full width, and
    // IsScrolling stays FALSE.
    if (!scrollBar_->Create(this, view)) scrollBar_.reset();
    SetActiveView(view);
    // Layout runs before OnInitialUpdate because that call builds the panels and fits the frame
    // using the view's current window and client rects.
    RecalcLayout();
    view->OnInitialUpdate();
    return 0;
}

void CInsertPopupFrameWnd::RecalcLayout(BOOL notify)
{
    CFrameWnd::RecalcLayout(notify);
    CInsertPopupView* view = GetInsertView();
    if (!view) return;
    RECT client{}, viewWindow{}, viewClient{};
    GetClientRect(&client);
    view->GetWindowRect(&viewWindow);
    view->GetClientRect(&viewClient);
    // edge is the view's border height. Example: frame client 200 and edge 4 leave a view client
    // of 196; content 250 is more than that, so the bar shows and the view loses SM_CXVSCROLL of
    // width.
    const int edge = (viewWindow.bottom - viewWindow.top) - (viewClient.bottom - viewClient.top);
    const bool scrolling = scrollBar_ && view->ContentHeight() > client.bottom - edge;
    const int bar = scrolling ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    view->MoveWindow(0, 0, client.right - bar, client.bottom);
    if (!scrollBar_) return;
    // While hidden, the bar gets zero width; Sync reloads its numbers from the view in either
    // case.
    scrollBar_->MoveWindow(client.right - bar, 0, bar, client.bottom);
    scrollBar_->ShowWindow(scrolling ? SW_SHOW : SW_HIDE);
    scrollBar_->Sync();
}

void CInsertPopupFrameWnd::SyncScrollBar()
{
    if (scrollBar_) scrollBar_->Sync();
}

BOOL CInsertPopupFrameWnd::IsScrolling() const
{
    // Scrolling state is the bar's visibility, which only RecalcLayout sets.
    return scrollBar_ && scrollBar_->IsWindowVisible();
}

void CInsertPopupFrameWnd::OnDestroy()
{
    // The strip is told first, so it drops its pointer before the object deletes itself.
    if (strip_) strip_->ForgetInsertPopup();
    const std::string section = LoadResString(IDS_SETTINGS_SECTION);
    const CRegistrySettings settings;
    RECT window{};
    GetWindowRect(&window);
    // The names are computed now, from the strip's current type and input, so a strip whose input
    // changed stores under its new name.
    settings.SetDword(section.c_str(), PositionValueName(IDS_LEFT_VALUE_SUFFIX).c_str(),
                      static_cast<DWORD>(window.left));
    settings.SetDword(section.c_str(), PositionValueName(IDS_TOP_VALUE_SUFFIX).c_str(),
                      static_cast<DWORD>(window.top));
    // The mixer is closing (its main window already hidden): open again at the next start.
    CWnd* main = AfxGetMainWnd();
    // A hidden main window is taken as the mixer closing; a popup closed by hand while the main
    // window shows writes no flag.
    if (main && !main->IsWindowVisible()) settings.SetDword(section.c_str(), ReopenValueName().c_str(), 1);
    CFrameWnd::OnDestroy();
}

void CInsertPopupFrameWnd::UpdateTitle(const std::string& title)
{
    title_ = title;
    if (CInsertPopupView* view = GetInsertView()) {
        RECT header{};
        // Only the header band is repainted, in device coordinates at the current scroll position;
        // the window caption is not changed.
        view->GetHeaderRect(&header, TRUE);
        ::InvalidateRect(view->GetSafeHwnd(), &header, TRUE);
    }
}

void CInsertPopupFrameWnd::OnInsertEvent(LPARAM event, DWORD param)
{
    // The packed parameter is split into its four bytes before the view compares them with its
    // strip.
    const BYTE bytes[4] = {VarimixParamByte(param, 0), VarimixParamByte(param, 1), VarimixParamByte(param, 2),
                           VarimixParamByte(param, 3)};
    if (CInsertPopupView* view = GetInsertView()) view->OnInsertEvent(event, bytes);
}

void CInsertPopupFrameWnd::OnSize(UINT kind, int width, int height)
{
    CFrameWnd::OnSize(kind, width, height);
    // The view may resize the frame again from inside this handler to its fitting width and
    // height.
    if (CInsertPopupView* view = GetInsertView()) view->OnFrameSized(height);
}

LRESULT CInsertPopupFrameWnd::OnSizingMessage(WPARAM edge, LPARAM rect)
{
    OnSizing(static_cast<UINT>(edge), reinterpret_cast<RECT*>(rect));
    // TRUE tells Windows the rectangle in lParam was handled.
    return TRUE;
}

void CInsertPopupFrameWnd::OnSizing(UINT edge, RECT* rect)
{
    RECT current{};
    GetWindowRect(&current);
    CInsertPopupView* view = GetInsertView();
    if (!rect || !view) return;
    // Any edge other than the three bottom ones replaces the proposed rect with the current one,
    // so top, side and top-corner drags do nothing.
    if (edge != WMSZ_BOTTOM && edge != WMSZ_BOTTOMLEFT && edge != WMSZ_BOTTOMRIGHT) {
        *rect = current;
        return;
    }
    rect->left = current.left;
    rect->right = current.right;
    rect->top = current.top;
    // The height is clamped between 70 and the view's fitting height, or 70 if that is lower. With
    // a fitting height of 300, a drag to 400 gives 300 and a drag to 40 gives 70.
    const int height = std::clamp<int>(rect->bottom - rect->top, kMinimumHeight, std::max(view->FitHeight(), kMinimumHeight));
    rect->bottom = rect->top + height;
}
