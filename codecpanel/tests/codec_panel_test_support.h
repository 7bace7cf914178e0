#pragma once
// What the codec panel's tests share: a fresh window system and an open
// card device for each case, the codec register writes read back from the
// device's requests, and a person's hands on the dialog.

#include "codecpanel/codec_panel_dlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace codecpanel_tests {

// One codec register write as the card device received it.
struct CodecWrite {
    BYTE reg = 0;
    WORD value = 0;
    bool operator==(const CodecWrite&) const = default;
};
std::ostream& operator<<(std::ostream& out, const CodecWrite& write);

// The register writes among the device's requests since they were last
// cleared, in order.
std::vector<CodecWrite> CodecWrites();
// A register of the simulated card's codec.
WORD CodecRegister(BYTE reg);

// Changes the simulated card as a person does, with the card console
// (plug, unplug, enable, disable) in a process of its own.
void RunCardCommand(const char* command);

// Where the program keeps its settings, and every value stored there by name.
constexpr const char kPanelSettingsKey[] = "Software\\Orvane\\Codecpanel\\Default";
std::map<std::string, DWORD> StoredValues();

// The registers of one ApplySettings, in the order they are written.
const std::vector<BYTE>& PanelWriteOrder();

class CodecPanelTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the dialog modally with the given settings; each step acts inside
    // the running modal dialog (a nested about box takes the next one).
    INT_PTR RunPanel(CCodecPanelDlg& dlg, std::vector<std::function<void(HWND)>> steps);
};

// The panel dialog object behind its window.
CCodecPanelDlg& Panel(HWND dialog);
HWND Item(HWND dialog, int id);
// Handles what waits in the queue as the dialog's loop does.
void Settle(HWND dialog);
// A click in the middle of a control.
void ClickItem(HWND dialog, int id);
// A person moves a slider to a position: a click on its thumb, then Home
// and the Down key as often as needed.
void MoveSlider(HWND dialog, int index, int position);
int SliderPosition(HWND dialog, int index);
bool Checked(HWND dialog, int id);
// Alt+Space, which opens the system menu.
void OpenSystemMenu();
// Writes the top-level window's picture to ZARN_SCREENSHOTS (else the test
// temporary folder) as `name`.
void Look(HWND topLevel, const std::string& name);

} // namespace codecpanel_tests
