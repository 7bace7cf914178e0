#pragma once
// Internal: the objects behind HANDLEs and the process-wide handle table.
//
// Every waitable object announces its changes on two words: its own (for a
// wait on it alone) and the wake word of its domain, shared by all objects
// created under one runtime folder in every process of the user (for waits on
// several objects at once). A domain is a small mapped file "wake-word" in the
// runtime folder; without a usable runtime folder, a word of this process.

#include "platform/base/types.h"
#include "platform/os/errors.h"
#include "platform/os/futex.h"

#include <memory>

namespace os_detail {

class KernelObject {
public:
    virtual ~KernelObject() = default;
};

class WakeDomain {
public:
    virtual ~WakeDomain() = default;
    WakeWord& Word() { return *word_; }

protected:
    WakeWord* word_ = nullptr;
};

// The domain of the current runtime folder (places::Runtime()), one per
// folder and process, kept for the life of the process.
std::shared_ptr<WakeDomain> CurrentWakeDomain();

class Waitable : public KernelObject {
public:
    explicit Waitable(std::shared_ptr<WakeDomain> domain) : domain_(std::move(domain)) {}

    // Whether a TryTake would succeed now (without taking).
    virtual bool IsSignalled() = 0;
    // Takes the object when it is signalled: resets an auto-reset event, owns
    // a mutex. false when it is not signalled.
    virtual bool TryTake() = 0;
    // Undoes a successful TryTake (a wait for all that could not take all).
    virtual void GiveBack() {}
    // The word announced whenever this object may have become signalled.
    virtual WakeWord& OwnWord() = 0;
    // Whether the object can become signalled without any announcement (a
    // named mutex whose owner process died): waits then wake now and then.
    virtual bool NeedsPolling() const { return false; }

    WakeDomain& Domain() { return *domain_; }

protected:
    // Announces a change on the object's own word and on its domain's.
    void AnnounceChange()
    {
        Announce(OwnWord());
        Announce(domain_->Word());
    }

private:
    std::shared_ptr<WakeDomain> domain_;
};

// Puts an object into the handle table; its handle is the object's address.
HANDLE AddHandle(std::shared_ptr<KernelObject> object);
// The object of an open handle, nullptr when the handle is not open.
std::shared_ptr<KernelObject> FindHandle(HANDLE handle);

template <typename T>
std::shared_ptr<T> FindHandleOf(HANDLE handle)
{
    return std::dynamic_pointer_cast<T>(FindHandle(handle));
}

// Sets the last error to code and returns ret: `return Fail(ERROR_X, FALSE);`
template <typename R>
R Fail(DWORD code, R ret)
{
    SetLastError(code);
    return ret;
}

}  // namespace os_detail
