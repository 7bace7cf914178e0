/*
 * Wraps the button control: CButton forwards each call to its window as a button message, and
 * through OnChildNotify it turns the WM_DRAWITEM its parent reflects into a call to the virtual
 * DrawItem. CBitmapButton owns up to four bitmap handles. LoadBitmaps replaces them, and
 * FreeBitmaps deletes them on reload and on destruction. DrawItem picks one with BitmapFor by item
 * state and copies it onto the button through a memory DC.
 */
#include "platform/afx/button.h"

#include "platform/gdi/gdi_surface.h"
#include "platform/win/painting/resource_bitmaps.h"

#include <array>

const CRuntimeClass* CButton::Class()
{
    static const CRuntimeClass cls("CButton", &CWnd::Class, CreatorOf<CButton>);
    return &cls;
}

BOOL CButton::Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    RegisterStandardControls();
    return CreateEx(0, "BUTTON", caption, style | WS_CHILD, rect, parent, id);
}

int CButton::GetCheck() const
{
    return static_cast<int>(SendMessage(BM_GETCHECK));
}

void CButton::SetCheck(int check)
{
    SendMessage(BM_SETCHECK, static_cast<WPARAM>(check));
}

UINT CButton::GetState() const
{
    return static_cast<UINT>(SendMessage(BM_GETSTATE));
}

void CButton::SetState(BOOL pushed)
{
    SendMessage(BM_SETSTATE, static_cast<WPARAM>(pushed));
}

UINT CButton::GetButtonStyle() const
{
    // The button style sits in the low 16 bits of the window style; the mask drops the higher
    // window-style bits.
    return static_cast<UINT>(GetStyle() & 0xFFFF);
}

void CButton::SetButtonStyle(UINT style, BOOL redraw)
{
    SendMessage(BM_SETSTYLE, style, redraw);
}

void CButton::DrawItem(DRAWITEMSTRUCT*) {}

BOOL CButton::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (msg != WM_DRAWITEM) return CWnd::OnChildNotify(msg, wParam, lParam, result);
    DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    *result = TRUE;
    return TRUE;
}

const CRuntimeClass* CBitmapButton::Class()
{
    static const CRuntimeClass cls("CBitmapButton", &CButton::Class, CreatorOf<CBitmapButton>);
    return &cls;
}

CBitmapButton::~CBitmapButton()
{
    FreeBitmaps();
}

void CBitmapButton::FreeBitmaps()
{
    for (HBITMAP* bitmap : {&normal_, &selected_, &focus_, &disabled_}) {
        if (*bitmap) DeleteObject(*bitmap);
        *bitmap = nullptr;
    }
}

BOOL CBitmapButton::LoadBitmaps(UINT normalId, UINT selectedId, UINT focusId, UINT disabledId)
{
    // The old bitmaps are freed before loading starts, so a failed load leaves the button with
    // none.
    FreeBitmaps();
    const std::array<UINT, 4> ids{normalId, selectedId, focusId, disabledId};
    std::array<HBITMAP, 4> loaded{};
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // A zero id skips an optional state, but the normal bitmap is always requested, so a zero
        // normal id makes the call fail if that load fails.
        if (ids[i] == 0 && i > 0) continue;
        loaded[i] = AfxLoadBitmap(ids[i]);
        if (!loaded[i]) {
            // On failure only the bitmaps loaded by this call are deleted.
            for (HBITMAP bitmap : loaded)
                if (bitmap) DeleteObject(bitmap);
            return FALSE;
        }
    }
    normal_ = loaded[0];
    selected_ = loaded[1];
    focus_ = loaded[2];
    disabled_ = loaded[3];
    // Repaints only once the window exists; before that, the first paint already uses the new
    // bitmaps.
    if (GetSafeHwnd()) Invalidate();
    return TRUE;
}

void CBitmapButton::SizeToContent()
{
    SIZE size{};
    if (!normal_ || !GetBitmapSize(normal_, &size)) return;
    SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HBITMAP CBitmapButton::BitmapFor(UINT itemState) const
{
    // Disabled wins over pressed, and pressed over focused: a pressed, focused button shows
    // selected_ when it is loaded, else focus_, else normal_.
    if ((itemState & ODS_DISABLED) && disabled_) return disabled_;
    if ((itemState & ODS_SELECTED) && selected_) return selected_;
    if ((itemState & ODS_FOCUS) && focus_) return focus_;
    return normal_;
}

void CBitmapButton::DrawItem(DRAWITEMSTRUCT* item)
{
    HBITMAP bitmap = item ? BitmapFor(item->itemState) : nullptr;
    if (!bitmap) return;
    CDC* dc = CDC::FromHandle(item->hDC);
    CDC memory;
    if (!memory.CreateCompatibleDC(dc)) return;
    HBITMAP old = memory.SelectObject(bitmap);
    const CRect r(item->rcItem);
    // Copies a block the size of the item rectangle from the bitmap's top-left corner, with no
    // stretching.
    dc->BitBlt(r.left, r.top, r.Width(), r.Height(), &memory, 0, 0, SRCCOPY);
    // The original bitmap is put back into the memory DC before that DC goes, so ours is no longer
    // selected into it.
    memory.SelectObject(old);
}
