#pragma once
// What the remote control's dialog tests share: the recording fake of
// IZarnVarimix in place of the engine server, virtual MIDI devices (a
// keyboard whose messages reach the program's real input callback on the
// device's own thread, a synth that records what the program sends), the
// settings file written before a start, the main dialog made modeless and
// its queue handled until empty after each injected message, and a
// person's hands on the pages' sliders, spins and lists.

#include "midiremote/remote_dlg.h"
#include "midiremote/slider_page.h"

#include "platform/media/virtual_midi.h"
#include "server/testing/recording_varimix.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace midiremote_tests {

DWORD Pack(BYTE status, BYTE data1, BYTE data2);

// The short messages a device received, in order.
std::vector<DWORD> Messages(const VirtualMidiOutput& device);

// Writes "key=value" lines into the settings file before the start.
void WriteSettings(const std::string& section, const std::map<std::string, int>& values);
// The settings file's text; empty when there is none.
std::string SettingsText();

class RemoteDialogTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the main dialog (modeless, as the modal loop would show it) and
    // handles its queue.
    CRemoteDlg& Start();
    // Closes it through WM_CLOSE, as the close box does, and destroys it.
    void Close();

    // Plays the message on the keyboard, waits until the program's input
    // callback handled it, then handles the dialog's queue until empty.
    void Play(DWORD message);
    // Handles what waits in the queue as the dialog's loop does.
    void Settle();

    HWND Dialog() const { return dialog->GetSafeHwnd(); }
    CSliderPage& Page(int number) const;
    HWND PageItem(int number, int id) const;

    // A slider move as the trackbar reports it: the position set, then one
    // WM_VSCROLL TB_THUMBPOSITION to the page.
    void MoveSlider(int page, size_t column, int v);
    int SliderValueShown(int page, size_t column) const; // 127 - position
    std::string LabelShown(int page, size_t column) const;
    std::string ItemText(int page, int id) const;
    // A click on the upper or lower arrow of a spin.
    void ClickSpin(HWND dialogOrPage, int spinId, bool up);
    // A list's selection changed as a person's choice does it.
    void ChooseInList(HWND owner, int listId, int index);
    void ChoosePage(int number) { ChooseInList(Dialog(), 1001, number - 1); }
    // Writes the dialog's picture to ZARN_SCREENSHOTS (else the test's
    // temporary folder).
    void Look(const std::string& name);

    ComPtr<varimix_testing::CRecordingVarimix> fake = varimix_testing::CRecordingVarimix::Create();
    std::unique_ptr<VirtualMidiInput> keyboard;
    std::unique_ptr<VirtualMidiOutput> synth;
    std::unique_ptr<CRemoteDlg> dialog;
    bool engineReachable = true;
};

} // namespace midiremote_tests
