/*
 * Main frame used when the program supplies no frame class of its own: the class is put in the
 * creatable-class registry at static start. PreCreateWindow gives a default size and re-registers
 * the framework's window class under the resource name a second instance searches for. Three
 * private messages are routed straight to CMixdeskDoc's static handlers. The title is left to the
 * document, with the application's title used only while the window text is empty.
 */
#include "mixer/app/plain_main_frame.h"

#include "mixer/app/mixdesk_doc.h"
#include "mixer/app/mixdesk_messages.h"
#include "mixer/app/shell_file_handover.h"
#include "mixer/mixtext/mixtext_text_ids.h"

#include "controls/resource_strings.h"
#include "platform/afx/command_ids.h"
#include "platform/afx/message_entries.h"
#include "platform/win/core/window.h"
#include "varimix/varimix_events.h"

namespace {
const bool kPlainMainFrameRegistered = RegisterCreatableClass<CPlainMainFrame>();
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 400;
} // namespace

const CRuntimeClass* CPlainMainFrame::Class()
{
    static const CRuntimeClass cls("CPlainMainFrame", &CFrameWnd::Class, &CreatorOf<CPlainMainFrame>);
    return &cls;
}

const MessageMap& CPlainMainFrame::ThisMessageMap()
{
    static const MessageMap map(&CFrameWnd::ThisMessageMap,
                                {
                                    on::Message(WM_VARIMIX_NOTIFY, &CPlainMainFrame::OnVarimixNotify),
                                    on::Message(WM_MIXDESK_ENGINE_LOST, &CPlainMainFrame::OnEngineLostMessage),
                                    on::Message(WM_MIXDESK_OPEN_SHELL_FILE, &CPlainMainFrame::OnOpenShellFile),
                                });
    return map;
}

BOOL CPlainMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
    // A default place comes with no size of its own (the framework hands the
    // default rectangle's zero width on): the frame takes its usual one.
    if (cs.x == CW_USEDEFAULT && cs.cx <= 0) {
        cs.cx = kDefaultWidth;
        cs.cy = kDefaultHeight;
    }
    // The framework's frame class under the name a second instance finds.
    className_ = LoadResString(IDS_MAIN_FRAME_CLASS);
    WNDCLASS wc;
    // Copies the framework's class description so the renamed class keeps its procedure and
    // styles; with no resource name, or when that class is unknown, the framework's class stays.
    if (className_.empty() || !GetClassInfo(nullptr, cs.lpszClass, &wc)) return TRUE;
    wc.lpszClassName = className_.c_str();
    WNDCLASS existing;
    // A class already registered under the name is reused; if registering fails, cs keeps the
    // framework's class.
    if (GetClassInfo(nullptr, className_.c_str(), &existing) || RegisterClass(&wc)) cs.lpszClass = className_.c_str();
    return TRUE;
}

void CPlainMainFrame::OnUpdateFrameTitle(BOOL)
{
    if (GetWindowText().empty()) SetWindowText(LoadResString(AFX_IDS_APP_TITLE).c_str());
}

LRESULT CPlainMainFrame::OnVarimixNotify(WPARAM code, LPARAM param)
{
    return CMixdeskDoc::DispatchVarimixEvent(code, param);
}

LRESULT CPlainMainFrame::OnEngineLostMessage(WPARAM, LPARAM)
{
    CMixdeskDoc::OnEngineLost();
    return 0;
}

LRESULT CPlainMainFrame::OnOpenShellFile(WPARAM answerWindow, LPARAM)
{
    return CMixdeskDoc::OpenShellFileHandOver(GetActiveDocument(), answerWindow);
}
