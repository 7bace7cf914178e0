// codecpanel: the AC97 codec panel. The platform is readied before the
// application object is made, so that the warnings of its start reach the
// person at the display.
#include "codecpanel/codec_panel_app.h"
#include "codecpanel/codec_panel_options.h"

#include "platform/os/tool_convention.h"

int main(int argc, char** argv)
{
    // --help and an unknown switch are answered before the device or the
    // display is touched.
    if (const std::optional<int> answer = AnswerCommandLine(
            "codecpanel", kCodecPanelUsage, ProgramArguments(argc, argv), CodecPanelCommandLineComplaint))
        return *answer;
    if (!AfxWinInit()) return kToolFailed; // a refused folder, said already
    CCodecPanelApp app;
    return AfxWinMain(argc, argv);
}
