#pragma once
// CDC: a thin object over a device context handle (HDC) of the drawing layer,
// so that code written against `CDC*` draws through the same calls. Every
// member is the drawing call of the same name on the held DC; the object adds
// only ownership:
//   - a CDC owns the DC it holds (made by CreateCompatibleDC, or handed over
//     with Attach) and deletes it when destroyed, unless Detach took it back;
//   - CPaintDC paints a window: BeginPaint when made, EndPaint when destroyed;
//   - CClientDC and CWindowDC hold a window's DC (its client area, or the
//     whole window with its frame) and release it when destroyed;
//   - FromHandle wraps a DC someone else owns (a DRAWITEMSTRUCT's) in a
//     temporary object that never deletes it; temporaries go when the
//     application is next idle (CWnd::DeleteTempMap).
// A CDC belongs to the thread that uses it.

#include "platform/afx/afx_geometry.h"
#include "platform/afx/afx_string.h"
#include "platform/gdi/gdi.h"
#include "platform/win/painting/paint.h"

class CWnd;

class CDC {
  public:
    CDC() = default;
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // A temporary object over a DC that stays its owner's; nullptr for nullptr.
    static CDC* FromHandle(HDC dc);
    // Drops the calling thread's temporary objects.
    static void DeleteTempMap();

    HDC GetSafeHdc() const { return hdc_; }
    operator HDC() const { return hdc_; }

    // Takes a DC over (FALSE when this object already holds one).
    BOOL Attach(HDC dc);
    HDC Detach();
    // A memory DC compatible with `other` (nullptr: the screen).
    BOOL CreateCompatibleDC(CDC* other);
    BOOL DeleteDC();

    int SaveDC() { return ::SaveDC(hdc_); }
    BOOL RestoreDC(int saved) { return ::RestoreDC(hdc_, saved); }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(hdc_, index); }

    // Objects: the previous one of the same kind, nullptr on failure.
    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(hdc_, object); }
    HFONT SelectObject(HFONT font) { return static_cast<HFONT>(::SelectObject(hdc_, font)); }
    HPEN SelectObject(HPEN pen) { return static_cast<HPEN>(::SelectObject(hdc_, pen)); }
    HBRUSH SelectObject(HBRUSH brush) { return static_cast<HBRUSH>(::SelectObject(hdc_, brush)); }
    HBITMAP SelectObject(HBITMAP bitmap) { return static_cast<HBITMAP>(::SelectObject(hdc_, bitmap)); }
    HGDIOBJ SelectStockObject(int index) { return ::SelectObject(hdc_, ::GetStockObject(index)); }
    HGDIOBJ GetCurrentObject(UINT type) const { return ::GetCurrentObject(hdc_, type); }
    HPALETTE SelectPalette(HPALETTE palette, BOOL forceBackground)
    {
        return ::SelectPalette(hdc_, palette, forceBackground);
    }
    UINT RealizePalette() { return ::RealizePalette(hdc_); }

    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(hdc_, color); }
    COLORREF GetTextColor() const { return ::GetTextColor(hdc_); }
    COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(hdc_, color); }
    COLORREF GetBkColor() const { return ::GetBkColor(hdc_); }
    int SetBkMode(int mode) { return ::SetBkMode(hdc_, mode); }
    int GetBkMode() const { return ::GetBkMode(hdc_); }
    int SetROP2(int mode) { return ::SetROP2(hdc_, mode); }
    int SetStretchBltMode(int mode) { return ::SetStretchBltMode(hdc_, mode); }
    UINT SetTextAlign(UINT align) { return ::SetTextAlign(hdc_, align); }

    // Coordinates: the previous origin.
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    CPoint OffsetViewportOrg(int dx, int dy);
    CPoint GetViewportOrg() const;
    CPoint SetWindowOrg(int x, int y);
    CPoint GetWindowOrg() const;
    void LPtoDP(POINT* points, int count = 1) const { ::LPtoDP(hdc_, points, count); }
    void DPtoLP(POINT* points, int count = 1) const { ::DPtoLP(hdc_, points, count); }
    void LPtoDP(RECT* rect) const { ::LPtoDP(hdc_, reinterpret_cast<POINT*>(rect), 2); }
    void DPtoLP(RECT* rect) const { ::DPtoLP(hdc_, reinterpret_cast<POINT*>(rect), 2); }

    // Clipping: the clip's complexity (ERROR, NULLREGION, SIMPLEREGION...).
    int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(hdc_, l, t, r, b); }
    int IntersectClipRect(const RECT* r)
    {
        return ::IntersectClipRect(hdc_, r->left, r->top, r->right, r->bottom);
    }
    int ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(hdc_, l, t, r, b); }
    int ExcludeClipRect(const RECT* r)
    {
        return ::ExcludeClipRect(hdc_, r->left, r->top, r->right, r->bottom);
    }
    int SelectClipRgn(HRGN region) { return ::SelectClipRgn(hdc_, region); }
    int GetClipBox(RECT* box) const { return ::GetClipBox(hdc_, box); }
    BOOL PtVisible(int x, int y) const { return ::PtVisible(hdc_, x, y); }
    BOOL RectVisible(const RECT* r) const { return ::RectVisible(hdc_, r); }

    // Lines and shapes in the selected pen and brush.
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y) { return ::LineTo(hdc_, x, y); }
    BOOL LineTo(POINT p) { return ::LineTo(hdc_, p.x, p.y); }
    CPoint GetCurrentPosition() const;
    BOOL Polyline(const POINT* points, int count) { return ::Polyline(hdc_, points, count); }
    BOOL Polygon(const POINT* points, int count) { return ::Polygon(hdc_, points, count); }
    BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(hdc_, l, t, r, b); }
    BOOL Rectangle(const RECT* r) { return ::Rectangle(hdc_, r->left, r->top, r->right, r->bottom); }
    BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(hdc_, l, t, r, b); }
    BOOL Ellipse(const RECT* r) { return ::Ellipse(hdc_, r->left, r->top, r->right, r->bottom); }
    COLORREF SetPixel(int x, int y, COLORREF color) { return ::SetPixel(hdc_, x, y, color); }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(hdc_, x, y); }

    // Areas.
    void FillRect(const RECT* r, HBRUSH brush) { ::FillRect(hdc_, r, brush); }
    // Fills with a colour without touching the selected brush (the
    // background colour is left as it was).
    void FillSolidRect(const RECT* r, COLORREF color);
    void FillSolidRect(int x, int y, int width, int height, COLORREF color);
    void FrameRect(const RECT* r, HBRUSH brush) { ::FrameRect(hdc_, r, brush); }
    void InvertRect(const RECT* r) { ::InvertRect(hdc_, r); }
    void DrawFocusRect(const RECT* r) { ::DrawFocusRect(hdc_, r); }
    BOOL DrawEdge(RECT* r, UINT edge, UINT flags) { return ::DrawEdge(hdc_, r, edge, flags); }
    // A 1-pixel frame: top and left in one colour, right and bottom in the other.
    void Draw3dRect(const RECT* r, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int width, int height, COLORREF topLeft, COLORREF bottomRight);
    BOOL FillRgn(HRGN region, HBRUSH brush) { return ::FillRgn(hdc_, region, brush); }

    // Blits from another DC.
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop)
    {
        return ::PatBlt(hdc_, x, y, width, height, rop);
    }
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, int sourceWidth,
                    int sourceHeight, DWORD rop);

    // Text (UTF-8).
    int DrawText(const char* text, int length, RECT* r, UINT format)
    {
        return ::DrawText(hdc_, text, length, r, format);
    }
    int DrawText(const CString& text, RECT* r, UINT format)
    {
        return ::DrawText(hdc_, text.c_str(), text.GetLength(), r, format);
    }
    BOOL TextOut(int x, int y, const char* text, int length) { return ::TextOut(hdc_, x, y, text, length); }
    BOOL TextOut(int x, int y, const CString& text)
    {
        return ::TextOut(hdc_, x, y, text.c_str(), text.GetLength());
    }
    // The extent of the text in the selected font ({0, 0} on failure).
    CSize GetTextExtent(const char* text, int length) const;
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text.c_str(), text.GetLength()); }
    CSize GetOutputTextExtent(const CString& text) const { return GetTextExtent(text); }
    BOOL GetTextMetrics(TEXTMETRICW* metrics) const { return ::GetTextMetrics(hdc_, metrics); }

  private:
    HDC hdc_ = nullptr;
};

class CPaintDC : public CDC {
  public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC() override;

    const PAINTSTRUCT& PaintStruct() const { return ps_; }

  private:
    HWND hwnd_;
    PAINTSTRUCT ps_{};
};

class CClientDC : public CDC {
  public:
    // nullptr: the screen.
    explicit CClientDC(CWnd* window);
    ~CClientDC() override;

  private:
    HWND hwnd_;
};

class CWindowDC : public CDC {
  public:
    // The whole window, frame included (origin at the window's top-left corner).
    explicit CWindowDC(CWnd* window);
    ~CWindowDC() override;

  private:
    HWND hwnd_;
};
