// The bank manager's error codes, their messages as Banktext words them, and
// the error box.

#include "banks/bankdesk/engine/tests/engine_test_support.h"

#include "banks/bankdesk/testing/banktext_loaded.h"
#include "platform/win/dialogs/ui_script.h"

namespace {

// Every message text comes from Banktext, so the fixture loads it for each test.
class ErrorTexts : public EngineTest {
  protected:
    BanktextLoaded banktext;
};

// Several codes share one text. A code with no text of its own, 106 or a negative one, gets the
// generic sentence with the number put in.
TEST_F(ErrorTexts, EveryCodeHasItsMessageWordForWord)
{
    // Stops the test at once when Banktext did not load, because every expected text depends on
    // it.
    ASSERT_TRUE(banktext);
    // The texts are compared exactly, including their odd punctuation ("format.!", "memory!.") and
    // the double spaces. Any change to a Banktext string has to be made here too.
    const std::string drivers = "The Qor Zarn Drivers are not properly installed.";
    const std::string format = "The selected file contains unrecognized format.!\n\nCurrent operation will be aborted.";
    const std::string unavailable = "Your Qor Zarn is not available.";
    const std::string systemMemory = "Insufficient System Memory.";
    const std::string cardMemory = "Your Qor Zarn has insufficient memory!.\n\nCurrent operation will be aborted.";
    const struct {
        int code;
        std::string text;
    } cases[] = {
        {101, drivers},
        {112, drivers},
        {113, drivers},
        {1029, drivers},
        {107, format},
        {108, format},
        {111, "\nError Accessing this file.\nYou must use a different file name."},
        {115, "This SoundFont Bank refers to ROM samples which are not accessible to VirUrev."},
        {201, unavailable},
        {202, unavailable},
        {203, "Insufficient Resource(s)."},
        {204, systemMemory},
        {32771, systemMemory},
        {205, cardMemory},
        {32778, cardMemory},
        {206, "Change in Effect Type not allowed."},
        {803, "Error activating Effects Setup."},
        {32777, "Invalid Sample."},
        {32780, "Invalid Preset."},
        {995, "Unable to load all settings of the snapshot. Some associated files/presets may be missing."},
        {996, "Invalid Snapshot file format."},
        {997,
         "The file VIRUREV8.SF2 is not available in your windows system directory. As a result the following "
         "synth modes 8M Standard and  8M-GM Off, will not be available for selection."},
        {998,
         "The file VIRUREV.SF2 is not available in your windows system directory. As a result the following "
         "synth modes 2M Standard, 2M General MIDI, 2M MT-32 and  2M-GM Off, will not be available for "
         "selection."},
        {999,
         "The Qor Zarn MIDI Device is not available or acquired by some other device. Please free the device "
         "and try again."},
        {1031, "The path of this file is longer than the 259 bytes the synthesizer takes. Move the file to a "
               "folder with a shorter path, or give it a shorter name."},
        {106, "An Error occurred with Error Code No - 106 ."},
        {-5, "An Error occurred with Error Code No - -5 ."},
    };
    // Streaming the code into the failure message shows which case differed.
    for (const auto& c : cases)
        EXPECT_EQ(CCPVoskException(c.code).GetErrorMessage(), c.text) << c.code;
}

// ReportError shows one MB_OK | MB_ICONERROR box with the manager's caption and GetErrorMessage's
// text, owned by the main window.
TEST_F(ErrorTexts, TheBoxIsOwnedByTheMainWindowAndReleasesNoMidiDevice)
{
    ASSERT_TRUE(banktext);
    CCPVoskException(205).ReportError();
    const auto boxes = win_script::MessageBoxesAsked();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, owner.GetSafeHwnd());
    EXPECT_EQ(boxes[0].caption, "Qor Zarn SoundFont Bank Manager");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    // The box text is the same as GetErrorMessage for the same code, so the two cannot drift
    // apart.
    EXPECT_EQ(boxes[0].text, CCPVoskException(205).GetErrorMessage());
    // Switched off while the box was up, and back on after.
    EXPECT_EQ(owner.releaseChanges, (std::vector<BOOL>{FALSE, TRUE}));
}

// Code 999 is shown only the first time in a run; its repeat asks for no box, while a different
// code such as 998 still gets one.
TEST_F(ErrorTexts, TheMidiDeviceErrorIsShownOnceInARun)
{
    ASSERT_TRUE(banktext);
    CCPVoskException(999).ReportError();
    CCPVoskException(999).ReportError();
    CCPVoskException(998).ReportError();
    const auto boxes = win_script::MessageBoxesAsked();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, CCPVoskException(999).GetErrorMessage());
    EXPECT_EQ(boxes[1].text, CCPVoskException(998).GetErrorMessage());
}

// Copying keeps the code, and Raised catches the thrown value by const reference and returns the
// same code.
TEST_F(ErrorTexts, ThrownByValueCaughtByReferenceCopiesTheCode)
{
    const CCPVoskException original(32780);
    CCPVoskException copy = original;
    EXPECT_EQ(copy.GetCode(), 32780);
    EXPECT_EQ(Raised([] { throw CCPVoskException(115); }), 115);
}

} // namespace
