#pragma once
// Small fixtures shared by the COM layer's tests.

#include "platform/com/connection.h"
#include "platform/com/object.h"

#include <string>
#include <vector>

namespace com_test {

// An interface of its own for the enumerator and sink tests.
struct IItem : IUnknown {
    static constexpr IID iid = MakeGuid("{0B1C2D3E-0000-4000-8000-00000000B001}");
    virtual int Id() = 0;
};

struct IEnumItems : IUnknown {
    static constexpr IID iid = MakeGuid("{0B1C2D3E-0000-4000-8000-00000000B002}");
    virtual HRESULT Next(ULONG count, IItem** items, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumItems** out) = 0;
};

// A counted item that tells whether it still lives.
class CItem : public IItem, public ComObjectRoot {
public:
    using Interfaces = ComInterfaces<IItem>;
    CItem(int id, std::vector<int>* destroyed) : id_(id), destroyed_(destroyed) {}
    ~CItem() override
    {
        if (destroyed_) destroyed_->push_back(id_);
    }
    int Id() override { return id_; }

private:
    int id_;
    std::vector<int>* destroyed_;
};

inline ComPtr<IItem> MakeItem(int id, std::vector<int>* destroyed = nullptr)
{
    CItem* item = nullptr;
    if (FAILED(CreateComInstance(&item, id, destroyed))) return nullptr;
    return ComPtr<IItem>::Adopt(item);
}

// The current reference count of an object (AddRef and Release once).
inline ULONG CountOf(IUnknown* p)
{
    p->AddRef();
    return p->Release();
}

}  // namespace com_test
