#pragma once
// Dialog data exchange: a dialog's DoDataExchange lists, per control, the
// field it shows (DDX_ functions) and the checks the value must pass (DDV_
// functions, right after the DDX_ call of their control). Filling the
// controls (UpdateData(FALSE)) writes each field's text or state; taking
// them back (UpdateData(TRUE)) parses and checks each in order and stops at
// the first refusal: the user is told in a message box, the refused control
// gets the focus (an edit's text selected), and UpdateData answers FALSE.
//
// Texts told: "Please enter an integer.", "Please enter a positive
// integer.", "Please enter a number.", "Please enter an integer between
// %d and %d.", "Please enter a number between %g and %g.", "Please enter
// no more than %d characters.".

#include "platform/afx/afx_string.h"
#include "platform/base/types.h"
#include "platform/win/core/window_types.h"

#include <string>

class CWnd;

// Thrown by CDataExchange::Fail, caught by UpdateData.
struct DataExchangeRefused {};

class CDataExchange {
  public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : dialog_(dialog), save_(saveAndValidate != FALSE) {}

    bool Saving() const { return save_; }
    CWnd* Dialog() const { return dialog_; }
    // The control with this id (remembered for a refusal); a missing control
    // is a fault of the dialog's template and refuses the exchange.
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    // Tells nothing itself: focuses the last prepared control and ends the exchange.
    [[noreturn]] void Fail();
    HWND LastControl() const { return lastControl_; }

  private:
    CWnd* dialog_;
    bool save_;
    HWND lastControl_ = nullptr;
    bool lastIsEdit_ = false;
};

void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, long& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
void DDX_Text(CDataExchange* dx, int id, CString& value);
// A check box: 0 unchecked, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* dx, int id, int& value);
// The radio group that starts at control `id`: the index of the checked
// button in the group, -1 for none.
void DDX_Radio(CDataExchange* dx, int id, int& value);
// Links a control object to the dialog's control (subclassing it) the
// first time; nothing when already linked.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

void DDV_MinMaxInt(CDataExchange* dx, int value, int minimum, int maximum);
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minimum, UINT maximum);
void DDV_MinMaxDouble(CDataExchange* dx, double value, double minimum, double maximum);
// Also limits the edit to that many characters when the controls are filled.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maximum);

// The selected entry of a combo box (-1: none).
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
// The selected entry of a list box (-1: none).
void DDX_LBIndex(CDataExchange* dx, int id, int& index);
// The position of a trackbar.
void DDX_Slider(CDataExchange* dx, int id, int& value);
