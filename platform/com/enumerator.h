#pragma once
// The standard COM enumerator (Next, Skip, Reset, Clone) for any IEnumXxx
// interface whose Next takes an array of Item, in two modes:
//
//   over an owner's array (CreateEnumOverArray): no copy and no reference on
//   the owner. The owner keeps the array alive and unchanged for as long as
//   it keeps the enumerator; before it frees the array it calls DropArray(),
//   after which this enumerator and all its clones are empty, so a client
//   still holding one reads nothing freed.
//
//   over a snapshot (CreateEnumSnapshot): the items are copied at creation
//   (interface pointers with a reference each) and the enumerator holds a
//   reference on its owner; both go with the last of the enumerator and its
//   clones.
//
//     IFxPort* ports[3] = {...};
//     ComPtr<IEnumFxPorts> e;
//     CreateEnumSnapshot<IEnumFxPorts>(ports, ports + 3, ownerUnknown, e.Receive());
//
// Clones share the items and keep their own position. The position and the
// items are guarded by one lock shared by an enumerator and its clones.

#include "platform/com/object.h"

#include <memory>
#include <mutex>
#include <vector>

// How an enumerator hands items out: interface pointers with a reference for
// the caller, other items by copy. Specialise for records that hold
// references (CONNECTDATA, connection.h).
template <class Item>
struct ComEnumItem {
    static void Copy(Item& to, const Item& from)
    {
        to = from;
        if constexpr (std::is_pointer_v<Item>) {
            if (to) to->AddRef();
        }
    }
    static void Destroy(Item& item)
    {
        if constexpr (std::is_pointer_v<Item>) {
            if (item) item->Release();
            item = nullptr;
        }
    }
};

// The items an enumerator and its clones share.
template <class Item>
struct ComEnumSource {
    std::mutex mutex;
    const Item* first = nullptr;
    const Item* last = nullptr;
    std::vector<Item> snapshot;  // owned copies in snapshot mode
    ComPtr<IUnknown> owner;      // snapshot mode: kept alive with the items

    ComEnumSource() = default;
    ComEnumSource(const ComEnumSource&) = delete;
    ComEnumSource& operator=(const ComEnumSource&) = delete;
    ~ComEnumSource()
    {
        for (Item& item : snapshot) ComEnumItem<Item>::Destroy(item);
    }
    std::size_t Size() const { return static_cast<std::size_t>(last - first); }
};

template <class IEnum, class Item>
class ZARN_MODULE_LOCAL CComEnum : public IEnum, public ComObjectRoot {
public:
    using Interfaces = ComInterfaces<IEnum>;
    using Source = ComEnumSource<Item>;

    CComEnum(std::shared_ptr<Source> source, std::size_t position)
        : source_(std::move(source)), position_(position)
    {
    }

    // Copies up to count items from the position on, each with a reference
    // for the caller. S_FALSE when fewer than count were left. E_POINTER for
    // a null items, or a null fetched with count other than 1.
    HRESULT Next(ULONG count, Item* items, ULONG* fetched) override
    {
        if (fetched) *fetched = 0;
        if (!items || (!fetched && count != 1)) return E_POINTER;
        std::lock_guard hold(source_->mutex);
        std::size_t size = source_->Size();
        std::size_t left = position_ < size ? size - position_ : 0;
        std::size_t n = count < left ? count : left;
        for (std::size_t i = 0; i < n; ++i) ComEnumItem<Item>::Copy(items[i], source_->first[position_ + i]);
        position_ += n;
        if (fetched) *fetched = static_cast<ULONG>(n);
        return n == count ? S_OK : S_FALSE;
    }

    // Moves on by count; S_FALSE (at the end) when fewer were left.
    HRESULT Skip(ULONG count) override
    {
        std::lock_guard hold(source_->mutex);
        std::size_t size = source_->Size();
        std::size_t left = position_ < size ? size - position_ : 0;
        if (count > left) {
            position_ = size;
            return S_FALSE;
        }
        position_ += count;
        return S_OK;
    }

    HRESULT Reset() override
    {
        std::lock_guard hold(source_->mutex);
        position_ = 0;
        return S_OK;
    }

    // An enumerator over the same items at the same position, moving on its own.
    HRESULT Clone(IEnum** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        std::size_t position;
        {
            std::lock_guard hold(source_->mutex);
            position = position_;
        }
        CComEnum* copy = nullptr;
        RETURN_IF_FAILED(CreateComInstance(&copy, source_, position));
        *out = copy;
        return S_OK;
    }

    // For the owner of an array-mode enumerator: forget the array before it
    // goes. This enumerator and every clone are empty from now on.
    void DropArray()
    {
        std::lock_guard hold(source_->mutex);
        if (source_->snapshot.empty()) source_->first = source_->last = nullptr;
    }

private:
    std::shared_ptr<Source> source_;
    std::size_t position_;
};

// An enumerator over [first, last) of an owner's array, without a copy and
// without a reference on the owner (see the top of this file). *out gets the
// concrete enumerator (for DropArray) with one reference.
template <class IEnum, class Item>
ZARN_MODULE_LOCAL HRESULT CreateEnumOverArray(Item* first, Item* last, CComEnum<IEnum, Item>** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!first != !last || first > last) return E_INVALIDARG;
    std::shared_ptr<ComEnumSource<Item>> source;
    try {
        source = std::make_shared<ComEnumSource<Item>>();
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    source->first = first;
    source->last = last;
    return CreateComInstance(out, std::move(source), std::size_t{0});
}

// The same, handing out the interface only.
template <class IEnum, class Item>
ZARN_MODULE_LOCAL HRESULT CreateEnumOverArray(Item* first, Item* last, IEnum** out)
{
    if (!out) return E_POINTER;
    CComEnum<IEnum, Item>* created = nullptr;
    HRESULT hr = CreateEnumOverArray<IEnum, Item>(first, last, &created);
    *out = created;
    return hr;
}

// An enumerator over a copy of [first, last) (each item copied with its
// reference) that holds a reference on owner (may be null) until it and its
// clones are gone.
template <class IEnum, class Item>
ZARN_MODULE_LOCAL HRESULT CreateEnumSnapshot(const Item* first, const Item* last, IUnknown* owner,
                                             IEnum** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!first != !last || first > last) return E_INVALIDARG;
    std::shared_ptr<ComEnumSource<Item>> source;
    try {
        source = std::make_shared<ComEnumSource<Item>>();
        source->snapshot.resize(static_cast<std::size_t>(last - first));
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    for (std::size_t i = 0; i < source->snapshot.size(); ++i)
        ComEnumItem<Item>::Copy(source->snapshot[i], first[i]);
    source->first = source->snapshot.data();
    source->last = source->snapshot.data() + source->snapshot.size();
    source->owner = ComPtr<IUnknown>::Share(owner);
    CComEnum<IEnum, Item>* created = nullptr;
    RETURN_IF_FAILED(CreateComInstance(&created, std::move(source), std::size_t{0}));
    *out = created;
    return S_OK;
}
