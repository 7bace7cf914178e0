#pragma once
// The codec panel's command line: "-m" starts it in the tray, "-t N" closes
// it N seconds after its dialog opened. Options begin with "-" or "/"; only
// the letter right after counts (case-sensitive); text outside options is
// skipped. An option of another letter is a switch the panel does not know,
// and a number of seconds that is no whole number from 1 to the longest
// timer is a wrong one: the program refuses both (tool_convention.h).

#include <string>
#include <string_view>
#include <vector>

// The longest wait -t takes: the longest timer, in whole seconds.
constexpr int kMaxAutoExitSeconds = 0x7FFFFFFF / 1000;

struct CodecPanelOptions {
    int trayStart = 0;       // 1 with -m
    int autoExitSeconds = 0; // -t's number; 0: never
    std::string unknownSwitch; // the first option of another letter, up to the next space; empty: none
    bool secondsGiven = false; // a -t followed by a number's text (a bare -t at the end is 1 second)
    std::string secondsText;   // that text, of every -t in turn
};

// Walks the command line once. After "t": the end of the text right there
// means 1 second; otherwise spaces are skipped and every decimal digit up to
// the next space adds to the number (other characters are skipped, and kept
// in secondsText with the digits). A second "-t" continues the first number.
// The number stops growing just past kMaxAutoExitSeconds.
CodecPanelOptions ParseCodecPanelOptions(std::string_view commandLine);

// The program's usage, and the complaint about arguments holding an
// unknown switch (empty when they hold none).
extern const char* const kCodecPanelUsage;
std::string CodecPanelCommandLineComplaint(const std::vector<std::string>& arguments);

// The program's arguments as one command line, joined by single spaces.
template <class Arguments> std::string JoinCommandLine(const Arguments& arguments)
{
    std::string line;
    for (const auto& argument : arguments) {
        if (!line.empty()) line += ' ';
        line += argument;
    }
    return line;
}
