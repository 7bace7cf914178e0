// CPlaybackKeyboard: the on-screen keyboard's window, mouse and painting.

#include "banks/bankdesk/midi/playback_keyboard.h"

#include "banks/bankdesk/engine/cpvosk_exception.h"
#include "banks/bankdesk/midi/midi_message_words.h"
#include "controls/dib.h"
#include "controls/gdi_tables.h"
#include "platform/afx/dc.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/input/cursor.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_types.h"

#include <algorithm>

namespace {

// Colours used by DrawPressed for a pressed key, and for the white face when no skin is drawn.
constexpr COLORREF kPressedGrey = RGB(125, 125, 125);
constexpr COLORREF kPressedBlackStrip = RGB(52, 0, 128);
constexpr COLORREF kWhiteKey = RGB(250, 248, 240);

// Each call makes its own pen; the old pen is put back before the new one is deleted, so the DC
// never holds a deleted pen.
void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour)
{
    const HPEN pen = CreatePen(PS_SOLID, 1, colour);
    const HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// FillRect does not select the brush into the DC, so the brush can be deleted right after.
void Fill(HDC dc, const RECT& r, COLORREF colour)
{
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

} // namespace

const MessageMap& CPlaybackKeyboard::ThisMessageMap()
{
    // Built once on first use; messages not listed here go on to CWnd's map.
    static const MessageMap map(&CWnd::ThisMessageMap,
                                {
                                    on::Create(&CPlaybackKeyboard::OnCreate),
                                    on::Size(&CPlaybackKeyboard::OnSize),
                                    on::EraseBkgnd(&CPlaybackKeyboard::OnEraseBkgnd),
                                    on::Paint(&CPlaybackKeyboard::OnPaint),
                                    on::LButtonDown(&CPlaybackKeyboard::OnLButtonDown),
                                    on::LButtonDblClk(&CPlaybackKeyboard::OnLButtonDblClk),
                                    on::MouseMove(&CPlaybackKeyboard::OnMouseMove),
                                    on::LButtonUp(&CPlaybackKeyboard::OnLButtonUp),
                                    on::RButtonDown(&CPlaybackKeyboard::OnRButtonDown),
                                    on::Message(WM_CAPTURECHANGED, &CPlaybackKeyboard::OnCaptureChanged),
                                    on::Destroy(&CPlaybackKeyboard::OnDestroy),
                                });
    return map;
}

CPlaybackKeyboard::~CPlaybackKeyboard()
{
    // A window that still exists is destroyed here, so OnDestroy still sends the note off for a
    // held note.
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CPlaybackKeyboard::Create(const RECT& rect, CWnd* parent, UINT id)
{
    // CS_DBLCLKS makes a quick second click arrive as WM_LBUTTONDBLCLK; without it OnLButtonDblClk
    // would never be called.
    const char* cls = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW));
    return CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE, rect, parent, id);
}

int CPlaybackKeyboard::OnCreate(CREATESTRUCT* cs)
{
    // The geometry is taken from the size at creation, and OnSize recomputes it on every resize.
    geometry_ = KeyboardGeometry::ForClientSize(cs->cx, cs->cy);
    return 0;
}

void CPlaybackKeyboard::OnSize(UINT, int width, int height)
{
    geometry_ = KeyboardGeometry::ForClientSize(width, height);
}

void CPlaybackKeyboard::SetSkin(const CDib* skin, int x, int y)
{
    skin_ = skin;
    skinX_ = x;
    skinY_ = y;
    if (GetSafeHwnd()) Invalidate(TRUE);
}

int CPlaybackKeyboard::OnNotify(UINT code, NotifyParam p1, NotifyParam)
{
    if (code != BNC_OCTAVE_CHANGED) return 0;
    // p1 points to the selector's 16-bit index; a null pointer leaves the range as it is and
    // returns 0.
    const WORD* index = ParamPointer<const WORD>(p1);
    if (index == nullptr) return 0;
    range_ = ClampOctaveRange(*index);
    RepaintKey(kOctaveLowestNote[static_cast<std::size_t>(range_)] + 24); // the middle-C mark comes or goes
    return 1;
}

int CPlaybackKeyboard::NoteAt(int x, int y) const
{
    // Capped at 127, so a click near the top of a high range still gives a valid MIDI note.
    return std::min(127, geometry_.NoteAt(x, y, LowestNote()));
}

int CPlaybackKeyboard::KeyRect(int note, RECT* rect) const
{
    return geometry_.KeyRect(note, LowestNote(), rect) ? 1 : 0;
}

int CPlaybackKeyboard::SendNote(int kind, int note, int velocity)
{
    // The channel setting 1-16 becomes the index 0-15; without an owner, setting 16 is used, which
    // gives index 15.
    const int channel = ChannelIndexOfSetting(owner_ ? owner_->GetMidiChannel() : 16);
    const BYTE d1 = static_cast<BYTE>(std::clamp(note, 0, 127));
    const BYTE d2 = static_cast<BYTE>(std::clamp(velocity, 0, 127));
    // Any kind other than note on or note off becomes control change 123 with velocity as its
    // value, and note is then unused. For example, a note on for note 60 at velocity 100 with
    // setting 1 gives data 0x643C and status 0x9000.
    MidiMessageWords words = kind == kNoteOn    ? ChannelMessage(kMidiNoteOn, channel, d1, d2)
                             : kind == kNoteOff ? ChannelMessage(kMidiNoteOff, channel, d1, d2)
                                                : ChannelMessage(kMidiControlChange, channel, kCcAllNotesOff, d2);
    try {
        // Listeners receive pointers to the two words on this stack frame, and those pointers are
        // valid only during the broadcast.
        Broadcast(BNC_KEYBOARD_NOTE, PointerParam(&words.data), PointerParam(&words.status));
        return 1;
    } catch (const CCPVoskException& error) {
        error.ReportError();
        // Only a refused note off is posted to the main window; a refused note on is only
        // reported.
        if (kind == kNoteOff && owner_) ::PostMessage(owner_->GetMainWindow(), WM_BANKDESK_MIDI_ERROR, 0, 0);
        return 0;
    }
}

void CPlaybackKeyboard::Press(POINT point)
{
    if (!geometry_.Contains(point)) return;
    ::SetCapture(GetSafeHwnd());
    const int note = NoteAt(point.x, point.y);
    // The velocity comes from the height of the press and is kept for every note of the drag that
    // follows.
    velocity_ = geometry_.VelocityAt(point.y, note, LowestNote());
    held_ = static_cast<BYTE>(note);
    sounding_ = true;
    // The key is repainted before the note goes out, so a refused note on still shows the key as
    // down until it is released.
    RepaintKey(note);
    SendNote(kNoteOn, note, velocity_);
}

void CPlaybackKeyboard::OnLButtonDown(UINT, POINT point)
{
    Press(point);
}

void CPlaybackKeyboard::OnLButtonDblClk(UINT flags, POINT point)
{
    if ((flags & MK_SHIFT) == 0) {
        Press(point); // a quick second press plays as the first did
        return;
    }
    if (!geometry_.Contains(point)) return;
    // The all notes off is sent with value 0 and the whole window is repainted; held_ is left
    // unchanged.
    SendNote(kAllNotesOff, kCcAllNotesOff, 0);
    Invalidate(TRUE);
}

void CPlaybackKeyboard::OnMouseMove(UINT flags, POINT point)
{
    // The note changes only on a left-button drag that holds a note and stays over the keys.
    if ((flags & MK_LBUTTON) == 0 || held_ == kNoNote || !geometry_.Contains(point)) return;
    const int note = NoteAt(point.x, point.y);
    if (note == held_) return;
    // ReleaseHeld(true) resets velocity_, so the value is saved first and restored for the new
    // note.
    const BYTE velocity = velocity_;
    ReleaseHeld(true);
    held_ = static_cast<BYTE>(note);
    velocity_ = velocity;
    sounding_ = true;
    RepaintKey(note);
    SendNote(kNoteOn, note, velocity_);
}

void CPlaybackKeyboard::ReleaseHeld(bool forget)
{
    if (held_ == kNoNote) return;
    const int note = held_;
    if (forget) {
        held_ = kNoNote;
        velocity_ = kNoNote;
    }
    // sounding_ is cleared before the repaint, so the key is drawn in its up position.
    sounding_ = false;
    SendNote(kNoteOff, note, kNoteOffVelocity);
    RepaintKey(note);
}

void CPlaybackKeyboard::OnLButtonUp(UINT, POINT)
{
    ReleaseHeld(true);
    // Capture is released only if this window holds it; the WM_CAPTURECHANGED that follows finds
    // held_ already cleared and sends nothing more.
    if (GetCapture() == GetSafeHwnd()) ReleaseCapture();
}

void CPlaybackKeyboard::OnRButtonDown(UINT, POINT)
{
    // The note ends but stays held: releasing the left button sends its note off once more.
    if (held_ != kNoNote && sounding_) ReleaseHeld(false);
}

LRESULT CPlaybackKeyboard::OnCaptureChanged(WPARAM, LPARAM lParam)
{
    // lParam is the window that gains the capture; when the capture goes anywhere else, the held
    // note ends and is forgotten.
    if (reinterpret_cast<HWND>(lParam) != GetSafeHwnd()) ReleaseHeld(true);
    return 0;
}

void CPlaybackKeyboard::OnDestroy()
{
    ReleaseHeld(true);
    CWnd::OnDestroy();
}

void CPlaybackKeyboard::RepaintKey(int note)
{
    if (!GetSafeHwnd()) return;
    RECT key{};
    KeyRect(note, &key);
    // When KeyRect gives no rectangle, there is nothing to repaint.
    if (key.right <= key.left) return;
    // Grown by 2 pixels on each side to cover the pressed-key lines and the 2-pixel strip above a
    // black key.
    InflateRect(&key, 2, 2);
    ::InvalidateRect(GetSafeHwnd(), &key, TRUE);
}

BOOL CPlaybackKeyboard::OnEraseBkgnd(HDC)
{
    return TRUE; // OnPaint covers everything
}

void CPlaybackKeyboard::OnPaint()
{
    CPaintDC paint(this);
    const HDC dc = paint.GetSafeHdc();
    RECT client{};
    GetClientRect(&client);
    // The client is first filled black, then covered with the skin or a plain white face, and the
    // keys are drawn over it; because of this, OnEraseBkgnd skips the erase.
    Fill(dc, client, RGB(0, 0, 0));
    if (skin_ && !skin_->IsEmpty()) {
        // The skin stops 2 pixels short of the bottom, which leaves a black line there.
        skin_->DrawRegion(dc, 0, 0, skinX_, skinY_, client.right, client.bottom - 2);
    } else {
        const KeyboardGeometry& g = geometry_;
        Fill(dc, RECT{g.left, g.top, g.right - 1, g.bottom}, kWhiteKey);
    }
    DrawKeys(dc);
    if (held_ != kNoNote && sounding_) DrawPressed(dc, held_);
}

void CPlaybackKeyboard::DrawKeys(HDC dc) const
{
    const KeyboardGeometry& g = geometry_;
    for (int i = 0; i < kWhiteKeyCount; ++i) {
        const int x = g.left + i * g.whiteWidth;
        Line(dc, x, g.top, x, g.bottom, RGB(0, 0, 0));
    }
    // The sharps of C, D, F, G and A in each full octave; C, D and F in the last.
    for (int n = 0; n <= 43; ++n) {
        if (!KeyboardGeometry::IsBlack(LowestNote() + n, LowestNote())) continue;
        RECT key{};
        g.KeyRect(LowestNote() + n, LowestNote(), &key);
        // The rectangle is moved up 2 pixels so that each black key reaches above the top edge of
        // the white keys.
        key.top -= 2;
        Fill(dc, key, RGB(0, 0, 0));
    }
    // The middle-C mark is a black square on white key kMiddleCKey, drawn only in the default
    // range. For example, with 12-pixel keys the inset is 4, so the mark is 4 pixels wide and its
    // bottom sits 6 pixels above the keyboard's bottom.
    if (range_ == kDefaultOctaveRange) {
        const int inset = g.whiteWidth / 4 + 1;
        const int left = g.left + kMiddleCKey * g.whiteWidth + inset;
        const int right = g.left + (kMiddleCKey + 1) * g.whiteWidth - inset;
        const int bottom = g.bottom - (g.whiteWidth / 4 + 3);
        Fill(dc, RECT{left, bottom - (right - left), right, bottom}, RGB(0, 0, 0));
    }
}

void CPlaybackKeyboard::DrawPressed(HDC dc, int note) const
{
    RECT key{};
    // KeyRect returns 1 for a white key; a black key is drawn only when its rectangle is not
    // empty.
    if (KeyRect(note, &key)) {
        // The key pressed down: its front edge shows as lines of light and shade.
        Line(dc, key.left + 2, key.bottom - 1, key.right - 1, key.bottom - 1, RGB(255, 255, 255));
        Line(dc, key.left + 2, key.bottom - 2, key.right - 1, key.bottom - 2, RGB(0, 0, 0));
        Line(dc, key.left + 2, key.bottom - 3, key.right - 1, key.bottom - 3, kPressedGrey);
        Line(dc, key.left + 1, key.top, key.left + 1, key.bottom - 3, kPressedGrey);
    } else if (key.right > key.left) {
        Line(dc, key.left, key.bottom - 1, key.right, key.bottom - 1, RGB(0, 0, 0));
        Line(dc, key.left, key.bottom - 2, key.right, key.bottom - 2, RGB(0, 0, 0));
        Fill(dc, RECT{key.left, key.top - 2, key.right, key.top}, kPressedBlackStrip);
        Fill(dc, RECT{key.left + 1, key.bottom - 6, key.right - 1, key.bottom - 2}, RGB(60, 60, 60));
    }
}
