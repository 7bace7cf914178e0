#pragma once
// Drag and drop between windows of the process in the OLE shape: a source
// starts DoDragDrop with a data object; windows registered as drop targets
// are told as the cursor enters, moves over, leaves and drops on them, with
// the key state (MK_...) and the cursor's screen position; the effect they
// answer goes back to the source. Data objects carry clipboard formats in
// global memory; CreateDataObject makes a simple one.
//
// DoDragDrop runs a modal loop on the calling thread that takes the input
// messages from the queue (the same messages any input produces, so tests
// drive it with win_input), until the source's QueryContinueDrag answers
// DRAGDROP_S_DROP or DRAGDROP_S_CANCEL. Other messages are dispatched.

#include "platform/base/unknown.h"
#include "platform/win/core/window_types.h"
#include "platform/win/transfer/global_memory.h"

using CLIPFORMAT = WORD;

constexpr CLIPFORMAT CF_TEXT = 1;
constexpr CLIPFORMAT CF_UNICODETEXT = 13;
constexpr CLIPFORMAT CF_HDROP = 15;

// A format by name: the same name gives the same number (0xC000 and up) for
// the life of the process; 0 for an empty name.
UINT RegisterClipboardFormat(const char* name);

constexpr DWORD DVASPECT_CONTENT = 1;
constexpr DWORD TYMED_NULL = 0;
constexpr DWORD TYMED_HGLOBAL = 1;

struct DVTARGETDEVICE;
struct FORMATETC {
    CLIPFORMAT cfFormat = 0;
    DVTARGETDEVICE* ptd = nullptr;
    DWORD dwAspect = DVASPECT_CONTENT;
    LONG lindex = -1;
    DWORD tymed = TYMED_HGLOBAL;
};

struct STGMEDIUM {
    DWORD tymed = TYMED_NULL;
    HGLOBAL hGlobal = nullptr;
    IUnknown* pUnkForRelease = nullptr;
};
// Frees what a medium holds (its global block, or through pUnkForRelease).
void ReleaseStgMedium(STGMEDIUM* medium);

constexpr HRESULT DV_E_FORMATETC = MakeHResult(0x80040064);
constexpr HRESULT DV_E_TYMED = MakeHResult(0x80040069);
constexpr HRESULT OLE_E_ADVISENOTSUPPORTED = MakeHResult(0x80040003);
constexpr HRESULT DRAGDROP_S_DROP = MakeHResult(0x00040100);
constexpr HRESULT DRAGDROP_S_CANCEL = MakeHResult(0x00040101);
constexpr HRESULT DRAGDROP_S_USEDEFAULTCURSORS = MakeHResult(0x00040102);
constexpr HRESULT DRAGDROP_E_NOTREGISTERED = MakeHResult(0x80040100);
constexpr HRESULT DRAGDROP_E_ALREADYREGISTERED = MakeHResult(0x80040101);
constexpr HRESULT DRAGDROP_E_INVALIDHWND = MakeHResult(0x80040102);

constexpr DWORD DROPEFFECT_NONE = 0;
constexpr DWORD DROPEFFECT_COPY = 1;
constexpr DWORD DROPEFFECT_MOVE = 2;
constexpr DWORD DROPEFFECT_LINK = 4;

struct POINTL {
    LONG x = 0;
    LONG y = 0;
};

struct IEnumFORMATETC : IUnknown {
    static constexpr IID iid = MakeGuid("{00000103-0000-0000-C000-000000000046}");
    virtual HRESULT Next(ULONG count, FORMATETC* out, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumFORMATETC** out) = 0;
};

struct IDataObject : IUnknown {
    static constexpr IID iid = MakeGuid("{0000010E-0000-0000-C000-000000000046}");
    // A new medium with the data; the caller frees it (ReleaseStgMedium).
    virtual HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) = 0;
    virtual HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) = 0;
    virtual HRESULT QueryGetData(FORMATETC* format) = 0;
    virtual HRESULT GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) = 0;
    // With release TRUE the object takes the medium over.
    virtual HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) = 0;
    virtual HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) = 0;
    virtual HRESULT DAdvise(FORMATETC* format, DWORD flags, IUnknown* sink, DWORD* connection) = 0;
    virtual HRESULT DUnadvise(DWORD connection) = 0;
    virtual HRESULT EnumDAdvise(IUnknown** out) = 0;
};

struct IDropSource : IUnknown {
    static constexpr IID iid = MakeGuid("{00000121-0000-0000-C000-000000000046}");
    // S_OK to go on, DRAGDROP_S_DROP, DRAGDROP_S_CANCEL.
    virtual HRESULT QueryContinueDrag(BOOL escapePressed, DWORD keyState) = 0;
    virtual HRESULT GiveFeedback(DWORD effect) = 0;
};

struct IDropTarget : IUnknown {
    static constexpr IID iid = MakeGuid("{00000122-0000-0000-C000-000000000046}");
    virtual HRESULT DragEnter(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect) = 0;
    virtual HRESULT DragOver(DWORD keyState, POINTL pt, DWORD* effect) = 0;
    virtual HRESULT DragLeave() = 0;
    virtual HRESULT Drop(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect) = 0;
};

// A window of this process becomes a drop target (the registration holds a
// reference until RevokeDragDrop or the window's destruction).
HRESULT RegisterDragDrop(HWND hwnd, IDropTarget* target);
HRESULT RevokeDragDrop(HWND hwnd);

// Runs a drag until drop or cancel. *effect: the effect of the drop
// (DROPEFFECT_NONE when cancelled or refused). Answers DRAGDROP_S_DROP or
// DRAGDROP_S_CANCEL, E_INVALIDARG without data, source or effect.
HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD okEffects, DWORD* effect);

// A data object that keeps what SetData gives it (global blocks) and hands
// out copies. One reference for the caller.
IDataObject* CreateDataObject();
