#pragma once
// CEngineLink: the mixer program's one connection to the engine, the
// IZarnVarimix pointer and the main window's client id of the design
// (g_engine and g_clientId), with the two hardware facts the 20 ms timer
// refreshes. One per process (MixdeskEngine()); everything runs on the UI
// thread.
//
// Who uses it:
//   - the application: Connect() at start-up (a failure: ReportEngineLost()
//     and the program ends), SetClientId() after ZarnRegisterVarimixClient,
//     Disconnect() at exit, after unregistering the client id;
//   - the document (CMixdeskDoc), whose wrappers make every engine call the
//     mixer makes through Call();
//   - tests: Attach() of the recording fake (server/testing) in place of
//     Connect().
//
// A call that fails in the transport (the server is gone, a garbled reply, a
// timeout) loses the link: the interface is released at once, so no later
// call goes anywhere (Call answers kNoEngine without calling), and
// WM_MIXDESK_ENGINE_LOST is posted once to the main window, whose handler
// calls CMixdeskDoc::OnEngineLost: one message box, then the program closes.
// A method's own failure (E_FAIL of an action, S_FALSE of a predicate) is
// the caller's business and leaves the link alone.

#include "varimix/izarnvarimix.h"

#include "platform/com/rpc/rpc.h"

#include "platform/base/types.h"
#include "platform/win/core/window_types.h"

#include <utility>

// What Call answers, without calling, when there is no engine (never
// connected, or lost).
constexpr HRESULT kNoEngine = CO_E_OBJNOTCONNECTED;

// True for the failures that mean the engine is out of reach, as opposed to
// a method's own answer.
bool IsTransportFailure(HRESULT hr);

class CEngineLink {
  public:
    CEngineLink() = default;
    CEngineLink(const CEngineLink&) = delete;
    CEngineLink& operator=(const CEngineLink&) = delete;

    // CoCreateInstance of ZarnVarimix with CLSCTX_INPROC_SERVER |
    // CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER (COM started by the
    // caller), which starts the engine server when none runs. The creation's
    // HRESULT; nothing is held on failure.
    HRESULT Connect();
    // Holds `engine` (a reference of its own) in place of a connection.
    void Attach(IZarnVarimix* engine);
    // Releases the interface, forgets the client id and the loss: the link
    // is as new.
    void Disconnect();

    // The interface; null when not connected or lost.
    IZarnVarimix* Engine() const { return engine_.Get(); }
    bool IsConnected() const { return engine_.Get() != nullptr; }
    bool IsLost() const { return lost_; }

    // The main window's client id; 0xFFFF while it is not registered.
    WORD ClientId() const { return clientId_; }
    void SetClientId(WORD id) { clientId_ = id; }

    // Calls the engine method with the arguments, then Judge. kNoEngine
    // (nothing called) without an engine.
    template <class... P, class... A> HRESULT Call(HRESULT (IZarnVarimix::*method)(P...), A... args);
    // Passes hr through; a transport failure loses the link (see above).
    HRESULT Judge(HRESULT hr);

    // The hardware facts (the application's frontUnitConnected and
    // multiOutCard): the front unit in the drive bay, and the multi-out
    // card's answer to ZarnHardwareDetect(3). Both 0 until refreshed.
    BOOL FrontUnitConnected() const { return frontUnitConnected_; }
    DWORD MultiOutCard() const { return multiOutCard_; }
    // With frontUnit: ZarnIsDriveBayConnected (S_OK: connected). Always:
    // ZarnHardwareDetect(3) (a failed call: 0).
    void RefreshHardware(bool frontUnit);

    // Whether the user was told that the engine is out of reach; the first
    // caller of ReportEngineLost tells, later ones do not.
    bool LossReported() const { return lossReported_; }
    bool MarkLossReported() { return !std::exchange(lossReported_, true); }
    // Whether the user was asked about the engine server's own end (its
    // primary client gone); a loss found after that is not told.
    bool ServerEndAsked() const { return serverEndAsked_; }
    void MarkServerEndAsked() { serverEndAsked_ = true; }

  private:
    ComPtr<IZarnVarimix> engine_;
    WORD clientId_ = 0xFFFF;
    bool lost_ = false;
    bool lossReported_ = false;
    bool serverEndAsked_ = false;
    BOOL frontUnitConnected_ = FALSE;
    DWORD multiOutCard_ = 0;
};

// The main window's handle; null before it is made and after it is gone.
HWND MixdeskMainWindow();

// The process's link.
CEngineLink& MixdeskEngine();

// Tells the user once that the engine is out of reach, in words that fit:
// IDS_ENGINE_LOST when the link was lost (the engine had been there),
// IDS_ENGINE_UNAVAILABLE when there never was one; an error box with the
// application title, owned by the main window when there is one, and the
// same text on standard error (a headless run shows no box). Then it closes
// the main window (a posted WM_CLOSE, so that no window is destroyed under
// its own handler). Later calls do nothing. The application calls it when
// Connect fails; the document when the link is lost. A program that told it
// ends with exit code 1. Nothing while the mixer is ending itself
// (ProgramEnding: a quit signal, or its display gone).
void ReportEngineLost();

template <class... P, class... A> HRESULT CEngineLink::Call(HRESULT (IZarnVarimix::*method)(P...), A... args)
{
    IZarnVarimix* engine = engine_.Get();
    if (!engine) return kNoEngine;
    return Judge((engine->*method)(static_cast<P>(args)...));
}
