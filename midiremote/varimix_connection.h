#pragma once
// CVarimixConnection: the MIDI remote control's one connection to the engine
// server, the IZarnVarimix pointer it keeps for its whole run. Every engine
// call of the program goes through Call, so none is ever made through an
// empty pointer: without an engine (the server could not be reached, or it
// went away) Call answers kNoEngine without calling, and the controls stay
// usable for the MIDI set-up.
//
// A call that fails in the transport (the server ended, a garbled reply, a
// timeout) drops the pointer at once and calls the lost handler, which the
// main dialog uses to say so once.
//
// Window thread only.

#include "varimix/izarnvarimix.h"

#include "platform/com/rpc/rpc.h"

#include <functional>

// What Call answers, without calling, when there is no engine.
constexpr HRESULT kNoEngine = CO_E_OBJNOTCONNECTED;

// How the connection makes the engine object: CoCreateInstance of
// ZarnVarimix as a local server, or what a test puts in its place.
using VarimixFactory = std::function<HRESULT(ComPtr<IZarnVarimix>* engine)>;
// Replaces the factory (an empty function restores CoCreateInstance); tests
// give their recording fake here.
void SetVarimixFactory(VarimixFactory factory);

class CVarimixConnection {
  public:
    CVarimixConnection() = default;
    ~CVarimixConnection() { Disconnect(); }
    CVarimixConnection(const CVarimixConnection&) = delete;
    CVarimixConnection& operator=(const CVarimixConnection&) = delete;

    // CoInitialize(NULL) on the calling thread; false when it fails.
    static bool InitializeCom();
    // Drops any pointer held, then creates the engine object through the
    // factory; false (nothing held) when that fails.
    bool Connect();
    // Releases the pointer and clears it.
    void Disconnect();

    IZarnVarimix* Engine() const { return engine_.Get(); }
    bool IsConnected() const { return engine_.Get() != nullptr; }

    // Called once each time a transport failure drops the engine.
    void SetLostHandler(std::function<void()> handler) { onLost_ = std::move(handler); }

    // The method called with the arguments; kNoEngine without an engine.
    template <class... P, class... A> HRESULT Call(HRESULT (IZarnVarimix::*method)(P...), A... args)
    {
        IZarnVarimix* engine = engine_.Get();
        if (!engine) return kNoEngine;
        return Judge((engine->*method)(args...));
    }

  private:
    HRESULT Judge(HRESULT hr);

    ComPtr<IZarnVarimix> engine_;
    std::function<void()> onLost_;
};
