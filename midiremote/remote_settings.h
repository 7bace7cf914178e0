#pragma once
// The MIDI remote control's settings file: "Midiremote.INI" in the Windows
// folder (ZARN_HOME/windows), read and written through the platform's
// private-profile functions. Three sections: "Program Options" (the page
// shown last), "Midi Options" (the chosen devices and the out channel) and
// "CC Mapping" (the controller number of each learnable control). Every value
// is a signed decimal integer written with "%i"; a missing key and an empty
// value read as the key's default, and so does a value out of the key's range.
//
// Used on the window thread only (the main dialog and the pages).

#include <string>

constexpr char kRemoteSettingsFile[] = "Midiremote.INI";
constexpr char kProgramOptionsSection[] = "Program Options";
constexpr char kMidiOptionsSection[] = "Midi Options";
constexpr char kCcMappingSection[] = "CC Mapping";

// The key's text; empty when the file or the key is missing.
std::string ReadSetting(const char* section, const char* key);
// Stores the text; false when the file cannot be written, which standard
// error is told once for each reason: the settings were not saved, and why.
bool WriteSetting(const char* section, const char* key, const std::string& text);

// The key as a number: the leading decimal integer of its text (white space
// and a sign before the digits, anything after them ignored) when that lies
// within lowest..highest; otherwise (a missing key, an empty text, a text
// without digits, a number out of range) the key's default.
int ReadIntSetting(const char* section, const char* key, int defaultValue, int lowest, int highest);
// Stores the number as "%i".
bool WriteIntSetting(const char* section, const char* key, int value);
