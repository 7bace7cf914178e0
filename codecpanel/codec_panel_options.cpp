/*
 * Turns the command line into CodecPanelOptions in one pass, and those options into the complaint
 * the program refuses to start with; the usage text sits beside them. ParseCodecPanelOptions is
 * the only reader of the text, and CodecPanelCommandLineComplaint only judges its result, so both
 * agree on what counts as an option.
 */
#include "codecpanel/codec_panel_options.h"

#include "platform/os/tool_convention.h"

#include <algorithm>

namespace {

// seconds * 10 + digit, held just past the longest wait.
int AddDigit(int seconds, int digit)
{
    // The cap keeps seconds * 10 within int however many digits follow, while still leaving a
    // number the complaint rejects: 2147483 then 0 gives min(21474830, 2147484) = 2147484.
    return std::min(seconds * 10 + digit, kMaxAutoExitSeconds + 1);
}

} // namespace

CodecPanelOptions ParseCodecPanelOptions(std::string_view text)
{
    CodecPanelOptions options;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i++];
        if (c != '-' && c != '/') continue;
        if (i == text.size()) break;
        // start points at the '-' or '/', so the kept switch includes it: in "a /xyz b" it is
        // "/xyz".
        const std::size_t start = i - 1;
        const char option = text[i++];
        if (option != 'm' && option != 't' && options.unknownSwitch.empty())
            options.unknownSwitch = std::string(text.substr(start, text.find(' ', start) - start));
        if (option == 'm') {
            options.trayStart = 1;
        } else if (option == 't') {
            // A bare -t at the very end means one second and leaves secondsGiven false, so the
            // complaint does not judge it.
            if (i == text.size()) {
                options.autoExitSeconds = 1;
                break;
            }
            while (i < text.size() && text[i] == ' ')
                ++i;
            options.secondsGiven = true;
            // Every character up to the next space goes into secondsText, digit or not, so the
            // complaint can quote it and refuse what is not all digits.
            for (; i < text.size() && text[i] != ' '; ++i) {
                options.secondsText += text[i];
                if (text[i] >= '0' && text[i] <= '9')
                    options.autoExitSeconds = AddDigit(options.autoExitSeconds, text[i] - '0');
            }
        }
    }
    return options;
}

const char* const kCodecPanelUsage =
    "usage: codecpanel [-m] [-t SECONDS]\n"
    "The AC97 codec panel of the simulated card: its levels, mutes and record sources.\n"
    "  -m           start hidden in the tray\n"
    "  -t SECONDS   close the panel that many seconds after it opened (1 to 2147483)\n"
    "The options also begin with '/'; the panel stores its settings when it closes, so\n"
    "'codecpanel -m -t 1' restores the stored levels unattended.\n";

std::string CodecPanelCommandLineComplaint(const std::vector<std::string>& arguments)
{
    const CodecPanelOptions options = ParseCodecPanelOptions(JoinCommandLine(arguments));
    if (!options.unknownSwitch.empty()) return UnknownSwitch(options.unknownSwitch);
    if (!options.secondsGiven) return {};
    // secondsText joins the text of every -t, so "-t 5 -t x" gives "5x" and is refused although
    // the number is 5.
    const bool digits = !options.secondsText.empty() &&
                        options.secondsText.find_first_not_of("0123456789") == std::string::npos;
    // "-t 0" parses to 0 and is refused here, as is any number capped past the maximum.
    if (digits && options.autoExitSeconds >= 1 && options.autoExitSeconds <= kMaxAutoExitSeconds) return {};
    return "-t takes a number of seconds from 1 to " + std::to_string(kMaxAutoExitSeconds) + ", not \"" +
           options.secondsText + "\"";
}
