#include "mixer/app/engine_link.h"

#include "mixer/app/mixdesk_messages.h"
#include "mixer/app/mixdesk_text_ids.h"

#include "controls/resource_strings.h"
#include "platform/afx/command_ids.h"
#include "platform/afx/win_app.h"
#include "platform/afx/wnd.h"
#include "platform/com/com.h"
#include "platform/com/rpc/rpc.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/quit_signals.h"
#include "platform/win/dialogs/dialogs.h"
#include "varimix/varimix_events.h"

#include <cstdio>
#include <string>

namespace {

constexpr HRESULT kFacilityRpc = 1;

} // namespace

HWND MixdeskMainWindow()
{
    CWnd* main = AfxGetMainWnd();
    return main ? main->GetSafeHwnd() : nullptr;
}

bool IsTransportFailure(HRESULT hr)
{
    if (!FAILED(hr)) return false;
    const auto facility = (static_cast<std::uint32_t>(hr) >> 16) & 0x1FFF;
    return facility == kFacilityRpc || hr == CO_E_OBJNOTCONNECTED ||
           hr == HRESULT_FROM_WIN32(RPC_S_SERVER_TOO_BUSY);
}

HRESULT CEngineLink::Connect()
{
    ComPtr<IZarnVarimix> engine;
    const HRESULT hr = CoCreateInstance(CLSID_ZarnVarimix, nullptr,
                                        CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                                        IID_IZarnVarimix, engine.ReceiveVoid());
    if (FAILED(hr)) return hr;
    if (!engine) return E_POINTER;
    engine_ = std::move(engine);
    lost_ = false;
    return hr;
}

void CEngineLink::Attach(IZarnVarimix* engine)
{
    engine_ = ComPtr<IZarnVarimix>::Share(engine);
    lost_ = false;
}

void CEngineLink::Disconnect()
{
    engine_ = nullptr;
    clientId_ = 0xFFFF;
    lost_ = false;
    lossReported_ = false;
    serverEndAsked_ = false;
    frontUnitConnected_ = FALSE;
    multiOutCard_ = 0;
}

HRESULT CEngineLink::Judge(HRESULT hr)
{
    if (!IsTransportFailure(hr) || lost_) return hr;
    lost_ = true;
    engine_ = nullptr;
    // Told from the message loop, not from inside whatever made the call.
    if (HWND main = MixdeskMainWindow()) PostMessage(main, WM_MIXDESK_ENGINE_LOST, 0, 0);
    return hr;
}

void CEngineLink::RefreshHardware(bool frontUnit)
{
    if (frontUnit) frontUnitConnected_ = Call(&IZarnVarimix::ZarnIsDriveBayConnected) == S_OK;
    int present = 0;
    multiOutCard_ =
        Call(&IZarnVarimix::ZarnHardwareDetect, WORD{3}, &present) == S_OK ? static_cast<DWORD>(present) : 0;
}

CEngineLink& MixdeskEngine()
{
    static CEngineLink link;
    return link;
}

void ReportEngineLost()
{
    // A mixer on its own way out (a quit signal, its display gone with the
    // session, which takes the engine server too) has nobody to tell.
    if (ProgramEnding()) return;
    // A server ending through its shutdown tells its clients before its
    // connections close, yet a call can fail before that news is read: the
    // engine's notices already here are handled first, and a server whose
    // end was asked about is not told as lost.
    // WM_QUIT comes through any filter: one the user's answer posted is
    // posted again for the loop.
    MSG waiting;
    while (PeekMessage(&waiting, nullptr, WM_VARIMIX_NOTIFY, WM_VARIMIX_NOTIFY, PM_REMOVE)) {
        if (waiting.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(waiting.wParam));
            return;
        }
        DispatchMessage(&waiting);
    }
    CEngineLink& link = MixdeskEngine();
    if (link.ServerEndAsked() || !link.MarkLossReported()) return;
    const HWND main = MixdeskMainWindow();
    const std::string text = LoadResString(link.IsLost() ? IDS_ENGINE_LOST : IDS_ENGINE_UNAVAILABLE);
    std::fprintf(stderr, "mixdesk: %s\n", text.c_str());
    MessageBox(main, text.c_str(), LoadResString(AFX_IDS_APP_TITLE).c_str(), MB_ICONERROR);
    if (main) PostMessage(main, WM_CLOSE, 0, 0);
}
