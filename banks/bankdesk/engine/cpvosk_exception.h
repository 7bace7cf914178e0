#pragma once
// CCPVoskException: the bank manager's one exception. It carries a result
// code of the bank engine (ZarnManagerResult) or one of the bank manager's
// own (BankdeskErrorCode), maps each code to the message the user sees (texts
// of Banktext) and shows it. Thrown by value, caught by reference; the
// engine binding throws it for every request the engine refuses, and the
// caller nearest the user reports it.

#include "platform/base/types.h"

#include <string>

// The bank manager's own codes.
enum BankdeskErrorCode : int {
    BDE_NOT_A_SOUND_FILE = 107,       // neither SoundFont nor WAVE, given as a user instrument
    BDE_SNAPSHOT_PARTLY_LOADED = 995, // some files of a bank snapshot were missing
    BDE_BAD_SNAPSHOT = 996,           // not a bank snapshot
    BDE_NO_FACTORY_8M_BANK = 997,     // VIRUREV8.SF2 is not in the system folder
    BDE_NO_FACTORY_2M_BANK = 998,     // VIRUREV.SF2 is not in the system folder
    BDE_MIDI_DEVICE_UNAVAILABLE = 999,
    BDE_ENGINE_MISSING = 1029,          // the engine library or its entry point is missing
    BDE_SOUNDFONT_OFF_THE_LISTS = 1030, // a SoundFont bank dropped on the dialog, not on a slot's list
    BDE_PATH_TOO_LONG = 1031,           // a file whose path the synthesizer cannot hand back whole
};

class CCPVoskException {
  public:
    explicit CCPVoskException(int code) : code_(code) {}
    virtual ~CCPVoskException() = default;
    CCPVoskException(const CCPVoskException&) = default;
    CCPVoskException& operator=(const CCPVoskException&) = default;

    int GetCode() const { return code_; }

    // The message of the code: a text of Banktext, or for a code without one
    // "An Error occurred with Error Code No - %d ." with the code.
    std::string GetErrorMessage() const;

    // Shows the message in an error box owned by the main window (none
    // before there is one), captioned kBankdeskCaption, with the main
    // dialog's ReleaseMIDIDriver preference off while it is up. A file the
    // error is about (not empty) is named first, on a line of its own. Code
    // 999 is shown the first time only in a program's run. On the main thread.
    void ReportError(const std::string& file = {}) const;

    // The Banktext text id of a code's message; 0 for a code that has none.
    static UINT MessageTextId(int code);

  private:
    int code_;
};
