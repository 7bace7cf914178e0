#pragma once
// COwnerDrawButton: the push or toggle button used all over the mixer (strip
// buttons, command buttons, the numeric control's spin buttons, the
// editors' Save, Load and Presets). A standard button with the BS_OWNERDRAW
// style that draws itself, when its owner reflects WM_DRAWITEM to it, in one
// of four looks: pictures cut from the skin (optionally through a mask, with
// a text over them), whole bitmap resources, DIBs through masks over a
// background, or a text with a raised or sunken edge. It shows three states
// (normal, pressed, disabled; disabled wins), can act as a toggle, and can
// repeat: while held it sends its owner WM_AUTOREPEAT_STEP every 250 ms.
// A repeat stops on the release, on WM_KILLFOCUS and when the button loses
// the mouse capture. User-interface thread only.

#include "controls/dib.h"
#include "controls/skin_layout.h"
#include "platform/afx/wnd.h"

#include <string>

struct ControlTestAccess;

// Sent to a held auto-repeat button's owner on each step: wParam the
// button's control id, lParam 0.
constexpr UINT WM_AUTOREPEAT_STEP = WM_USER + 0x64;

// The DIB look's pictures, copied whole by SetDibImages.
struct ButtonDibImages {
    int normalId = 0; // bitmap resources (16-bit ids); 0: none
    int pressedId = 0;
    int disabledId = 0;
    int dibLook = 0;       // 1: the button draws in the DIB look
    int pressedMaskId = 0; // the mask of the pressed picture
    int normalMaskId = 0;  // the mask of the normal and disabled pictures
    int keyIndex = SkinKeyIndex;
    int unused = 0;      // a value the button does not read
    int backgroundX = 0; // where the button lies in the background
    int backgroundY = 0;
    CDib* background = nullptr;
};

struct ButtonTextStyle {
    std::string text;
    int font = FontArial16Bold;
    int normalColor = ColorWhite;
    int pressedColor = ColorBlack;
    int disabledColor = ColorGrey;
    int normalBrush = ColorGrey; // brush indices; 5 stands for the null brush
    int pressedBrush = ColorGrey;
    int disabledBrush = ColorSilver;
    int edge = 1; // 1: a raised edge, sunken while pressed
    UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
};

class COwnerDrawButton : public CWnd {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    static constexpr UINT_PTR kRepeatTimer = 1001;
    static constexpr UINT kRepeatMs = 250;

    COwnerDrawButton();
    // The bitmap look with these resource ids.
    COwnerDrawButton(int normalId, int pressedId, int disabledId);
    ~COwnerDrawButton() override;

    // Adds BS_OWNERDRAW and creates the button at (x, y) in the owner: the
    // skin look takes the normal skin rectangle's size; the text look the
    // text's extent in its font with 2 pixels on every side (the window
    // starting at x - 2, y - 2); the DIB look the normal picture's size; the
    // bitmap look the fixed size, else the normal bitmap's. The owner gets
    // the commands and repeat steps.
    BOOL Create(CWnd* owner, UINT id, int x, int y, DWORD style);

    // The bitmap look at a fixed size (0: the picture's own), resizing the
    // window at its place; the skin look and the mask go off.
    void SetSize(int width, int height);
    // The bitmap look with these ids; the DIB, skin, text and overlay looks
    // go off and the key index comes back to 253.
    void SetBitmaps(int normalId, int pressedId, int disabledId);
    // The DIB look's record; its pictures are copied from the current
    // resource module (a missing one stays empty). Skin and text go off.
    void SetDibImages(const ButtonDibImages* images);
    // The skin look: each state's picture is its rectangle of its DIB (a
    // state without a DIB draws nothing), through mask `maskId` over the
    // mask background at (backgroundX, backgroundY) when useMask is set.
    void SetSkin(CDib* normal, const RECT* normalRect, CDib* pressed, const RECT* pressedRect, CDib* disabled,
                 const RECT* disabledRect, CDib* maskBackground, UINT maskId, int keyIndex, int backgroundX,
                 int backgroundY, BOOL useMask);
    // The text look on or off, with that style (the format gets DT_VCENTER
    // and DT_SINGLELINE).
    void SetTextStyle(BOOL textLook, const ButtonTextStyle* style);
    // A text drawn over the skin look's picture, with the same style handling.
    void SetTextOverlay(BOOL overlay, const ButtonTextStyle* style);
    // Both ignored unless the text look or the overlay is on; -1 keeps a colour.
    void SetText(const std::string& text);
    void SetTextColors(int normal, int pressed, int disabled);
    const std::string& GetText() const { return text_.text; }

    // A click flips the pressed state from now on (starting released).
    void SetToggleMode();
    BOOL IsToggleMode() const { return toggleMode_; }
    void SetPressed(BOOL pressed);
    BOOL IsPressed() const { return pressed_; }
    // The flag only: the next paint enables or disables the window to match
    // (except in the skin look, which leaves the window enabled and ignores
    // presses while the flag is set).
    void SetDisabled(BOOL disabled) { disabled_ = disabled; }
    BOOL IsDisabled() const { return disabled_; }
    void SetAutoRepeat(BOOL repeat) { autoRepeat_ = repeat; }
    void SetPalette(HPALETTE palette) { palette_ = palette; }

    BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // The owner-draw entry, from the reflected WM_DRAWITEM.
    virtual void DrawItem(DRAWITEMSTRUCT* item);

  protected:
    void OnLButtonDown(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    void OnKillFocus(HWND next);
    BOOL OnEraseBkgnd(HDC dc);
    LRESULT OnCaptureChanged(WPARAM, LPARAM newHolder);
    LRESULT OnCancelMode(WPARAM, LPARAM);

  private:
    friend struct ControlTestAccess;

    enum class Look { Bitmap, Dib, Skin, Text };
    Look CurrentLook() const;
    void DrawSkinLook(HDC dc, const RECT& client);
    void DrawOtherLook(HDC dc, const RECT& item);
    void DrawLabel(HDC dc, RECT rect, int color);
    void StopRepeat();
    UINT ControlId() const;

    HWND owner_ = nullptr;
    BOOL pressed_ = FALSE;
    BOOL toggleMode_ = FALSE;
    BOOL toggled_ = FALSE;
    BOOL disabled_ = FALSE;
    BOOL autoRepeat_ = FALSE;
    HPALETTE palette_ = nullptr;
    // The bitmap look.
    int bitmapIds_[3] = {0, 0, 0}; // normal, pressed, disabled
    BOOL fixedSize_ = FALSE;
    int fixedWidth_ = 0;
    int fixedHeight_ = 0;
    // The DIB look.
    ButtonDibImages images_;
    CDib dibs_[3];
    // The skin look.
    BOOL skin_ = FALSE;
    CDib* skinDibs_[3] = {nullptr, nullptr, nullptr};
    RECT skinRects_[3]{};
    BOOL useMask_ = FALSE;
    CDib* maskBackground_ = nullptr;
    UINT maskId_ = 0;
    int keyIndex_ = SkinKeyIndex;
    int backgroundX_ = 0;
    int backgroundY_ = 0;
    // The text look and the overlay.
    BOOL textLook_ = FALSE;
    BOOL textOverlay_ = FALSE;
    ButtonTextStyle text_;
};
