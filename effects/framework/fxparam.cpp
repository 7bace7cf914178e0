/*
 * Implements the parts of CFxParam that every parameter kind shares. These are the name, help and
 * output-only getters, and the attach and detach flag, which drives the Init, Reset and OnDetach
 * hooks under the parameter's recursive lock. The program pointer and output-only flag are
 * atomics, so a put reads them without another lock.
 */
#include "effects/framework/fxparam.h"

CFxParam::CFxParam() = default;

HRESULT CFxParam::get_Name(BSTR* name) { return TextToBstr(name_, name); }

HRESULT CFxParam::get_Help(BSTR* help) { return TextToBstr(help_, help); }

HRESULT CFxParam::get_OutputOnly(LONG* outputOnly)
{
    if (!outputOnly) return E_POINTER;
    *outputOnly = OutputOnly();
    return S_OK;
}

// Init runs under the lock so that its several stores land together against a put on another
// thread. The lock is recursive, so Describe locking again inside Init is fine.
void CFxParam::Prepare()
{
    auto hold = LockObject();
    Init();
}

// Init runs again before Reset so that Reset writes the default of the current description. A
// failing Reset leaves the flag clear, so a later Attach tries again.
HRESULT CFxParam::Attach()
{
    auto hold = LockObject();
    if (attached_) return S_FALSE;
    Init();
    HRESULT hr = Reset();
    if (SUCCEEDED(hr)) attached_ = true;
    return hr;
}

// A failing OnDetach leaves the flag set, so the next Detach calls it again.
HRESULT CFxParam::Detach()
{
    auto hold = LockObject();
    if (!attached_) return S_FALSE;
    HRESULT hr = OnDetach();
    if (SUCCEEDED(hr)) attached_ = false;
    return hr;
}

bool CFxParam::IsAttached() const
{
    auto hold = LockObject();
    return attached_;
}

void CFxParam::NotifyChanged(DISPID dispid)
{
    auto hold = LockObject();
    FireOnChanged(dispid);
}

// Takes no lock because the puts call it while already holding the parameter lock.
HRESULT CFxParam::FireChanged()
{
    FireOnChanged(DISPID_UNKNOWN);
    return S_OK;
}

void CFxParam::SetProgram(IFxProgram* program)
{
    program_.store(program, std::memory_order_release);
}

IFxProgram* CFxParam::Program() const
{
    return program_.load(std::memory_order_acquire);
}

LONG CFxParam::OutputOnly() const
{
    return outputOnly_.load(std::memory_order_acquire);
}

void CFxParam::SetOutputOnly(LONG outputOnly)
{
    outputOnly_.store(outputOnly, std::memory_order_release);
}

// A 200-unit text becomes a BSTR of its first 127 units.
HRESULT CFxParam::TextToBstr(WStringView text, BSTR* out)
{
    if (!out) return E_POINTER;
    if (text.size() > kFxTextLength - 1) text = text.substr(0, kFxTextLength - 1);
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}
