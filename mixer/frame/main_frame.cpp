/*
 * Builds and runs the application's main frame. PreCreateWindow sizes and places the frame from
 * the stored rectangle and registers a renamed copy of the frame class. OnCreate then makes a
 * hidden tool bar, loads the skin and builds the skinned system menu and menu bar. While running,
 * the frame realises the skin's palette, draws and measures owner-drawn menu items, hands engine
 * events, dropped files and shell handovers to the document, and passes setting and display
 * changes on to its children and view. OnDestroy saves the window rectangle and releases the menu
 * item data and the palette handle.
 */
#include "mixer/frame/main_frame.h"

#include "mixer/app/mixdesk_app.h"
#include "mixer/app/mixdesk_doc.h"
#include "mixer/app/mixdesk_messages.h"
#include "mixer/app/shell_file_handover.h"
#include "mixer/frame/main_frame_rules.h"
#include "mixer/mixtext/mixtext_resource_ids.h"
#include "mixer/mixtext/mixtext_text_ids.h"
#include "mixer/surface/main_mixer_view.h"

#include "controls/gdi_tables.h"
#include "controls/numeric_control.h"
#include "controls/registry_settings.h"
#include "controls/resource_strings.h"
#include "controls/skin_drawing.h"
#include "controls/skinned_window_menus.h"
#include "platform/afx/command_ids.h"
#include "platform/afx/message_entries.h"
#include "platform/afx/win_app.h"
#include "platform/gdi/gdi.h"
#include "platform/resources/resource_chain.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/core/window.h"
#include "platform/win/dialogs/dialogs.h"
#include "platform/win/menus/menu.h"
#include "platform/win/painting/icon_objects.h"
#include "platform/win/shell/shell.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"
#include "varimix/varimix_events.h"

namespace {

// Registration runs during static initialisation, so the frame can be created through its runtime
// class.
const bool kMainFrameRegistered = RegisterCreatableClass<CMainFrame>();

// The style has no sizing border and no maximize box.
constexpr DWORD kFrameStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr int kFrameFont = 5;
// This is the buffer size for one dropped file's path, terminator included.
constexpr std::size_t kMaxPath = 260;

std::string SettingsSection()
{
    return LoadResString(IDS_SETTINGS_SECTION);
}

} // namespace

const CRuntimeClass* CMainFrame::Class()
{
    static const CRuntimeClass cls("CMainFrame", &CFrameWnd::Class, &CreatorOf<CMainFrame>);
    return &cls;
}

const MessageMap& CMainFrame::ThisMessageMap()
{
    static const MessageMap map(
        &CFrameWnd::ThisMessageMap,
        {
            on::Create(&CMainFrame::OnCreate),
            on::SysCommand(&CMainFrame::OnSysCommand),
            on::Destroy(&CMainFrame::OnDestroy),
            on::Message(WM_PALETTECHANGED, &CMainFrame::OnPaletteChanged),
            on::Message(WM_QUERYNEWPALETTE, &CMainFrame::OnQueryNewPalette),
            on::DropFiles(&CMainFrame::OnDropFiles),
            on::Message(WM_HELP, &CMainFrame::OnHelp),
            on::SettingChange(&CMainFrame::OnSettingChange),
            on::DrawItem(&CMainFrame::OnDrawItem),
            on::MeasureItem(&CMainFrame::OnMeasureItem),
            on::Message(WM_NCPAINT, &CMainFrame::OnNcPaint),
            on::Message(WM_GETMINMAXINFO, &CMainFrame::OnGetMinMaxInfo),
            on::MenuChar(&CMainFrame::OnMenuChar),
            on::Message(WM_VARIMIX_NOTIFY, &CMainFrame::OnVarimixNotify),
            on::Message(WM_MIXDESK_ENGINE_LOST, &CMainFrame::OnEngineLostMessage),
            on::Message(WM_DISPLAYCHANGE, &CMainFrame::OnDisplayChange),
            on::NotifyExRange(TTN_NEEDTEXT, 0, 0xFFFF, &CMainFrame::OnNoToolTipText),
            on::Message(WM_COMMANDHELP, &CMainFrame::OnCommandHelp),
            on::Message(WM_MIXDESK_OPEN_SHELL_FILE, &CMainFrame::OnOpenShellFile),
        });
    return map;
}

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame()
{
    // The shared skin pointer is cleared only while it still points at this frame's member, so a
    // skin set elsewhere is left in place.
    if (GetSkinDib() == &skin_) SetSkinDib(nullptr);
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style = static_cast<LONG>(kFrameStyle);
    const RECT stored = CRegistrySettings().LoadWindowRect(SettingsSection());
    // The rectangle starts as the whole screen before the work-area query writes into it.
    RECT workArea{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &workArea, 0);
    // The height comes only from the caption, menu and dialog-frame metrics, so the stored height
    // is never used; PlaceFrame supplies the position and width.
    const int height = main_frame::FrameHeight(GetSystemMetrics(SM_CYCAPTION), GetSystemMetrics(SM_CYMENU),
                                               GetSystemMetrics(SM_CYDLGFRAME));
    const main_frame::FramePlace place = main_frame::PlaceFrame(stored, height, workArea);
    cs.x = place.x;
    cs.y = place.y;
    cs.cx = place.width;
    cs.cy = height;
    // The base call runs first because it fills cs.lpszClass, the class copied below.
    if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
    // The framework's frame class, with CS_SAVEBITS and CS_PARENTDC, under
    // the name a second instance finds.
    className_ = LoadResString(IDS_MAIN_FRAME_CLASS);
    WNDCLASS wc;
    // If there is no class name resource, or the base class cannot be looked up, the framework's
    // own class is kept.
    if (className_.empty() || !GetClassInfo(nullptr, cs.lpszClass, &wc)) return TRUE;
    wc.style |= CS_SAVEBITS | CS_PARENTDC;
    wc.lpszClassName = className_.c_str();
    WNDCLASS existing;
    // An already registered class of that name is reused. className_ is a member, so the name
    // pointer given to cs stays valid after this call returns.
    if (GetClassInfo(nullptr, className_.c_str(), &existing) || RegisterClass(&wc)) cs.lpszClass = className_.c_str();
    return TRUE;
}

int CMainFrame::OnCreate(CREATESTRUCT* cs)
{
    // Any step that fails ends creation with -1, except BuildSystemMenu. The menus are built after
    // LoadSkin and take skin_ to draw from.
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    EnableToolTips(TRUE);
    if (!CreateHiddenToolBar()) return -1;
    if (!LoadSkin()) return -1;
    SetWindowText(LoadResString(AFX_IDS_APP_TITLE).c_str());
    // WM_SETFONT with lParam FALSE sets the font without redrawing.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetTableFont(kFrameFont)), FALSE);
    BuildSystemMenu();
    if (!BuildMenuBar()) return -1;
    CNumericControl::SetSpinBitmaps(IDB_SPIN_UP, IDB_SPIN_UP_PRESSED, IDB_SPIN_DOWN, IDB_SPIN_DOWN_PRESSED);
    return 0;
}

BOOL CMainFrame::CreateHiddenToolBar()
{
    // Creation fails if the tool bar cannot be made or its resource cannot be loaded. Once styled,
    // the tool bar is hidden at once.
    if (!toolBar_.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP) || !toolBar_.LoadToolBar(IDR_MAINFRAME))
        return FALSE;
    toolBar_.SetBarStyle(toolBar_.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    toolBar_.ShowWindow(SW_HIDE);
    return TRUE;
}

BOOL CMainFrame::LoadSkin()
{
    // Held in place in the loaded library, which outlives the frame.
    if (!skin_.BorrowBitmapResource(AfxGetResourceHandle(), IDB_SKIN)) return FALSE;
    // The palette is made from the bitmap's colour table, and OnDestroy deletes its handle.
    skin_.CreatePaletteFromColorTable();
    SetSkinDib(&skin_);
    return TRUE;
}

void CMainFrame::BuildSystemMenu()
{
    HMENU system = GetSystemMenu(FALSE);
    if (!system) return;
    // The always-on-top and about items are added to the window's own system menu, each with its
    // command id.
    ExtendSkinnedSystemMenu(system, LoadResString(IDS_ALWAYS_ON_TOP), main_frame::kAlwaysOnTopCommand,
                            LoadResString(IDS_ABOUT_MENU_ITEM), main_frame::kAboutCommand);
    // The window keeps the system menu; the object only borrows it.
    systemMenu_.Attach(system);
    CQorOwnerDrawMenu::MakeOwnerDrawn(&systemMenu_, &skin_, kPopupSkinPoint.x, kPopupSkinPoint.y, FALSE);
}

BOOL CMainFrame::BuildMenuBar()
{
    // Any menu already set is detached from the window and destroyed before the skinned menu bar
    // replaces it.
    if (HMENU current = GetMenu()) {
        SetMenu(nullptr);
        DestroyMenu(current);
    }
    if (!menuBar_.LoadMenu(IDR_MAINFRAME)) return FALSE;
    MakeSkinnedMenuBar(menuBar_, &skin_, kMenuBarSkinPoint, kPopupSkinPoint);
    return SetMenu(menuBar_.GetSafeHmenu());
}

void CMainFrame::OnSysCommand(UINT id, LPARAM)
{
    // Only the credits and always-on-top commands are handled here; every other id goes to the
    // default window procedure.
    if (main_frame::IsCreditsCommand(id)) {
        if (CMixdeskApp* app = CMixdeskApp::Current()) app->CallShowCredits();
        return;
    }
    if (id == main_frame::kAlwaysOnTopCommand) {
        ToggleAlwaysOnTop();
        return;
    }
    Default();
}

void CMainFrame::ToggleAlwaysOnTop()
{
    // The flag is flipped first, and the new value is passed on with the command id.
    alwaysOnTop_ = !alwaysOnTop_;
    PlaceAlwaysOnTop(GetSafeHwnd(), main_frame::kAlwaysOnTopCommand, alwaysOnTop_);
}

void CMainFrame::OnDestroy()
{
    // After the base handling, the rectangle is saved only when the frame is not minimised, so a
    // minimised window's rectangle is never stored.
    CFrameWnd::OnDestroy();
    if (!IsIconic(GetSafeHwnd())) {
        RECT rect{};
        GetWindowRect(&rect);
        CRegistrySettings().SaveWindowRect(SettingsSection(), &rect);
    }
    // HELP_QUIT asks the help system to close any help the application opened.
    if (CWinApp* app = AfxGetApp()) app->WinHelp(0, HELP_QUIT);
    DragAcceptFiles(FALSE);
    // The window destroys its own menus; only the item records are ours.
    menuBar_.DeleteItemData();
    menuBar_.Detach();
    systemMenu_.DeleteItemData();
    systemMenu_.Detach();
    skin_.DeletePaletteHandle();
}

LRESULT CMainFrame::OnGetMinMaxInfo(WPARAM, LPARAM lParam)
{
    // This sets the minimum track size and the maximum width; the maximum height keeps the value
    // the system filled in.
    if (auto* info = reinterpret_cast<MINMAXINFO*>(lParam)) {
        info->ptMinTrackSize = POINT{main_frame::kMinTrackWidth, main_frame::kMinTrackHeight};
        info->ptMaxTrackSize.x = main_frame::kMaxTrackWidth;
    }
    return Default();
}

void CMainFrame::RealizeSkinPalette(BOOL forceBackground)
{
    HPALETTE palette = skin_.GetPalette();
    if (!palette) return;
    HDC dc = ::GetDC(GetSafeHwnd());
    if (!dc) return;
    // With forceBackground FALSE, the palette is selected as a foreground palette; the previously
    // selected palette is put back afterwards.
    HPALETTE previous = SelectPalette(dc, palette, forceBackground);
    const UINT changed = RealizePalette(dc);
    // Only when realising changed some palette entries are the menu bar, the view and the
    // document's effect editors redrawn.
    if (changed != 0) {
        if (auto* view = dynamic_cast<CMainMixerView*>(GetActiveView())) {
            ::DrawMenuBar(GetSafeHwnd());
            view->OnSkinPaletteChanged();
            if (CMixdeskDoc* doc = view->GetDocument()) doc->InvalidateEffectEditors();
        }
    }
    if (previous) SelectPalette(dc, previous, TRUE);
    ::ReleaseDC(GetSafeHwnd(), dc);
}

LRESULT CMainFrame::OnQueryNewPalette(WPARAM, LPARAM)
{
    RealizeSkinPalette(FALSE);
    return TRUE;
}

LRESULT CMainFrame::OnPaletteChanged(WPARAM changer, LPARAM)
{
    Default();
    // A palette change made by this frame is ignored, so realising here does not set off another
    // WM_PALETTECHANGED.
    if (reinterpret_cast<HWND>(changer) != GetSafeHwnd()) RealizeSkinPalette(FALSE);
    return 0;
}

void CMainFrame::OnDropFiles(HDROP drop)
{
    // Passing 0xFFFFFFFF as the index asks for the number of dropped files.
    const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    // Zero files or more than one file get a warning. Every path that does not hand the drop to
    // the base class frees it here.
    if (count != 1) {
        ::MessageBox(GetSafeHwnd(), LoadResString(IDS_DROP_ONE_SNAPSHOT).c_str(),
                     LoadResString(AFX_IDS_APP_TITLE).c_str(), MB_ICONWARNING);
        DragFinish(drop);
        return;
    }
    char name[kMaxPath] = {};
    // sizeof name bounds the copy to the buffer.
    DragQueryFile(drop, 0, name, sizeof name);
    // Only names accepted by IsDroppedSnapshotName reach the framework; any other file is freed
    // without a message.
    if (main_frame::IsDroppedSnapshotName(name)) {
        // The framework opens it (through the document) and frees the drop.
        CFrameWnd::OnDropFiles(drop);
        return;
    }
    DragFinish(drop);
}

LRESULT CMainFrame::OnHelp(WPARAM, LPARAM helpInfo)
{
    return OnHelpInfo(helpInfo);
}

void CMainFrame::OnSettingChange(UINT flag, const char* section)
{
    Default();
    // After the default handling, the change is passed to the descendant windows as
    // WM_WININICHANGE, with its flag and section.
    SendMessageToDescendants(WM_WININICHANGE, flag, reinterpret_cast<LPARAM>(section));
}

void CMainFrame::OnDrawItem(int id, DRAWITEMSTRUCT* item)
{
    // Menu items that the owner-draw helper handles stop here; other menu items and other control
    // types go to the base class.
    if (item && item->CtlType == ODT_MENU && DrawOwnerDrawMenuItem(item)) return;
    CFrameWnd::OnDrawItem(id, item);
}

void CMainFrame::OnMeasureItem(int id, MEASUREITEMSTRUCT* item)
{
    if (item && item->CtlType == ODT_MENU) {
        // A client DC is made only for menu items, for the measuring helper.
        CClientDC dc(this);
        if (MeasureOwnerDrawMenuItem(item, &dc)) return;
    }
    CFrameWnd::OnMeasureItem(id, item);
}

LRESULT CMainFrame::OnNcPaint(WPARAM, LPARAM)
{
    // The default non-client paint runs first, and the skin is then painted over the menu bar's
    // background.
    const LRESULT result = Default();
    menuBar_.PaintMenuBarBackground(this, &skin_, kMenuBarSkinPoint.x, kMenuBarSkinPoint.y, kMenuBarTileWidth);
    return result;
}

LRESULT CMainFrame::OnMenuChar(UINT character, UINT flags, HMENU menu)
{
    return OnOwnerDrawMenuChar(character, flags, menu);
}

int CMainFrame::CountMenuBarRows(int width)
{
    // Returns how many rows the menu bar takes at the given width, measured against this window.
    return menuBar_.CountMenuBarRows(width, this);
}

LRESULT CMainFrame::OnVarimixNotify(WPARAM code, LPARAM param)
{
    // wParam and lParam are passed unchanged to the document's static dispatcher.
    CMixdeskDoc::DispatchVarimixEvent(code, param);
    return 0;
}

LRESULT CMainFrame::OnEngineLostMessage(WPARAM, LPARAM)
{
    CMixdeskDoc::OnEngineLost();
    return 0;
}

LRESULT CMainFrame::OnDisplayChange(WPARAM, LPARAM)
{
    Default();
    // After the default handling, the active mixer view refits the frame to the changed display.
    if (auto* view = dynamic_cast<CMainMixerView*>(GetActiveView())) view->RefitFrame();
    return 0;
}

LRESULT CMainFrame::OnOpenShellFile(WPARAM answerWindow, LPARAM)
{
    // wParam names the window that receives the answer, and the result is whatever the document's
    // handover returns.
    return CMixdeskDoc::OpenShellFileHandOver(GetActiveDocument(), answerWindow);
}
