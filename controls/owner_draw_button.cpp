/*
 * An owner-drawn button with four looks: regions cut from shared skin DIBs, a text label on table
 * brushes, DIB resources copied and drawn through masks, or plain bitmap resources. The setters
 * choose the look, and Create sizes the window from it. CurrentLook checks skin first, then text,
 * then DIB, so a skin set after a text style wins. Drawing arrives as WM_DRAWITEM through
 * OnChildNotify, with the state taken from disabled_ and pressed_. The mouse handlers add toggle
 * mode and auto-repeat. A press sends one WM_COMMAND to the owner and starts a timer that sends
 * WM_AUTOREPEAT_STEP until release, focus loss, capture loss, cancel mode or destruction.
 */
#include "controls/owner_draw_button.h"

#include "controls/gdi_tables.h"
#include "controls/skin_drawing.h"
#include "platform/gdi/gdi.h"
#include "platform/resources/resource_chain.h"
#include "platform/win/controls/control_types.h"
#include "platform/win/input/focus.h"
#include "platform/win/painting/paint.h"
#include "platform/win/windows/window_geometry.h"

namespace {

// Indexes every three-entry array of ids, DIBs, rects, brushes and colors. Wherever the state is
// chosen, disabled outranks pressed.
enum State { Normal = 0, Pressed = 1, Disabled = 2 };

int Width(const RECT& r)
{
    return r.right - r.left;
}
int Height(const RECT& r)
{
    return r.bottom - r.top;
}

// The text's extent in a table font, measured on a screen DC.
SIZE TextExtent(const std::string& text, int font)
{
    SIZE size{0, 0};
    // A screen DC works before the window exists. The old font is put back before the DC is
    // released.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetTableFont(font));
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size;
}

} // namespace

const MessageMap& COwnerDrawButton::ThisMessageMap()
{
    // WM_DRAWITEM is not listed here; it is handled in OnChildNotify.
    static const MessageMap map(&CWnd::ThisMessageMap,
                                {
                                    on::LButtonDown(&COwnerDrawButton::OnLButtonDown),
                                    on::LButtonUp(&COwnerDrawButton::OnLButtonUp),
                                    on::Timer(&COwnerDrawButton::OnTimer),
                                    on::Destroy(&COwnerDrawButton::OnDestroy),
                                    on::KillFocus(&COwnerDrawButton::OnKillFocus),
                                    on::EraseBkgnd(&COwnerDrawButton::OnEraseBkgnd),
                                    on::Message(WM_CAPTURECHANGED, &COwnerDrawButton::OnCaptureChanged),
                                    on::Message(WM_CANCELMODE, &COwnerDrawButton::OnCancelMode),
                                });
    return map;
}

COwnerDrawButton::COwnerDrawButton() = default;

COwnerDrawButton::COwnerDrawButton(int normalId, int pressedId, int disabledId)
    : bitmapIds_{normalId, pressedId, disabledId}
{
}

COwnerDrawButton::~COwnerDrawButton()
{
    DestroyWindow();
}

BOOL COwnerDrawButton::Create(CWnd* owner, UINT id, int x, int y, DWORD style)
{
    // The size follows the same order as CurrentLook. A size from SetSize counts only ahead of the
    // bitmap fallback, and only when both sides are non-zero.
    SIZE size{0, 0};
    if (skin_) {
        size = SIZE{Width(skinRects_[Normal]), Height(skinRects_[Normal])};
    } else if (textLook_) {
        SIZE text = TextExtent(text_.text, text_.font);
        // Two pixels of margin go on each side, and the origin moves up and left by two. Example:
        // a 40x12 text placed at (10,10) gives a 44x16 window at (8,8).
        size = SIZE{text.cx + 4, text.cy + 4};
        x -= 2;
        y -= 2;
    } else if (images_.dibLook) {
        size = dibs_[Normal].GetImageSize();
    } else if (fixedSize_ && fixedWidth_ && fixedHeight_) {
        size = SIZE{fixedWidth_, fixedHeight_};
    } else {
        size = GetBitmapResourceSize(static_cast<UINT>(bitmapIds_[Normal]));
    }
    // The auto-repeat messages go to this handle. A null owner leaves them unsent.
    owner_ = owner ? owner->GetSafeHwnd() : nullptr;
    RegisterStandardControls();
    RECT place{x, y, x + size.cx, y + size.cy};
    // BS_OWNERDRAW is always added, so the window asks for WM_DRAWITEM instead of painting itself.
    return CreateEx(0, WC_BUTTON, text_.text.c_str(), style | BS_OWNERDRAW, place, owner, id);
}

void COwnerDrawButton::SetSize(int width, int height)
{
    // A fixed size turns the skin and the mask off. An existing window is resized in place,
    // keeping its top-left corner in parent coordinates.
    fixedSize_ = TRUE;
    fixedWidth_ = width;
    fixedHeight_ = height;
    skin_ = FALSE;
    useMask_ = FALSE;
    if (!GetSafeHwnd()) return;
    RECT r{};
    GetWindowRect(&r);
    POINT at{r.left, r.top};
    if (HWND parent = ::GetParent(GetSafeHwnd())) ::ScreenToClient(parent, &at);
    MoveWindow(at.x, at.y, width, height, TRUE);
}

void COwnerDrawButton::SetBitmaps(int normalId, int pressedId, int disabledId)
{
    bitmapIds_[Normal] = normalId;
    bitmapIds_[Pressed] = pressedId;
    bitmapIds_[Disabled] = disabledId;
    // Switching to bitmaps clears every other look and the text overlay, and resets the key index
    // to SkinKeyIndex.
    images_.dibLook = 0;
    skin_ = FALSE;
    textLook_ = FALSE;
    textOverlay_ = FALSE;
    keyIndex_ = SkinKeyIndex;
}

void COwnerDrawButton::SetDibImages(const ButtonDibImages* images)
{
    if (!images) return;
    images_ = *images;
    const int ids[3] = {images_.normalId, images_.pressedId, images_.disabledId};
    for (int i = 0; i < 3; ++i) {
        // A copy: the button may outlive the module's mapping.
        CDib borrowed;
        // Each slot is released first, so a resource that fails to load leaves the slot empty
        // rather than holding the earlier picture.
        dibs_[i].Release();
        if (borrowed.BorrowBitmapResource(AfxGetResourceHandle(), static_cast<WORD>(ids[i]))) {
            std::span<const BYTE> packed = borrowed.GetPackedDib();
            // The bytes are copied out of the borrowed view into a vector the DIB owns.
            dibs_[i].AdoptPackedDib(std::vector<BYTE>(packed.begin(), packed.end()));
        }
    }
    // Neither the fixed size nor the bitmap ids are cleared. The DIB look applies only when the
    // copied images set dibLook.
    skin_ = FALSE;
    textLook_ = FALSE;
}

void COwnerDrawButton::SetSkin(CDib* normal, const RECT* normalRect, CDib* pressed, const RECT* pressedRect,
                               CDib* disabled, const RECT* disabledRect, CDib* maskBackground, UINT maskId,
                               int keyIndex, int backgroundX, int backgroundY, BOOL useMask)
{
    CDib* dibs[3] = {normal, pressed, disabled};
    const RECT* rects[3] = {normalRect, pressedRect, disabledRect};
    for (int i = 0; i < 3; ++i) {
        skinDibs_[i] = dibs[i];
        // A missing rect becomes empty. For the normal state, that gives Create a zero-sized
        // window.
        skinRects_[i] = rects[i] ? *rects[i] : RECT{};
    }
    maskBackground_ = maskBackground;
    maskId_ = maskId;
    keyIndex_ = keyIndex;
    backgroundX_ = backgroundX;
    backgroundY_ = backgroundY;
    useMask_ = useMask;
    // The DIBs are kept as pointers, not copied, so they must outlive the button's drawing.
    skin_ = TRUE;
}

void COwnerDrawButton::SetTextStyle(BOOL textLook, const ButtonTextStyle* style)
{
    textLook_ = textLook;
    if (!style) return;
    text_ = *style;
    // Single-line vertical centering is forced whatever format the style carries. A null style
    // only switches the look.
    text_.format |= DT_VCENTER | DT_SINGLELINE;
}

void COwnerDrawButton::SetTextOverlay(BOOL overlay, const ButtonTextStyle* style)
{
    textOverlay_ = overlay;
    if (!style) return;
    // The overlay shares text_ with the text look, so its style replaces any text style set
    // before.
    text_ = *style;
    text_.format |= DT_VCENTER | DT_SINGLELINE;
}

void COwnerDrawButton::SetText(const std::string& text)
{
    // Text is ignored unless the text look or the overlay is on. The erase-and-repaint shows the
    // new label at once.
    if (!textLook_ && !textOverlay_) return;
    text_.text = text;
    Invalidate(TRUE);
}

void COwnerDrawButton::SetTextColors(int normal, int pressed, int disabled)
{
    if (!textLook_ && !textOverlay_) return;
    // -1 leaves that state's color as it is.
    if (normal != -1) text_.normalColor = normal;
    if (pressed != -1) text_.pressedColor = pressed;
    if (disabled != -1) text_.disabledColor = disabled;
    Invalidate(TRUE);
}

void COwnerDrawButton::SetToggleMode()
{
    toggleMode_ = TRUE;
    toggled_ = FALSE;
}

void COwnerDrawButton::SetPressed(BOOL pressed)
{
    // Both flags are set, so a toggle button's next click flips from this state.
    pressed_ = pressed;
    toggled_ = pressed;
    Invalidate(TRUE);
}

UINT COwnerDrawButton::ControlId() const
{
    return static_cast<UINT>(GetDlgCtrlID());
}

COwnerDrawButton::Look COwnerDrawButton::CurrentLook() const
{
    if (skin_) return Look::Skin;
    if (textLook_) return Look::Text;
    if (images_.dibLook) return Look::Dib;
    return Look::Bitmap;
}

BOOL COwnerDrawButton::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The background the button is drawn over: in the text look the state's
    // brush (index 5 stands for none), otherwise the owner's.
    if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) {
        // For the other looks, returning FALSE lets the owner answer the color message.
        if (CurrentLook() != Look::Text) return FALSE;
        const int brushes[3] = {text_.normalBrush, text_.pressedBrush, text_.disabledBrush};
        const int brush = brushes[disabled_ ? Disabled : pressed_ ? Pressed : Normal];
        // Example: a pressed button whose pressedBrush is 5 answers the null stock brush, so
        // nothing is filled behind it.
        HGDIOBJ chosen = brush == 5 ? GetStockObject(NULL_BRUSH) : GetTableBrush(brush);
        if (result) *result = reinterpret_cast<LRESULT>(chosen);
        return TRUE;
    }
    if (msg != WM_DRAWITEM) return CWnd::OnChildNotify(msg, wParam, lParam, result);
    DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    if (result) *result = TRUE;
    return TRUE;
}

void COwnerDrawButton::DrawItem(DRAWITEMSTRUCT* item)
{
    if (!item) return;
    // ODA_SELECT updates the state before drawing. ODA_FOCUS and any other action draw nothing.
    if (item->itemAction == ODA_SELECT) {
        // A plain button follows the state the button window reports.
        if (!toggleMode_ && !disabled_) {
            disabled_ = FALSE;
            // Toggle buttons keep their own pressed_, and a disabled button stays disabled.
            // Selection wins over focus. A state with neither flag leaves pressed_ unchanged
            // unless it reports disabled.
            if (item->itemState & ODS_SELECTED)
                pressed_ = TRUE;
            else if (item->itemState & ODS_FOCUS)
                pressed_ = FALSE;
            else if (item->itemState & ODS_DISABLED)
                disabled_ = TRUE;
        }
    } else if (item->itemAction != ODA_DRAWENTIRE) {
        return;
    }
    // The skin is drawn from the client origin, not from rcItem.
    if (CurrentLook() == Look::Skin) {
        RECT client{};
        GetClientRect(&client);
        DrawSkinLook(item->hDC, client);
    } else {
        DrawOtherLook(item->hDC, item->rcItem);
    }
}

void COwnerDrawButton::DrawSkinLook(HDC dc, const RECT& client)
{
    const State state = disabled_ ? Disabled : pressed_ ? Pressed : Normal;
    const CDib* picture = skinDibs_[state];
    const RECT& source = skinRects_[state];
    // When the text look is also set, the skin picture is skipped and only the overlay label can
    // be drawn.
    if (picture && !textLook_) {
        if (useMask_)
            DrawDibMasked(dc, picture, maskBackground_, backgroundX_, backgroundY_, maskId_, keyIndex_, 0, 0,
                          source.left, source.top);
        else
            picture->DrawRegion(dc, 0, 0, source.left, source.top, Width(source), Height(source));
    }
    if (textOverlay_)
        DrawLabel(dc, client,
                  disabled_  ? text_.disabledColor
                  : pressed_ ? text_.pressedColor
                             : text_.normalColor);
}

void COwnerDrawButton::DrawOtherLook(HDC dc, const RECT& item)
{
    const Look look = CurrentLook();
    const State state = disabled_ ? Disabled : pressed_ ? Pressed : Normal;
    // The window's enabled state follows disabled_. It is enabled here for the normal and pressed
    // states, and disabled after drawing the disabled one.
    if (state != Disabled) EnableWindow(TRUE);
    switch (look) {
    case Look::Text: {
        // The state's own background: the one the button window asked for
        // before this drawing may be the state's before it (a release is
        // drawn once the background was asked for while still pressed).
        const int brushes[3] = {text_.normalBrush, text_.pressedBrush, text_.disabledBrush};
        // Brush 5 fills nothing, leaving what is already under the button.
        if (brushes[state] != 5) FillRect(dc, &item, GetTableBrush(brushes[state]));
        const int colors[3] = {text_.normalColor, text_.pressedColor, text_.disabledColor};
        DrawLabel(dc, item, colors[state]);
        // The edge is sunken while pressed, raised otherwise, and not drawn when disabled.
        if (state != Disabled && text_.edge) {
            RECT edge = item;
            ::DrawEdge(dc, &edge, state == Pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        }
        break;
    }
    case Look::Dib: {
        // The disabled picture goes through the normal picture's mask.
        const int mask = state == Pressed ? images_.pressedMaskId : images_.normalMaskId;
        dibs_[state].DrawThroughMask(AfxGetResourceHandle(), dc, images_.background, images_.backgroundX,
                                     images_.backgroundY, static_cast<UINT>(mask), images_.keyIndex, 0, 0, 0,
                                     0);
        break;
    }
    default:
        DrawBitmapResource(dc, static_cast<UINT>(bitmapIds_[state]), item.left, item.top, palette_,
                           fixedSize_ ? fixedWidth_ : 0, fixedSize_ ? fixedHeight_ : 0);
        break;
    }
    if (state == Disabled) EnableWindow(FALSE);
}

void COwnerDrawButton::DrawLabel(HDC dc, RECT rect, int color)
{
    const int brushes[3] = {text_.normalBrush, text_.pressedBrush, text_.disabledBrush};
    const int brush = brushes[disabled_ ? Disabled : pressed_ ? Pressed : Normal];
    // RestoreDC puts back the mode, font, brush and color chosen below, so the caller's DC ends as
    // it came.
    const int saved = SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, GetTableFont(text_.font));
    SelectObject(dc, brush == 5 ? GetStockObject(NULL_BRUSH) : GetTableBrush(brush));
    SetTextColor(dc, GetTableColor(color));
    ::DrawText(dc, text_.text.c_str(), static_cast<int>(text_.text.size()), &rect, text_.format);
    RestoreDC(dc, saved);
}

void COwnerDrawButton::OnLButtonDown(UINT, POINT)
{
    ::SetCapture(GetSafeHwnd());
    if (disabled_) return;
    if (autoRepeat_) {
        // One command goes out at once and the timer sends the repeats. Default then runs the
        // button window's own press handling.
        if (owner_) ::SendMessage(owner_, WM_COMMAND, ControlId(), reinterpret_cast<LPARAM>(GetSafeHwnd()));
        SetTimer(kRepeatTimer, kRepeatMs);
    }
    SetFocus();
    Default();
}

void COwnerDrawButton::OnLButtonUp(UINT, POINT point)
{
    if (!disabled_) {
        // A toggle flips only when the release lands inside the window while this button still
        // holds capture. The point is converted to screen coordinates to match GetWindowRect.
        if (toggleMode_ && ::GetCapture() == GetSafeHwnd()) {
            RECT window{};
            GetWindowRect(&window);
            POINT at = point;
            ::ClientToScreen(GetSafeHwnd(), &at);
            if (PtInRect(&window, at)) {
                toggled_ = !toggled_;
                pressed_ = toggled_;
            }
        }
        // An auto-repeat release stops the timer and gives up capture before Default runs.
        if (autoRepeat_) {
            KillTimer(kRepeatTimer);
            ::ReleaseCapture();
        }
        Default();
    }
    // A disabled press still took capture in OnLButtonDown, so capture is released here in every
    // case.
    if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
}

void COwnerDrawButton::OnTimer(UINT_PTR id)
{
    if (id == kRepeatTimer) {
        // Killing and setting the timer on each tick restarts the kRepeatMs interval once the
        // owner has handled the synchronous step.
        KillTimer(kRepeatTimer);
        if (autoRepeat_ && owner_) ::SendMessage(owner_, WM_AUTOREPEAT_STEP, ControlId(), 0);
        SetTimer(kRepeatTimer, kRepeatMs);
    }
    Default();
}

void COwnerDrawButton::StopRepeat()
{
    KillTimer(kRepeatTimer);
}

void COwnerDrawButton::OnDestroy()
{
    StopRepeat();
    Default();
}

void COwnerDrawButton::OnKillFocus(HWND)
{
    StopRepeat();
    Default();
}

BOOL COwnerDrawButton::OnEraseBkgnd(HDC)
{
    // The erase does nothing; every pixel comes from DrawItem or from the color brush the button
    // answers.
    return TRUE;
}

// A held button that loses the mouse (a message box, a menu) gets no
// release: its repeat stops here instead of running on.
LRESULT COwnerDrawButton::OnCaptureChanged(WPARAM, LPARAM newHolder)
{
    // Only a capture passing to another window stops the repeat.
    if (HwndFromValue(static_cast<DWORD>(newHolder)) != GetSafeHwnd()) StopRepeat();
    return Default();
}

LRESULT COwnerDrawButton::OnCancelMode(WPARAM, LPARAM)
{
    // Cancel mode stops the repeat but leaves the pressed state and capture to Default.
    StopRepeat();
    return Default();
}
