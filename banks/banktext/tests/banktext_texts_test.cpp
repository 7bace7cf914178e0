// Every text of the library stands under its id exactly as the bank
// manager shows it, blanks and spellings included; the three parts of the
// credits text are there; an id the library lacks gives no text.

#include "banks/banktext/tests/banktext_test.h"

#include <vector>

namespace {

// One expected string resource: its id and its exact text.
struct TextCase {
    // The list keeps ids ascending and each id appears once; the tests look up each id on its own
    // and do not rely on that order.
    UINT id;
    // The text as UTF-8, compared byte for byte. Doubled blanks (as in "Snapshot  (*.sbs)" or "all
    // open"), leading and trailing line breaks, and the spelling of each word are all part of the
    // expected value.
    const char* text;
};

// The bank manager's 175 texts ("\n" a line break).
const std::vector<TextCase>& Texts()
{
    // A function-local static, built once on first use, so no static initialisation order matters.
    // Texts that repeat under different ids, such as 137 and 138 or 1018 and 1020, are checked
    // under each id separately. printf-style markers such as %03d and %s, the '|' separators of
    // the file filters and the single backslashes of 2018 are all stored literally, and the test
    // checks them unformatted.
    static const std::vector<TextCase> texts = {
        {101, "&About Qor Zarn..."},
        {102, "SoundFont Bank (*.sbk,*.sf2)|*.sbk;*.sf2|All Files (*.*) |*.*|"},
        {103, "Browse"},
        {104, "SoundFont Bank (*.sbk,*.sf2)|*.sbk;*.sf2|Wave Files ( *.wav)|*.wav|All Files (*.*) |*.*|"},
        {105, "General MIDI\nGS\nMT32\nUser Synth\n"},
        {106, "* Not Used *"},
        {107, "%03d - %s"},
        {108, "* No Descriptor *"},
        {109, "Associated file not found. \nDo you wish to select new file?"},
        {110, "Select an instrument from the list to be uploaded."},
        {112, "General MIDI"},
        {113, "GS"},
        {114, "MT32"},
        {115, "User Synth"},
        {116, "Octave C1 to G2"},
        {117, "Octave C2 to G5"},
        {118, "Octave C5 to G8"},
        {119, "Octave C6 to G9"},
        {120, "%d K"},
        {121, "An Error occurred with Error Code No - %d ."},
        {122, "Unknown Error."},
        {123, "The Qor Zarn Drivers are not properly installed."},
        {124, "Invalid User ID."},
        {125, "Invalid Effect Type."},
        {126, "Invalid Effect Variation."},
        {127, "Invalid Synthesizer Bank."},
        {128, "Inalid User Bank."},
        {129, "Invalid Path Name."},
        {130, "The selected file contains unrecognized format.!\n\nCurrent operation will be aborted."},
        {131, "Invalid Instrument."},
        {132, "Invalid Message."},
        {133, "Access not Permitted."},
        {134, "Invalid Version."},
        {135, "Your Qor Zarn hardware is not available now."},
        {136, "Invalid Support."},
        {137, "Your Qor Zarn is not available."},
        {138, "Your Qor Zarn is not available."},
        {139, "Insufficient Resource(s)."},
        {140, "Insufficient System Memory."},
        {141, "Your Qor Zarn has insufficient memory!.\n\nCurrent operation will be aborted."},
        {142, "Change in Effect Type not allowed."},
        {143, "Error activating Effects Setup."},
        {144, "Insufficient System Memory."},
        {145, "Invalid Sample."},
        {146, "Your Qor Zarn has insufficient memory!.\n\nCurrent operation will be aborted."},
        {147, "Invalid Preset."},
        {148, "* Used by Synth Bank *"},
        {149, "* Used by User Bank"},
        {150, "* Used by User Bank %03d *"},
        {151, "Specified file does not exist.\nOrigional Path will be restored."},
        {152, "Qor Zarn SoundFont Bank Manager"},
        {153, "ON"},
        {154, "OFF"},
        {155, "* No Instruments Available *"},
        {156, "Unrecognized format file is associated. \n Do you wish select new file?"},
        {157, "Invalid Memory Type."},
        {158, "This SoundFont Bank refers to ROM samples which are not accessible to VirUrev."},
        {1000, "Select New User Bank"},
        {1001, "Select New Synth Bank"},
        {1002, "Select New Instrument"},
        {1005, "Select Octave Range."},
        {1008, "SoundFont Bank"},
        {1009, "Open/Close External MIDI In Device"},
        {1010, "Synthesizer Bank"},
        {1011, "Sound Bank File Path."},
        {1012, "Synth Bank File Path."},
        {1013, "Memory Indicator"},
        {1014, "Playback Key Board"},
        {1018, "Clear user settings/restore defaults"},
        {1019, "Reset Synthesizer Banks"},
        {1020, "Clear user settings/restore defaults"},
        {1022, "Sound Font Presets"},
        {1023, "Instruments File Path."},
        {1027, "Select Bank to Audition"},
        {1028, "Select Preset to Audition"},
        {1029, "The Qor Zarn Drivers are not properly installed."},
        {1030, "PresetID"},
        {1031, "BankID"},
        {1032, "Preset Name"},
        {1033, "%03d"},
        {1034, " - "},
        {1035, "Always On Top"},
        {1036, "Not Used in General MIDI"},
        {1037, "Not Used in MT-32"},
        {1038, "Qor Zarn SF Manager"},
        {2000, "Modulation Wheel"},
        {2001, "Channel Pressure"},
        {2002, "Pitch Wheel"},
        {2003, "PW Range"},
        {2004, "Volume"},
        {2005, "Expression"},
        {2006, "Pan"},
        {2007, "Effect Send 1"},
        {2008, "Effect Send 2"},
        {2009, "Breath Control"},
        {2010, "Enhance 1"},
        {2011, "Enhance 2"},
        {2012, "Enhance 3"},
        {2013, "Enhance 4"},
        {2014, "SBK"},
        {2015, "SoundFont Bank Snapshot  (*.sbs)|*.sbs|All Files (*.*) |*.*|"},
        {2016, ".SBS"},
        {2017, "Mmsys.cpl"},
        {2018, "%s\\rundll32.exe shell32.dll,Control_RunDLL %s\\MmSys.CPL ,2"},
        {2019, "%s\\MPlayer.EXE %s"},
        {2020, "The Qor Zarn MIDI Device is not available or acquired by some other device. Please free the "
               "device and try again."},
        {2021, "\n"},
        {2066, "Small Font"},
        {2067, "Arial"},
        {2068, "Courier New"},
        {2069, "Courier"},
        {2070, "Sansserif"},
        {3001, "Memory"},
        {3002, "Sustain"},
        {3003, "Lock"},
        {3004, "Mode"},
        {3005, "Bank"},
        {3006, "Preset"},
        {3007, "Bank"},
        {3008, "Oct"},
        {3009, "Controllers"},
        {3010, "GM"},
        {3011, "Qor"},
        {3012, "User"},
        {3013, "Preset"},
        {3014, "SBSFileOpenDirectory"},
        {3015, "SBSFileSaveDirectory"},
        {3020,
         "This is a SoundFont bank, not a bank snapshot. To load it, drop it on the list of the variation "
         "banks (it goes into the selected bank) or on the list of the user instruments."},
        {3021, "No MIDI input device was found."},
        {3022,
         "The Zarn Mixer cannot be started: %s.\n\nThe suite's registration, %s, stores where it is; so does "
         "the mixer's own first start."},
        {3023, "no program is registered as the mixer"},
        {32807, "\nThis file is read-only.\n You must use a  different file name."},
        {32808, "\nThis file already exists.\nReplace ?"},
        {32828, "\nError Accessing this file.\nYou must use a different file name."},
        {61299, "\n\nThe file you have selected is in Sound Font 1.0 format !\nIn order to work with it in "
                "Zarn, you have to convert it  to Sound Font 2.0 format \nYour original .SBK file will not "
                "be modified.\nDo you want to convert ?"},
        {61300, "The selected file has been sucessfully converted to Sound Font 2.0 Format"},
        {61304, "There was an error loading the soundfont bank conversion utility."},
        {61305, "There was an error loading the soundfont bank conversion utility."},
        {61308, "Invalid Format"},
        {61309, "Write Protect Error"},
        {61310, "Undefined Error."},
        {61311, "&Convert"},
        {61312, "SoundFont Bank (*.sf2)|*.sf2|All Files (*.*) |*.*|"},
        {61313, "Sustain On"},
        {61314, "Sustain Off"},
        {61315, "Power"},
        {61316, "&OFF"},
        {61317, "&ON"},
        {61318, "&Power OFF"},
        {61319, "&Power ON"},
        {61320, "Sets sliders to General MIDI mode.These are typical controllers used on MIDI presets."},
        {61321, "Sets sliders to Qor Enhancement mode. These provide extra enhancements on many presets."},
        {61322, "Allows you to set your own slider configuration."},
        {61323, "Turns off all voices, sets state of MIDI controllers to default."},
        {61324, "Device(s):"},
        {61325, "Select MIDI Channel :"},
        {61326, "Multi-Channel Mode."},
        {61327, "Advanced settings apply to all  open MIDI In Devices."},
        {61328, "Release MIDI Devices when App loses focus"},
        {61329, "Lock Sound Configuration"},
        {61330, "Synthesizer Modes :"},
        {61331, "Associate :"},
        {61332, "The file VIRUREV.SF2 is not available in your windows system directory. As a result the "
                "following synth modes 2M Standard, 2M General MIDI, 2M MT-32 and  2M-GM Off, will not be "
                "available for selection."},
        {61333, "The file VIRUREV8.SF2 is not available in your windows system directory. As a result the "
                "following synth modes 8M Standard and  8M-GM Off, will not be available for selection."},
        {61334, "User Set"},
        {61335, "Invalid Snapshot file format."},
        {61336, " : Using "},
        {61337, "Qor Zarn SoundFont Bank Manager"},
        {61338, "Display MIDI Channel :"},
        {61339, "Toggle between Factory Synth Modes and User Synth Modes."},
        {61340, "Lock Sound Configuration"},
        {61341, "Default Sound Set (MIDI Bank 0)"},
        {61342, "Variation Sound Sets (MIDI Banks 1-127)"},
        {61343, "Drum Kit"},
        {61344, "Unable to load all settings of the snapshot. Some associated files/presets may be missing."},
    };
    // A const reference to the single static list, so callers read it but cannot change it.
    return texts;
}

using BanktextTexts = BanktextTest;

// Each listed id must be found and its text must match. The presence flag is checked separately so
// that an id whose text is empty could not pass just by returning "".
TEST_F(BanktextTexts, EveryTextStandsUnderItsId)
{
    for (const TextCase& c : Texts()) {
        // Starts false, the opposite of what is expected, so a Text call that never sets the flag
        // fails the check below.
        bool present = false;
        // Text returns a std::string, and EXPECT_EQ compares it with the const char* by content,
        // not by pointer.
        EXPECT_EQ(Text(c.id, &present), c.text) << "text " << c.id;
        EXPECT_TRUE(present) << "text " << c.id;
    }
}

TEST_F(BanktextTexts, TheCreditsTextHasItsThreePartsAndMissingIdsGiveNothing)
{
    // The credits texts are not pinned word for word; each must only exist and be non-empty.
    for (UINT id : {IDS_CREDITS_TEAMS, IDS_CREDITS_THANKS, IDS_CREDITS_WEB}) {
        bool present = false;
        EXPECT_FALSE(Text(id, &present).empty()) << id;
        EXPECT_TRUE(present) << id;
    }
    // Each of these ids falls in a gap of the list above. 100 lies below 101, 111 lies between 110
    // and 112, 1015 between 1014 and 1018, 1039 past 1038, 2025 between 2021 and 2066, 3016
    // between 3015 and 3020, and 61345 past the last id, 61344.
    for (UINT id : {100u, 111u, 1015u, 1039u, 2025u, 3016u, 61345u}) {
        // Starts true, the opposite of what is expected, so the check proves that Text clears the
        // flag for an id it cannot find.
        bool present = true;
        // A missing id yields an empty string rather than an error or another id's text.
        EXPECT_EQ(Text(id, &present), "") << id;
        EXPECT_FALSE(present) << id;
    }
}

} // namespace
