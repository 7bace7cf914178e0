#pragma once
// The framework's side of OLE-style data transfer (platform/win/transfer):
//
// COleDataObject: a program's hold on a data object it was handed (the data
// of a drag over one of its windows): which formats it offers and their data.
// COleDataSource: data a program offers, format by format, and the drag that
// offers it (DoDragDrop). COleDropSource: how such a drag goes on: it drops
// when the mouse button that drags is released and is cancelled by Escape.
//
// The objects are the program's own (by value or std::unique_ptr); a data
// source's data object lives on while a target still holds it.
// Everything runs on the UI thread.

#include "platform/base/unknown.h"
#include "platform/win/transfer/ole_dragdrop.h"

using DROPEFFECT = DWORD;
// Answered while a target scrolls its window for a drag (OnDragScroll).
constexpr DROPEFFECT DROPEFFECT_SCROLL = 0x80000000;

class COleDataObject {
  public:
    COleDataObject() = default;
    ~COleDataObject() { Release(); }
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;

    // Holds `data` (adding a reference when autoRelease is TRUE, which
    // Release then gives back), dropping what it held before.
    void Attach(IDataObject* data, BOOL autoRelease = TRUE);
    IDataObject* Detach();
    void Release();
    IDataObject* GetIDataObject(BOOL addRef) const;

    // Whether the data comes in `format` (as global memory, or as `formatEtc` asks).
    BOOL IsDataAvailable(CLIPFORMAT format, FORMATETC* formatEtc = nullptr) const;
    // The data in a medium the caller frees (ReleaseStgMedium); FALSE when
    // the object has none in that format.
    BOOL GetData(CLIPFORMAT format, STGMEDIUM* medium, FORMATETC* formatEtc = nullptr) const;
    // The data as a global block the caller frees (GlobalFree); nullptr when none.
    HGLOBAL GetGlobalData(CLIPFORMAT format, FORMATETC* formatEtc = nullptr) const;

  private:
    IDataObject* data_ = nullptr;
    bool autoRelease_ = false;
};

class COleDropSource {
  public:
    virtual ~COleDropSource() = default;
    // DRAGDROP_S_CANCEL on Escape or when the other mouse button joins,
    // DRAGDROP_S_DROP once no mouse button is down, else S_OK.
    virtual HRESULT QueryContinueDrag(BOOL escapePressed, DWORD keyState);
    // Shows the "no" cursor where nothing would be dropped, the arrow elsewhere.
    virtual HRESULT GiveFeedback(DROPEFFECT effect);
};

class COleDataSource {
  public:
    COleDataSource();
    ~COleDataSource();
    COleDataSource(const COleDataSource&) = delete;
    COleDataSource& operator=(const COleDataSource&) = delete;

    // Offers `global` in `format` (formatEtc, when given, must name the
    // same format and global memory); the source owns the block from now on.
    // FALSE (and the block freed) when it cannot be offered.
    BOOL CacheGlobalData(CLIPFORMAT format, HGLOBAL global, FORMATETC* formatEtc = nullptr);
    // The same with a medium, which the source takes over.
    BOOL CacheData(CLIPFORMAT format, STGMEDIUM* medium, FORMATETC* formatEtc = nullptr);
    // Forgets everything offered.
    void Empty();

    // Drags the data until it is dropped or the drag is cancelled; the
    // effect of the drop, DROPEFFECT_NONE when none. The drag starts at
    // once (startDragRect is not waited for); dropSource nullptr: the default.
    DROPEFFECT DoDragDrop(DWORD okEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                          const RECT* startDragRect = nullptr, COleDropSource* dropSource = nullptr);

    IDataObject* GetIDataObject(BOOL addRef) const;

  private:
    ComPtr<IDataObject> data_;
};
