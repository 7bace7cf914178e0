#include "wavrate/app/main_frame.h"

#include "wavrate/app/wavrate_app.h"
#include "wavrate/app/wavrate_ids.h"

#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>

namespace {

// Room for the form (540 x 331 dialog units) with the bars and the frame.
constexpr int kFrameWidth = 900;
constexpr int kFrameHeight = 680;

} // namespace

const CRuntimeClass* CMainFrame::Class()
{
    static const CRuntimeClass cls("CMainFrame", &CFrameWnd::Class, CreatorOf<CMainFrame>);
    return &cls;
}

const MessageMap& CMainFrame::ThisMessageMap()
{
    static const MessageMap map(&CFrameWnd::ThisMessageMap, {
                                                                on::Create(&CMainFrame::OnCreate),
                                                                on::Size(&CMainFrame::OnSize),
                                                                on::Move(&CMainFrame::OnMove),
                                                            });
    return map;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.cx = kFrameWidth;
    cs.cy = kFrameHeight;
    if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
    // Where the program was closed: its client area's corner where it was,
    // the frame kept whole on the work area as far as it fits. Without a
    // place stored (-1) the window system gives the default place.
    const CWavrateApp* app = TheWavrateApp();
    if (!app || app->windowLeft == -1 || app->windowTop == -1) return TRUE;
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, cs.style, TRUE, cs.dwExStyle);
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    cs.x = std::clamp<int>(app->windowLeft + frame.left, work.left,
                           std::max<int>(work.left, work.right - cs.cx));
    cs.y =
        std::clamp<int>(app->windowTop + frame.top, work.top, std::max<int>(work.top, work.bottom - cs.cy));
    return TRUE;
}

int CMainFrame::OnCreate(CREATESTRUCT* cs)
{
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    static const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    // The toolbar stands at the top with its grip, shows each button's tip and
    // its prompt in the status bar, and docks on any side the user drags it to.
    if (!toolBar_.CreateEx(this, TBSTYLE_FLAT,
                           WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                               CBRS_SIZE_DYNAMIC) ||
        !toolBar_.LoadToolBar(IDR_MAINFRAME))
        return -1;
    if (!statusBar_.Create(this) || !statusBar_.SetIndicators(kIndicators, 4)) return -1;
    toolBar_.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&toolBar_);
    RecalcLayout();
    return 0;
}

void CMainFrame::OnSize(UINT kind, int width, int height)
{
    CFrameWnd::OnSize(kind, width, height);
    if (CWavrateApp* app = TheWavrateApp()) {
        app->windowWidth = width;
        app->windowHeight = height;
    }
}

void CMainFrame::OnMove(int x, int y)
{
    CWnd::OnMove(x, y);
    POINT corner{0, 0};
    if (CWavrateApp* app = TheWavrateApp(); app && ClientToScreen(GetSafeHwnd(), &corner)) {
        app->windowLeft = corner.x;
        app->windowTop = corner.y;
    }
}
