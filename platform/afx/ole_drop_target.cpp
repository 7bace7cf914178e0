/*
 * Registers a Sink for one window with the window layer and turns its IDropTarget calls into the
 * virtual handlers, with screen points converted to client coordinates. The data object is
 * attached on enter and on drop. It is released on leave, on drop and by Revoke. During moves,
 * DragOver lets OnDragScroll take precedence over OnDragOver.
 */
#include "platform/afx/ole_drop_target.h"

#include "platform/afx/ole_interface.h"
#include "platform/afx/wnd.h"
#include "platform/win/core/window.h"
#include "platform/win/windows/window_geometry.h"

// The drop-target interface the window layer calls, handing each call to
// the program's object, which revokes the registration (the window layer's
// reference) before it goes.
class COleDropTarget::Sink final : public MemberInterface<IDropTarget> {
  public:
    explicit Sink(COleDropTarget& owner) : owner_(owner) {}

    HRESULT DragEnter(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect) override
    {
        if (!effect) return E_INVALIDARG;
        CWnd* wnd = owner_.Window();
        if (!wnd) return E_UNEXPECTED;
        owner_.data_.Attach(data, TRUE);
        *effect &= owner_.OnDragEnter(wnd, &owner_.data_, keyState, owner_.ClientPoint(pt));
        return S_OK;
    }
    HRESULT DragOver(DWORD keyState, POINTL pt, DWORD* effect) override
    {
        if (!effect) return E_INVALIDARG;
        *effect = owner_.DragOver(keyState, owner_.ClientPoint(pt)) & (*effect | DROPEFFECT_SCROLL);
        return S_OK;
    }
    HRESULT DragLeave() override
    {
        if (CWnd* wnd = owner_.Window()) owner_.OnDragLeave(wnd);
        owner_.data_.Release();
        return S_OK;
    }
    HRESULT Drop(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect) override
    {
        if (!effect) return E_INVALIDARG;
        CWnd* wnd = owner_.Window();
        if (!wnd) return E_UNEXPECTED;
        owner_.data_.Attach(data, TRUE);
        POINT point = owner_.ClientPoint(pt);
        DROPEFFECT list = *effect;
        DROPEFFECT dropDefault = owner_.OnDragOver(wnd, &owner_.data_, keyState, point) & list;
        DROPEFFECT done = owner_.OnDropEx(wnd, &owner_.data_, dropDefault, list, point);
        if (done == static_cast<DROPEFFECT>(-1))
            done = owner_.OnDrop(wnd, &owner_.data_, dropDefault, point) ? dropDefault : DROPEFFECT_NONE;
        *effect = done & ~DROPEFFECT_SCROLL;
        // A drop ends the drag without a DragLeave call, so the data is released here as well.
        owner_.data_.Release();
        return S_OK;
    }

  private:
    COleDropTarget& owner_;
};

COleDropTarget::COleDropTarget() : sink_(std::make_unique<Sink>(*this)) {}

COleDropTarget::~COleDropTarget()
{
    // Revoking here removes the window layer's pointer to sink_ before sink_ is freed.
    Revoke();
}

BOOL COleDropTarget::Register(CWnd* wnd)
{
    // A second Register, even for the same window, is refused until Revoke clears hwnd_.
    if (hwnd_ || !wnd || !wnd->GetSafeHwnd()) return FALSE;
    if (FAILED(RegisterDragDrop(wnd->GetSafeHwnd(), sink_.get()))) return FALSE;
    // hwnd_ is set only after a successful registration, so Revoke acts only on a window this
    // target registered.
    hwnd_ = wnd->GetSafeHwnd();
    return TRUE;
}

void COleDropTarget::Revoke()
{
    if (!hwnd_) return;
    // A window already gone took its registration with it.
    RevokeDragDrop(hwnd_);
    hwnd_ = nullptr;
    // Data still held from a drag in progress is let go along with the registration.
    data_.Release();
}

CWnd* COleDropTarget::Window() const
{
    // A window destroyed before Revoke yields nullptr, which makes the sink's enter and drop
    // answer E_UNEXPECTED.
    return hwnd_ && ::IsWindow(hwnd_) ? CWnd::FromHandle(hwnd_) : nullptr;
}

POINT COleDropTarget::ClientPoint(POINTL screen) const
{
    POINT point{screen.x, screen.y};
    if (hwnd_) ::ScreenToClient(hwnd_, &point);
    return point;
}

DROPEFFECT COleDropTarget::DragOver(DWORD keyState, POINT point)
{
    CWnd* wnd = Window();
    if (!wnd) return DROPEFFECT_NONE;
    DROPEFFECT scrolled = OnDragScroll(wnd, keyState, point);
    if (scrolled & DROPEFFECT_SCROLL) return scrolled;
    return OnDragOver(wnd, &data_, keyState, point);
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, POINT)
{
    return DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, POINT)
{
    return DROPEFFECT_NONE;
}

void COleDropTarget::OnDragLeave(CWnd*) {}

BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, POINT)
{
    return FALSE;
}

DROPEFFECT COleDropTarget::OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, POINT)
{
    return static_cast<DROPEFFECT>(-1);
}

DROPEFFECT COleDropTarget::OnDragScroll(CWnd*, DWORD, POINT)
{
    return DROPEFFECT_NONE;
}
