#include "codecpanel/codec_panel_options.h"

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
        const char option = text[i++];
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
