#pragma once
// Inside the framework: one COM interface implemented by a member object of
// a framework class, living as long as that object. References are only
// counted (the owner makes sure the window layer holds none when it goes).

#include "platform/base/unknown.h"

template <class Interface> class MemberInterface : public Interface {
  public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv) return E_POINTER;
        if (riid == IUnknown::iid || riid == Interface::iid) {
            *ppv = static_cast<Interface*>(this);
            this->AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override { return --refs_; }

  private:
    ULONG refs_ = 1;
};
