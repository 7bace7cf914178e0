/*
 * Links an applet's program output to another applet's program inputs through the effects host.
 * Connect runs on the output and hands itself to the input's Accept. Accept checks the source
 * applet's program handle and asks the host for one patch per channel. Only when Accept succeeds
 * do both sides record the peer and take a reference on it. Disconnect removes the peer from both
 * lists, and a port left with no connections removes its host patches; Bind must precede any
 * accepted connection, and Unbind or FinalRelease breaks every connection first.
 */
#include "effects/framework/fxport.h"

#include "effects/framework/fxapplet.h"
#include "platform/com/enumerator.h"

#include <algorithm>
#include <new>

CFxPort::CFxPort(CFxApplet* owner, FxPortDirection direction, WStringView name, WORD number, WORD patchIndex,
                 WORD channels)
    : owner_(owner), direction_(direction), number_(number), patchIndex_(patchIndex), channels_(channels)
{
    WideCopy(name_, name);
}

HRESULT CFxPort::Connect(IFxPort* input)
{
    // Only an output starts a connection; an input or a null peer fails with E_FAIL before the
    // lock is taken.
    if (direction_ != FxPortOutput || !input) return E_FAIL;
    auto hold = LockObject();
    try {
        // Room is reserved before Accept, so once the input has patched and taken its reference,
        // the push_back below needs no allocation and the two sides stay in step.
        connections_.reserve(connections_.size() + 1);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // Accept runs while this port's lock is held, which is the port-then-peer lock order.
    HRESULT hr = input->Accept(this);
    if (SUCCEEDED(hr)) {
        input->AddRef();
        connections_.push_back(input);
    }
    return hr;
}

HRESULT CFxPort::Accept(IFxPort* output)
{
    if (direction_ != FxPortInput || !output) return E_FAIL;
    auto hold = LockObject();
    // An input holds one connection: a second Accept fails while the first is still recorded.
    if (!connections_.empty()) return E_FAIL;
    // Patching needs this input's program and the source's: an applet that is
    // not loaded has neither, and nothing could be patched.
    if (!host_ || program_ == 0) return E_FAIL;
    try {
        // Reserved for the same reason as in Connect: once the host patches exist, the push_back
        // below needs no allocation.
        connections_.reserve(1);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }

    FxPortInfo info{};
    HRESULT hr = output->GetInfo(&info);
    if (FAILED(hr)) return hr;
    // The owner comes back with a reference, as CFxPort::GetInfo adds one, and Adopt takes it over
    // so it is released when source goes.
    ComPtr<IFxApplet> source = ComPtr<IFxApplet>::Adopt(info.owner);
    if (!source || info.direction != FxPortOutput) return E_FAIL;
    FxAppletInfo sourceInfo{};
    RETURN_IF_FAILED(source->GetInfo(&sourceInfo));
    const FxProgramHandle sourceProgram = sourceInfo.programHandle;
    if (sourceProgram == 0) return E_FAIL;
    WORD sourceOutput = 0;
    RETURN_IF_FAILED(output->GetNumber(&sourceOutput));

    // A connection exists only with all its channels patched: a failing
    // channel takes the ones patched before it back out of the host.
    for (WORD c = 0; c < channels_; ++c) {
        // With patchIndex_ 4 and two channels, the same source output is patched into program
        // inputs 4 and 5.
        hr = host_->ConnectPatch(sourceProgram, sourceOutput, program_, static_cast<WORD>(patchIndex_ + c));
        if (FAILED(hr)) {
            // If channel 1 fails, undo runs for c = 0 only and removes the patch on input 4.
            for (WORD undo = 0; undo < c; ++undo)
                host_->DisconnectInput(program_, static_cast<WORD>(patchIndex_ + undo));
            return hr;
        }
    }
    output->AddRef();
    connections_.push_back(output);
    // hr is the last ConnectPatch result, or GetInfo's when channels_ is zero.
    return hr;
}

HRESULT CFxPort::Disconnect(IFxPort* peer)
{
    auto hold = LockObject();
    if (!peer) {
        while (!connections_.empty()) Disconnect(connections_.front());
        return S_OK;
    }
    auto found = std::find(connections_.begin(), connections_.end(), peer);
    if (found == connections_.end()) return E_FAIL;
    connections_.erase(found);
    // The peer removes this port from its own list the same way; its call
    // back into this port finds nothing and fails harmlessly.
    peer->Disconnect(this);
    // The reference taken at Connect or Accept is dropped only after the peer has removed this
    // port.
    peer->Release();
    // An output feeding several inputs keeps its host patch until its last connection goes.
    if (connections_.empty()) RemovePatches();
    return S_OK;
}

void CFxPort::RemovePatches()
{
    if (!host_) return;
    if (direction_ == FxPortInput) {
        // An input with patchIndex_ 4 and two channels takes out inputs 4 and 5; an output makes
        // one call for its patch index.
        for (WORD c = 0; c < channels_; ++c) host_->DisconnectInput(program_, static_cast<WORD>(patchIndex_ + c));
    } else {
        host_->DisconnectOutput(program_, patchIndex_);
    }
}

HRESULT CFxPort::EnumConnections(IEnumFxPorts** out)
{
    if (!out) return E_POINTER;
    auto hold = LockObject();
    // An empty list passes an explicit null range instead of relying on what data() returns for an
    // empty vector.
    IFxPort* const* first = connections_.empty() ? nullptr : connections_.data();
    IFxPort* const* last = first ? first + connections_.size() : nullptr;
    return CreateEnumSnapshot<IEnumFxPorts, IFxPort*>(first, last, static_cast<IFxPort*>(this), out);
}

HRESULT CFxPort::GetInfo(FxPortInfo* info)
{
    if (!info) return E_POINTER;
    IFxApplet* owner = owner_;
    // The caller receives a reference on the owner and must release it; the port itself holds
    // none.
    if (owner) owner->AddRef();
    info->owner = owner;
    info->direction = direction_;
    std::copy(std::begin(name_), std::end(name_), info->name);
    return S_OK;
}

HRESULT CFxPort::GetNumber(WORD* number)
{
    if (!number) return E_POINTER;
    *number = number_;
    return S_OK;
}

HRESULT CFxPort::GetDirection(DWORD* direction)
{
    if (!direction) return E_POINTER;
    *direction = direction_;
    return S_OK;
}

void CFxPort::Bind(IFxHost* host, FxProgramHandle program)
{
    auto hold = LockObject();
    // Until a host and a non-zero program are set here, Accept refuses every connection.
    host_ = host;
    program_ = program;
}

void CFxPort::Unbind()
{
    auto hold = LockObject();
    // Connections go before host_ and program_ are cleared, because RemovePatches needs both to
    // take the patches out.
    Disconnect(nullptr);
    host_ = nullptr;
    program_ = 0;
}

std::size_t CFxPort::ConnectionCount() const
{
    auto hold = LockObject();
    return connections_.size();
}

IFxHost* CFxPort::Host() const
{
    auto hold = LockObject();
    return host_;
}

FxProgramHandle CFxPort::ProgramHandle() const
{
    auto hold = LockObject();
    return program_;
}

void CFxPort::FinalRelease()
{
    auto hold = LockObject();
    // Each peer drops its entry and its reference for this port, and the host patches are removed
    // with the last connection.
    Disconnect(nullptr);
}
