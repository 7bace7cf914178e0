// OLE-style drag and drop inside the process: drop-target registrations, the
// modal drag loop, and a simple data object.

#include "platform/win/transfer/ole_dragdrop.h"

#include "platform/os/errors.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/quit_signals.h"
#include "platform/win/core/window.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_types.h"
#include "platform/win/transfer/ole_internal.h"
#include "platform/win/windows/ui_internal.h"
#include "platform/win/windows/window_geometry.h"

#include <atomic>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Process-wide state shared by registration, the drag loop and format names; one mutex guards both
// the target map and the format list.
struct Registry {
    std::mutex mutex;
    std::map<HWND, IDropTarget*> targets;
    std::vector<std::string> formats; // registered names, 0xC000 + index
};

Registry& R()
{
    static Registry* r = new Registry; // lives as long as the process
    return *r;
}

// ASCII case-insensitive equality; the unsigned char cast keeps tolower defined for bytes above
// 127.
bool SameNameNoCase(const std::string& a, const char* b)
{
    std::size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The simple data object: one global block per format.
class DataObject final : public IDataObject {
  public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv) return E_POINTER;
        if (riid == IUnknown::iid || riid == IDataObject::iid) {
            *ppv = static_cast<IDataObject*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    // The object deletes itself when the last reference goes; the destructor is private so nothing
    // else can.
    ULONG Release() override
    {
        ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    // Hands out a fresh copy with no pUnkForRelease, so the caller's ReleaseStgMedium frees the
    // copy and never the stored block. An unknown format is reported before a wrong tymed.
    HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override
    {
        if (!format || !medium) return E_INVALIDARG;
        std::lock_guard lock(mutex_);
        auto it = data_.find(format->cfFormat);
        if (it == data_.end()) return DV_E_FORMATETC;
        if (!(format->tymed & TYMED_HGLOBAL)) return DV_E_TYMED;
        HGLOBAL copy = GlobalCopy(it->second);
        if (!copy) return E_OUTOFMEMORY;
        *medium = STGMEDIUM{TYMED_HGLOBAL, copy, nullptr};
        return S_OK;
    }
    HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT QueryGetData(FORMATETC* format) override
    {
        if (!format) return E_INVALIDARG;
        std::lock_guard lock(mutex_);
        if (!data_.count(format->cfFormat)) return DV_E_FORMATETC;
        return (format->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_TYMED;
    }
    HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override
    {
        if (out) out->ptd = nullptr;
        return E_NOTIMPL;
    }
    // With release TRUE the caller's block is kept as is; otherwise a copy is kept and the caller
    // keeps its own. A block already stored for the format is freed first, so each format owns one
    // block.
    HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override
    {
        if (!format || !medium || medium->tymed != TYMED_HGLOBAL || !medium->hGlobal) return E_INVALIDARG;
        HGLOBAL kept = release ? medium->hGlobal : GlobalCopy(medium->hGlobal);
        if (!kept) return E_OUTOFMEMORY;
        std::lock_guard lock(mutex_);
        auto& slot = data_[format->cfFormat];
        if (slot) GlobalFree(slot);
        slot = kept;
        return S_OK;
    }
    HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC** out) override
    {
        if (out) *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT DAdvise(FORMATETC*, DWORD, IUnknown*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT EnumDAdvise(IUnknown**) override { return OLE_E_ADVISENOTSUPPORTED; }

  private:
    ~DataObject()
    {
        for (auto& [format, block] : data_)
            GlobalFree(block);
    }
    // Starts at 1: the reference CreateDataObject returns to its caller.
    std::atomic<ULONG> refs_{1};
    std::mutex mutex_;
    std::map<CLIPFORMAT, HGLOBAL> data_;
};

bool IsMouseMessage(UINT m)
{
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCRBUTTONUP + 4);
}

} // namespace

namespace win_detail {

// Walks up through the parents to the first registered window. The lock is taken per step so
// GetParent runs outside it, and AddRef runs under it so the registration cannot be released
// between find and reference.
IDropTarget* DropTargetAt(HWND hwnd, HWND* registered)
{
    for (HWND at = hwnd; at; at = GetParent(at)) {
        std::lock_guard lock(R().mutex);
        auto it = R().targets.find(at);
        if (it != R().targets.end()) {
            it->second->AddRef();
            if (registered) *registered = at;
            return it->second;
        }
    }
    return nullptr;
}

// The high bit of a key's state is set while it is down; each such key maps to the MK_ flag a drop
// target expects.
DWORD DragKeyState()
{
    DWORD keys = 0;
    auto down = [](int vk) { return (GetKeyState(vk) & 0x8000) != 0; };
    if (down(VK_LBUTTON)) keys |= MK_LBUTTON;
    if (down(VK_RBUTTON)) keys |= MK_RBUTTON;
    if (down(VK_MBUTTON)) keys |= MK_MBUTTON;
    if (down(VK_SHIFT)) keys |= MK_SHIFT;
    if (down(VK_CONTROL)) keys |= MK_CONTROL;
    if (down(VK_MENU)) keys |= MK_ALT;
    return keys;
}

// The target is released after the lock is dropped, since its Release may run target code that
// re-enters the non-recursive registry mutex.
void ForgetDropTarget(HWND hwnd)
{
    IDropTarget* target = nullptr;
    {
        std::lock_guard lock(R().mutex);
        auto it = R().targets.find(hwnd);
        if (it == R().targets.end()) return;
        target = it->second;
        R().targets.erase(it);
    }
    target->Release();
}

// Empties the registry in one swap under the lock, then releases each target outside it.
void ResetDragDrop()
{
    std::map<HWND, IDropTarget*> targets;
    {
        std::lock_guard lock(R().mutex);
        targets.swap(R().targets);
    }
    for (auto& [hwnd, target] : targets)
        target->Release();
}

} // namespace win_detail

// A format is 0xC000 plus its index in the list: the first name gets 0xC000, and the same name in
// any case gets it back. The cap keeps the largest answer at 0xFFFE; beyond it, 0.
UINT RegisterClipboardFormat(const char* name)
{
    if (!name || !*name) return 0;
    std::lock_guard lock(R().mutex);
    auto& formats = R().formats;
    for (std::size_t i = 0; i < formats.size(); ++i)
        if (SameNameNoCase(formats[i], name)) return static_cast<UINT>(0xC000 + i);
    if (formats.size() >= 0x3FFF) return 0;
    formats.emplace_back(name);
    return static_cast<UINT>(0xC000 + formats.size() - 1);
}

// Frees through pUnkForRelease when set, else the global block, then resets the medium to empty so
// a second call frees nothing.
void ReleaseStgMedium(STGMEDIUM* medium)
{
    if (!medium) return;
    if (medium->pUnkForRelease)
        medium->pUnkForRelease->Release();
    else if (medium->tymed == TYMED_HGLOBAL && medium->hGlobal)
        GlobalFree(medium->hGlobal);
    *medium = STGMEDIUM{};
}

HRESULT RegisterDragDrop(HWND hwnd, IDropTarget* target)
{
    if (!target) return E_INVALIDARG;
    if (!IsWindow(hwnd) || !GetWindowThreadProcessId(hwnd, nullptr)) return DRAGDROP_E_INVALIDHWND;
    std::lock_guard lock(R().mutex);
    if (R().targets.count(hwnd)) return DRAGDROP_E_ALREADYREGISTERED;
    target->AddRef();
    R().targets[hwnd] = target;
    return S_OK;
}

HRESULT RevokeDragDrop(HWND hwnd)
{
    IDropTarget* target;
    {
        std::lock_guard lock(R().mutex);
        auto it = R().targets.find(hwnd);
        if (it == R().targets.end()) return DRAGDROP_E_NOTREGISTERED;
        target = it->second;
        R().targets.erase(it);
    }
    target->Release();
    return S_OK;
}

IDataObject* CreateDataObject()
{
    return new DataObject;
}

// The starting spot is tracked once, then each input message asks the source whether to go on
// before re-tracking. Only a successful Drop on a target whose last answer was not DROPEFFECT_NONE
// yields DRAGDROP_S_DROP; a drop over no target or a refusing one ends as DRAGDROP_S_CANCEL with
// *effect DROPEFFECT_NONE.
HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD okEffects, DWORD* effect)
{
    if (!data || !source || !effect) return E_INVALIDARG;
    *effect = DROPEFFECT_NONE;
    IDropTarget* target = nullptr;
    HWND targetWindow = nullptr;
    DWORD current = DROPEFFECT_NONE;
    bool escape = false;

    // The cursor over a window: enter, over or leave as it goes.
    auto track = [&](POINT pt, DWORD keys) {
        HWND registered = nullptr;
        HWND under = WindowFromPoint(pt);
        IDropTarget* now = under ? win_detail::DropTargetAt(under, &registered) : nullptr;
        POINTL at{pt.x, pt.y};
        // A different registered window (or none): leave the old target, take over the new
        // reference from DropTargetAt and enter the new one.
        if (registered != targetWindow) {
            if (target) {
                target->DragLeave();
                target->Release();
            }
            target = now;
            targetWindow = registered;
            // The target starts from the source's allowed effects and narrows them; a failing call
            // counts as no effect.
            current = okEffects;
            if (target && FAILED(target->DragEnter(data, keys, at, &current))) current = DROPEFFECT_NONE;
        } else {
            // Same target as before: the extra reference DropTargetAt just added is given back.
            if (now) now->Release();
            current = okEffects;
            if (target && FAILED(target->DragOver(keys, at, &current))) current = DROPEFFECT_NONE;
        }
        if (!target) current = DROPEFFECT_NONE;
        // Masked again so no disallowed effect gets through, e.g. okEffects COPY|MOVE and an
        // answer LINK|COPY give COPY.
        current &= okEffects;
        source->GiveFeedback(current);
    };

    // Where the input the program has taken so far left the cursor.
    POINT start = win_detail::CursorOfTakenInput();
    track(start, win_detail::DragKeyState());
    HRESULT result = DRAGDROP_S_CANCEL;
    // The program ending cancels the drag as Escape does.
    while (!ProgramEnding()) {
        MSG msg;
        BOOL got = GetMessage(&msg, nullptr, 0, 0);
        if (got <= 0) {
            // 0 means WM_QUIT was taken; reposting puts it back. A negative answer just ends the
            // drag.
            if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam)); // for the application's loop
            break;
        }
        const bool mouse = IsMouseMessage(msg.message);
        // Escape stays latched once seen, so every later QueryContinueDrag is told it was pressed.
        if ((msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && msg.wParam == VK_ESCAPE)
            escape = true;
        // Other messages reach their windows as usual; mouse and key messages are kept by the drag
        // and never dispatched.
        if (!mouse && msg.message != WM_KEYDOWN && msg.message != WM_KEYUP && msg.message != WM_SYSKEYDOWN &&
            msg.message != WM_SYSKEYUP) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            continue;
        }
        const DWORD keys = win_detail::DragKeyState();
        HRESULT go = source->QueryContinueDrag(escape ? TRUE : FALSE, keys);
        if (go == DRAGDROP_S_DROP) {
            // The reference is given up and target cleared whether Drop succeeds or not, so no
            // DragLeave follows; a drop with no effect skips Drop and gets DragLeave after the
            // loop.
            if (target && current != DROPEFFECT_NONE) {
                DWORD dropped = current;
                POINTL at{msg.pt.x, msg.pt.y};
                if (SUCCEEDED(target->Drop(data, keys, at, &dropped))) {
                    *effect = dropped & okEffects;
                    result = DRAGDROP_S_DROP;
                }
                target->Release();
                target = nullptr;
            }
            break;
        }
        if (go == DRAGDROP_S_CANCEL || FAILED(go)) break;
        // Key changes re-track at the last mouse position so the target sees new modifiers;
        // WM_SYSKEYDOWN and WM_SYSKEYUP only consult the source.
        if (mouse || msg.message == WM_KEYDOWN || msg.message == WM_KEYUP)
            track(mouse ? msg.pt : start, keys);
        if (mouse) start = msg.pt;
    }
    if (target) {
        target->DragLeave();
        target->Release();
    }
    return result;
}
