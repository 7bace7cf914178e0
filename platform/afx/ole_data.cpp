/*
 * Holds a received IDataObject, with or without a reference of its own, and offers data through a
 * data object the source owns. COleDataObject queries and fetches formats. COleDataSource fills
 * its object through CacheData and hands it to the window layer's drag. During the drag, a sink
 * forwards each drag callback to a COleDropSource, either the caller's or a default one.
 */
#include "platform/afx/ole_data.h"

#include "platform/afx/ole_interface.h"

#include "platform/win/input/cursor.h"
#include "platform/win/input/input_types.h"
#include "platform/win/painting/icon_objects.h"

namespace {

// The description of global data in `format`, or the caller's own.
FORMATETC DescribeGlobal(CLIPFORMAT format, const FORMATETC* formatEtc)
{
    // A caller's FORMATETC is used whole, so its cfFormat may differ from format; CacheData
    // rejects that mismatch.
    if (formatEtc) return *formatEtc;
    FORMATETC described;
    described.cfFormat = format;
    return described;
}

} // namespace

void COleDataObject::Attach(IDataObject* data, BOOL autoRelease)
{
    Release();
    data_ = data;
    // With autoRelease FALSE the object is borrowed: no reference is added, and Release gives none
    // back.
    autoRelease_ = data && autoRelease;
    if (autoRelease_) data_->AddRef();
}

IDataObject* COleDataObject::Detach()
{
    IDataObject* data = data_;
    data_ = nullptr;
    autoRelease_ = false;
    return data;
}

void COleDataObject::Release()
{
    if (data_ && autoRelease_) data_->Release();
    data_ = nullptr;
    autoRelease_ = false;
}

IDataObject* COleDataObject::GetIDataObject(BOOL addRef) const
{
    if (data_ && addRef) data_->AddRef();
    return data_;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT format, FORMATETC* formatEtc) const
{
    if (!data_) return FALSE;
    FORMATETC asked = DescribeGlobal(format, formatEtc);
    return data_->QueryGetData(&asked) == S_OK;
}

BOOL COleDataObject::GetData(CLIPFORMAT format, STGMEDIUM* medium, FORMATETC* formatEtc) const
{
    if (!data_ || !medium) return FALSE;
    FORMATETC asked = DescribeGlobal(format, formatEtc);
    *medium = STGMEDIUM{};
    return SUCCEEDED(data_->GetData(&asked, medium));
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT format, FORMATETC* formatEtc) const
{
    STGMEDIUM medium;
    if (!GetData(format, &medium, formatEtc)) return nullptr;
    if (medium.tymed != TYMED_HGLOBAL) {
        ReleaseStgMedium(&medium);
        return nullptr;
    }
    // A block the object still keeps (released through it) is copied.
    if (!medium.pUnkForRelease) return medium.hGlobal;
    HGLOBAL copy = GlobalCopy(medium.hGlobal);
    ReleaseStgMedium(&medium);
    return copy;
}

HRESULT COleDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState)
{
    constexpr DWORD kButtons = MK_LBUTTON | MK_RBUTTON;
    // Both buttons down cancels the drag. For example, keyState 0x3 yields DRAGDROP_S_CANCEL, 0x1
    // keeps dragging, and 0 drops.
    if (escapePressed || (keyState & kButtons) == kButtons) return DRAGDROP_S_CANCEL;
    if (!(keyState & kButtons)) return DRAGDROP_S_DROP;
    return S_OK;
}

HRESULT COleDropSource::GiveFeedback(DROPEFFECT effect)
{
    // DROPEFFECT_SCROLL is masked off first, so a scroll-only effect still shows the no cursor.
    SetCursor(LoadCursor(nullptr, (effect & ~DROPEFFECT_SCROLL) == DROPEFFECT_NONE ? IDC_NO : IDC_ARROW));
    return S_OK;
}

namespace {

// The drop source interface over a COleDropSource for the window layer's
// drag, on the drag's stack frame.
class DropSourceSink final : public MemberInterface<IDropSource> {
  public:
    explicit DropSourceSink(COleDropSource& source) : source_(source) {}
    HRESULT QueryContinueDrag(BOOL escapePressed, DWORD keyState) override
    {
        return source_.QueryContinueDrag(escapePressed, keyState);
    }
    HRESULT GiveFeedback(DWORD effect) override { return source_.GiveFeedback(effect); }

  private:
    COleDropSource& source_;
};

} // namespace

COleDataSource::COleDataSource() : data_(ComPtr<IDataObject>::Adopt(CreateDataObject())) {}

COleDataSource::~COleDataSource() = default;

BOOL COleDataSource::CacheGlobalData(CLIPFORMAT format, HGLOBAL global, FORMATETC* formatEtc)
{
    STGMEDIUM medium{TYMED_HGLOBAL, global, nullptr};
    return CacheData(format, &medium, formatEtc);
}

BOOL COleDataSource::CacheData(CLIPFORMAT format, STGMEDIUM* medium, FORMATETC* formatEtc)
{
    if (!medium) return FALSE;
    FORMATETC offered = DescribeGlobal(format, formatEtc);
    // Only a non-null global block in exactly the named format is accepted, and a caller's
    // formatEtc must include TYMED_HGLOBAL.
    bool fits = offered.cfFormat == format && (offered.tymed & TYMED_HGLOBAL) &&
                medium->tymed == TYMED_HGLOBAL && medium->hGlobal;
    // A block that another object releases is copied; the source keeps its own.
    if (fits && medium->pUnkForRelease) {
        STGMEDIUM own{TYMED_HGLOBAL, GlobalCopy(medium->hGlobal), nullptr};
        ReleaseStgMedium(medium);
        *medium = own;
        // A failed copy leaves hGlobal null, which turns fits false and sends the medium to the
        // release below.
        fits = medium->hGlobal != nullptr;
    }
    offered.tymed = TYMED_HGLOBAL;
    if (fits && SUCCEEDED(data_->SetData(&offered, medium, TRUE))) {
        *medium = STGMEDIUM{};
        return TRUE;
    }
    ReleaseStgMedium(medium);
    return FALSE;
}

void COleDataSource::Empty()
{
    // Replacing the object drops this source's reference, while a target still holding the old
    // object keeps it alive.
    data_ = ComPtr<IDataObject>::Adopt(CreateDataObject());
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD okEffects, const RECT*, COleDropSource* dropSource)
{
    COleDropSource defaultSource;
    DropSourceSink sink(dropSource ? *dropSource : defaultSource);
    DWORD effect = DROPEFFECT_NONE;
    HRESULT result = ::DoDragDrop(data_.Get(), &sink, okEffects, &effect);
    // Only a completed drop reports its effect; a cancel or an error yields DROPEFFECT_NONE.
    return result == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

IDataObject* COleDataSource::GetIDataObject(BOOL addRef) const
{
    if (addRef) data_->AddRef();
    return data_.Get();
}
