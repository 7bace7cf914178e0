#pragma once
// What the standard controls share: their state kept behind window data
// offset 0, the font they draw with, notifying the parent, and drawing text
// in the one system face.

#include "platform/gdi/gdi.h"
#include "platform/win/controls/control_types.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/painting/paint.h"

#include <optional>
#include <string>

namespace win_controls {

// Bytes of window data each control class keeps: a pointer to its state.
constexpr int kControlExtraBytes = static_cast<int>(sizeof(void*));

// A held press repeats as a key does: once after kPressRepeatDelay ms, then
// every kPressRepeatInterval ms, on the control's timer kPressRepeatTimer
// (the trackbar's page steps, the up-down control's arrows).
constexpr UINT_PTR kPressRepeatTimer = 1;
constexpr UINT kPressRepeatDelay = 400;
constexpr UINT kPressRepeatInterval = 100;

template <class State> State* StateOf(HWND hwnd)
{
    return reinterpret_cast<State*>(GetWindowLongPtr(hwnd, 0));
}

// Creates the state on WM_NCCREATE and deletes it on WM_NCDESTROY; answers
// the state for every other message (nullptr before creation).
template <class State> State* TrackState(HWND hwnd, UINT msg)
{
    if (msg == WM_NCCREATE) {
        auto* state = new State();
        SetWindowLongPtr(hwnd, 0, reinterpret_cast<LONG_PTR>(state));
        return state;
    }
    auto* state = StateOf<State>(hwnd);
    if (msg == WM_NCDESTROY && state) {
        SetWindowLongPtr(hwnd, 0, 0);
        delete state;
        return nullptr;
    }
    return state;
}

// The font a control draws with when none was set: the GUI font.
HFONT DefaultControlFont();

// Sends WM_COMMAND (id, code) from the control to its parent.
void NotifyParent(HWND control, WORD code);

DWORD StyleOf(HWND hwnd);
std::string TextOf(HWND hwnd);

// Calls the control's painter between BeginPaint and EndPaint with the
// control's font selected.
template <class Paint> void PaintControl(HWND hwnd, HFONT font, Paint&& paint)
{
    PAINTSTRUCT ps{};
    HDC hdc = BeginPaint(hwnd, &ps);
    if (!hdc) return;
    HGDIOBJ old = SelectObject(hdc, font ? font : DefaultControlFont());
    paint(hdc);
    SelectObject(hdc, old);
    EndPaint(hwnd, &ps);
}

// Draws a label in the button text colour (grey when disabled), transparent.
// With `parentColors` it keeps the text colour and background mode the parent
// set on hdc (see AskParentForColors); grey still marks a disabled label.
void DrawLabel(HDC hdc, const std::string& text, RECT box, UINT format, bool enabled,
               bool parentColors = false);

// Asks the parent of `control` for its colours with `message`
// (WM_CTLCOLORSTATIC, WM_CTLCOLOREDIT, ...): hdc in wParam, the control in
// lParam, hdc holding the system's default colours for that message first.
// Answers the parent's brush, or nullptr when it gives none, in which case
// hdc's colours are the defaults again.
HBRUSH AskParentForColors(HWND control, UINT message, HDC hdc);

// Fills `box` with the parent's brush, or with the system colour without one.
void FillBackground(HDC hdc, const RECT& box, HBRUSH parentBrush, int colorIndex);

// Asks the parent of `control` for its colours (WM_CTLCOLORLISTBOX and the
// like) with hdc's colours set to the window defaults first. Fills `box`
// with the parent's brush, or with COLOR_WINDOW when it gives none, and
// answers the text colour to draw with.
COLORREF FillWithParentColors(HWND control, UINT message, HDC hdc, const RECT& box);

// Fills with a system colour.
void FillSys(HDC hdc, const RECT& box, int colorIndex);

// The row a navigation key (up, down, home, end, page up, page down) moves to
// from row cur (-1: none) in a list of rows 0 to last that shows page rows at
// once; nullopt for any other key. The result may lie outside the list.
std::optional<int> NavigationTarget(WPARAM key, int cur, int last, int page);

// Registers one control class unless it exists already.
void RegisterControlClass(const char* name, WNDPROC proc, UINT style = 0);

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ListViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

} // namespace win_controls
