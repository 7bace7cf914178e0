/*
 * Wraps device context handles in CDC objects and ties their release to the object's life. A plain
 * CDC deletes what it holds when destroyed. The window DC classes detach in their own destructors,
 * which run before the base destructor, so its DeleteDC then finds nothing and the DC is only
 * ended or released. Borrowed DCs get per-thread wrappers from FromHandle, kept until
 * DeleteTempMap detaches and drops them.
 */
#include "platform/afx/dc.h"

#include "platform/afx/wnd.h"

#include <map>
#include <memory>

namespace {

// The calling thread's wrappers of DCs owned elsewhere.
thread_local std::map<HDC, std::unique_ptr<CDC>> t_temporaryDcs;

HWND WindowOf(CWnd* window)
{
    return window ? window->GetSafeHwnd() : nullptr;
}

} // namespace

CDC::~CDC()
{
    DeleteDC();
}

CDC* CDC::FromHandle(HDC dc)
{
    if (!dc) return nullptr;
    std::unique_ptr<CDC>& temporary = t_temporaryDcs[dc];
    if (!temporary) {
        temporary = std::make_unique<CDC>();
        // The handle is stored directly; only DeleteTempMap's Detach keeps the destructor from
        // deleting it.
        temporary->hdc_ = dc;
    }
    return temporary.get();
}

void CDC::DeleteTempMap()
{
    for (auto& [dc, temporary] : t_temporaryDcs)
        temporary->Detach(); // the DC stays its owner's
    t_temporaryDcs.clear();
}

BOOL CDC::Attach(HDC dc)
{
    // Refuses to replace a held DC, which would otherwise be lost without being deleted.
    if (hdc_ || !dc) return FALSE;
    hdc_ = dc;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC dc = hdc_;
    hdc_ = nullptr;
    return dc;
}

BOOL CDC::CreateCompatibleDC(CDC* other)
{
    if (hdc_) return FALSE;
    hdc_ = ::CreateCompatibleDC(other ? other->GetSafeHdc() : nullptr);
    return hdc_ != nullptr;
}

BOOL CDC::DeleteDC()
{
    // Detaching first leaves the object empty even when deletion fails; FALSE when nothing was
    // held.
    HDC dc = Detach();
    return dc ? ::DeleteDC(dc) : FALSE;
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    // Zeroed so a failing call reports (0, 0) as the previous origin.
    POINT previous{};
    ::SetViewportOrgEx(hdc_, x, y, &previous);
    return previous;
}

CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    POINT previous{};
    ::OffsetViewportOrgEx(hdc_, dx, dy, &previous);
    return previous;
}

CPoint CDC::GetViewportOrg() const
{
    POINT origin{};
    ::GetViewportOrgEx(hdc_, &origin);
    return origin;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    POINT previous{};
    ::SetWindowOrgEx(hdc_, x, y, &previous);
    return previous;
}

CPoint CDC::GetWindowOrg() const
{
    POINT origin{};
    ::GetWindowOrgEx(hdc_, &origin);
    return origin;
}

CPoint CDC::MoveTo(int x, int y)
{
    POINT previous{};
    ::MoveToEx(hdc_, x, y, &previous);
    return previous;
}

CPoint CDC::GetCurrentPosition() const
{
    POINT at{};
    ::GetCurrentPositionEx(hdc_, &at);
    return at;
}

void CDC::FillSolidRect(const RECT* r, COLORREF color)
{
    if (!r) return;
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(hdc_, r, brush);
    ::DeleteObject(brush);
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF color)
{
    CRect r(x, y, x + width, y + height);
    FillSolidRect(r, color);
}

void CDC::Draw3dRect(const RECT* r, COLORREF topLeft, COLORREF bottomRight)
{
    if (r) Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, topLeft, bottomRight);
}

// Example: (0, 0, 4, 3) puts the top edge at x 0..2, the left at y 0..1, the right column x 3 over
// y 0..2 and the bottom row y 2 over x 0..3, so the bottom-right colour takes the top-right and
// bottom-left corners.
void CDC::Draw3dRect(int x, int y, int width, int height, COLORREF topLeft, COLORREF bottomRight)
{
    FillSolidRect(x, y, width - 1, 1, topLeft);
    FillSolidRect(x, y, 1, height - 1, topLeft);
    FillSolidRect(x + width - 1, y, 1, height, bottomRight);
    FillSolidRect(x, y + height - 1, width, 1, bottomRight);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, DWORD rop)
{
    return ::BitBlt(hdc_, x, y, width, height, source ? source->GetSafeHdc() : nullptr, sx, sy, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, int sourceWidth,
                     int sourceHeight, DWORD rop)
{
    return ::StretchBlt(hdc_, x, y, width, height, source ? source->GetSafeHdc() : nullptr, sx, sy,
                        sourceWidth, sourceHeight, rop);
}

CSize CDC::GetTextExtent(const char* text, int length) const
{
    SIZE size{};
    // A null text is measured as an empty string of length 0.
    if (!::GetTextExtentPoint32(hdc_, text ? text : "", text ? length : 0, &size)) return CSize();
    return size;
}

CPaintDC::CPaintDC(CWnd* window) : hwnd_(WindowOf(window))
{
    Attach(::BeginPaint(hwnd_, &ps_));
}

CPaintDC::~CPaintDC()
{
    // EndPaint only when BeginPaint gave a DC; the detach also keeps ~CDC from deleting it.
    if (Detach()) ::EndPaint(hwnd_, &ps_);
}

CClientDC::CClientDC(CWnd* window) : hwnd_(WindowOf(window))
{
    Attach(::GetDC(hwnd_));
}

CClientDC::~CClientDC()
{
    // Released against the same window it was taken from (nullptr for the screen).
    if (HDC dc = Detach()) ::ReleaseDC(hwnd_, dc);
}

CWindowDC::CWindowDC(CWnd* window) : hwnd_(WindowOf(window))
{
    Attach(::GetWindowDC(hwnd_));
}

CWindowDC::~CWindowDC()
{
    if (HDC dc = Detach()) ::ReleaseDC(hwnd_, dc);
}
