#pragma once
// CPlaybackKeyboard: the small piano ("Playback Key Board") on which the
// user auditions the loaded sounds with the mouse. A child window over the
// main dialog's static 1006 (id 0xFFFE) showing 26 white keys of the octave
// range the octave selector chose (notification 17). A press plays a note
// with a velocity by the height it hit, a drag across the keys plays each
// key in turn with the first press's velocity, releasing the button ends
// the note, Shift with a double click sends all notes off. Every note
// leaves as notification 33 (BNC_KEYBOARD_NOTE) to the controller state;
// a refused note off is reported to the main dialog (WM_BANKDESK_MIDI_ERROR).
// A held note is released when the keyboard loses the mouse capture or is
// destroyed, so no note sticks. User-interface thread.

#include "banks/bankdesk/engine/bankdesk_owner.h"
#include "banks/bankdesk/midi/keyboard_geometry.h"
#include "banks/bankdesk/model/bank_notifier.h"
#include "platform/afx/wnd.h"

class CDib;

constexpr UINT kKeyboardWindowId = 0xFFFE;
constexpr BYTE kNoNote = 255;
// The velocity every note off carries.
constexpr BYTE kNoteOffVelocity = 127;

class CPlaybackKeyboard : public CWnd, public CBankNotifier, public IBankListener {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    enum NoteKind { kNoteOn = 0, kNoteOff = 1, kAllNotesOff = 2 };

    CPlaybackKeyboard() = default;
    ~CPlaybackKeyboard() override;

    // A visible child window `id` of parent over rect (parent's client coordinates).
    BOOL Create(const RECT& rect, CWnd* parent, UINT id = kKeyboardWindowId);
    // The main dialog: the MIDI channel and the window told of a refused note off.
    void SetOwner(IBankdeskOwner* owner) { owner_ = owner; }
    // The skin and the point of it under the keyboard's top-left corner
    // (the white keys are part of the picture).
    void SetSkin(const CDib* skin, int x, int y);

    // Code 17 (BNC_OCTAVE_CHANGED): the new range index, held to the table.
    int OnNotify(UINT code, NotifyParam p1, NotifyParam p2) override;

    int NoteAt(int x, int y) const;
    // 1 for a white key, 0 for a black one.
    int KeyRect(int note, RECT* rect) const;
    // Notification 33 with the message of kind (note on, note off, all notes
    // off with `velocity` as its value); 1 sent, 0 refused (reported).
    int SendNote(int kind, int note, int velocity);

    int GetRange() const { return range_; }
    int LowestNote() const { return kOctaveLowestNote[static_cast<std::size_t>(range_)]; }
    BYTE GetHeldNote() const { return held_; }
    const KeyboardGeometry& Geometry() const { return geometry_; }

  protected:
    int OnCreate(CREATESTRUCT* cs);
    void OnSize(UINT kind, int width, int height);
    BOOL OnEraseBkgnd(HDC dc);
    void OnPaint();
    void OnLButtonDown(UINT flags, POINT point);
    void OnLButtonDblClk(UINT flags, POINT point);
    void OnMouseMove(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
    void OnRButtonDown(UINT flags, POINT point);
    LRESULT OnCaptureChanged(WPARAM, LPARAM);
    void OnDestroy();

  private:
    void Press(POINT point);
    // Note off for the held note and its key repainted; the note stays held
    // when `forget` is false.
    void ReleaseHeld(bool forget);
    void RepaintKey(int note);
    void DrawKeys(HDC dc) const;
    void DrawPressed(HDC dc, int note) const;

    IBankdeskOwner* owner_ = nullptr;
    const CDib* skin_ = nullptr;
    int skinX_ = 0;
    int skinY_ = 0;
    KeyboardGeometry geometry_{};
    int range_ = kDefaultOctaveRange;
    BYTE held_ = kNoNote;
    BYTE velocity_ = kNoNote;
    bool sounding_ = false; // the held note has not had its note off yet
};
