#pragma once
// What the bank engine binding and its error box read of the bank manager's
// main dialog (CBankdeskDlg implements it): the MIDI settings at the moment a
// message is sent, the synthesizer mode shown, the window that owns what the
// binding shows, and the "release the MIDI devices when the application
// loses focus" preference, which the binding switches off while a window of
// its own takes the focus.
//
// The MIDI figures are read on whichever thread sends a message (the main
// thread or the MIDI input thread) without a lock; the main dialog writes
// them on its own thread only. Everything else runs on the main thread.

#include "platform/win/core/window_types.h"

class CDib;

class IBankdeskOwner {
  public:
    // The MIDI channel of the MIDI input settings, 1-16.
    virtual int GetMidiChannel() const = 0;
    // TRUE while all MIDI output goes to that channel.
    virtual BOOL IsSingleChannel() const = 0;
    // The MIDI output flag: while FALSE nothing is sent to the synthesizer.
    virtual BOOL IsMidiOutputOn() const = 0;
    // The index of the synthesizer mode selected in the mode combo, -1 for none.
    virtual int GetSelectedSynthMode() const = 0;
    // The main window (owner of boxes and dialogs, receiver of posted messages).
    virtual HWND GetMainWindow() const = 0;
    // Sets the ReleaseMIDIDriver preference; answers its previous value.
    virtual BOOL SetReleaseMidiDriver(BOOL release) = 0;
    // The bank manager's skin picture, which the dialogs paint from; null
    // while there is none.
    virtual const CDib* GetSkin() const = 0;

  protected:
    ~IBankdeskOwner() = default;
};

// The window messages posted to the main dialog (WM_USER + 0x103 to 0x106).
// WM_BANKDESK_PROGRAM_CHANGE: MIDI input selected a program (wParam program,
// lParam bank, both 16-bit; bank 0xFFFF when none was received).
constexpr UINT WM_BANKDESK_PROGRAM_CHANGE = 0x503;
// WM_BANKDESK_MIDI_ERROR: a MIDI message could not be sent (both parameters 0).
constexpr UINT WM_BANKDESK_MIDI_ERROR = 0x504;
// WM_BANKDESK_MIDI_OUT_OPENED: the synthesizer's MIDI output port has opened
// (both parameters 0).
constexpr UINT WM_BANKDESK_MIDI_OUT_OPENED = 0x505;
// WM_BANKDESK_OPEN_SHELL_FILE: a snapshot named to the program waits to be
// loaded (both parameters 0).
constexpr UINT WM_BANKDESK_OPEN_SHELL_FILE = 0x506;

// The bank manager's caption of its message boxes.
inline constexpr char kBankdeskCaption[] = "Qor Zarn SoundFont Bank Manager";
