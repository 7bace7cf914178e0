#pragma once
// Helpers of the engine wrappers (engine_wrappers*.cpp): one engine read
// that answers 0 unless the call succeeded, the BOOL forms of an HRESULT, and
// the notification bracket.

#include "mixer/app/engine_link.h"
#include "mixer/app/engine_wrappers.h"

#include <optional>

namespace engine_calls {

// The value a getter writes into its last parameter; `failed` when the call
// failed (nothing read that the call did not fill).
template <class T, class... P, class... A>
T ReadOr(T failed, HRESULT (IZarnVarimix::*method)(P...), A... args)
{
    T value{};
    return SUCCEEDED(MixdeskEngine().Call(method, args..., &value)) ? value : failed;
}
// The value, or nullopt when the call failed.
template <class T, class... P, class... A>
std::optional<T> TryRead(HRESULT (IZarnVarimix::*method)(P...), A... args)
{
    T value{};
    if (FAILED(MixdeskEngine().Call(method, args..., &value))) return std::nullopt;
    return value;
}
// A count, level or value: 0 when the call failed.
template <class T, class... P, class... A> T Read(HRESULT (IZarnVarimix::*method)(P...), A... args)
{
    return ReadOr<T>(T{}, method, args...);
}
// An id or index: 0xFFFF (none) when the call failed.
template <class... P, class... A> WORD ReadId(HRESULT (IZarnVarimix::*method)(P...), A... args)
{
    return ReadOr<WORD>(0xFFFF, method, args...);
}

template <class... P, class... A> HRESULT Call(HRESULT (IZarnVarimix::*method)(P...), A... args)
{
    return MixdeskEngine().Call(method, args...);
}

// TRUE for S_OK only.
inline BOOL IsOk(HRESULT hr)
{
    return hr == S_OK;
}
// TRUE for any success code.
inline BOOL Succeeded(HRESULT hr)
{
    return SUCCEEDED(hr);
}

// Disables the engine's notifications to this program for its lifetime.
class QuietBracket {
  public:
    explicit QuietBracket(CMixerEngineCalls& calls) : calls_(calls) { calls_.DisableNotification(); }
    ~QuietBracket() { calls_.EnableNotification(); }
    QuietBracket(const QuietBracket&) = delete;
    QuietBracket& operator=(const QuietBracket&) = delete;

  private:
    CMixerEngineCalls& calls_;
};

} // namespace engine_calls
