#include "wavrate/app/main_frame.h"

#include "wavrate/app/wavrate_app.h"
#include "wavrate/app/wavrate_ids.h"

#include "platform/win/windows/window_geometry.h"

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
    return CFrameWnd::PreCreateWindow(cs);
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
