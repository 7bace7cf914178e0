#include "codecpanel/codec_panel_options.h"

#include "platform/os/tool_convention.h"

#include <limits>

namespace {

// seconds * 10 + digit, held at the largest int.
int AddDigit(int seconds, int digit)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    if (seconds > (kMax - digit) / 10) return kMax;
    return seconds * 10 + digit;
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
        const std::size_t start = i - 1;
        const char option = text[i++];
        if (option != 'm' && option != 't' && options.unknownSwitch.empty())
            options.unknownSwitch = std::string(text.substr(start, text.find(' ', start) - start));
        if (option == 'm') {
            options.trayStart = 1;
        } else if (option == 't') {
            if (i == text.size()) {
                options.autoExitSeconds = 1;
                break;
            }
            while (i < text.size() && text[i] == ' ')
                ++i;
            for (; i < text.size() && text[i] != ' '; ++i)
                if (text[i] >= '0' && text[i] <= '9')
                    options.autoExitSeconds = AddDigit(options.autoExitSeconds, text[i] - '0');
        }
    }
    return options;
}

const char* const kCodecPanelUsage =
    "usage: codecpanel [-m] [-t SECONDS]\n"
    "The AC97 codec panel of the simulated card: its levels, mutes and record sources.\n"
    "  -m           start hidden in the tray\n"
    "  -t SECONDS   close the panel that many seconds after it opened\n"
    "The options also begin with '/'; the panel stores its settings when it closes, so\n"
    "'codecpanel -m -t 1' restores the stored levels unattended.\n";

std::string CodecPanelCommandLineComplaint(const std::vector<std::string>& arguments)
{
    const CodecPanelOptions options = ParseCodecPanelOptions(JoinCommandLine(arguments));
    return options.unknownSwitch.empty() ? std::string() : UnknownSwitch(options.unknownSwitch);
}
