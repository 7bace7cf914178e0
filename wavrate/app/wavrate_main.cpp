// wavrate: the batch WAV sample-rate converter.

#include "wavrate/app/wavrate_app.h"

#include "platform/os/tool_convention.h"

int main(int argc, char** argv)
{
    // --help and an unknown switch are answered before any window opens.
    if (const std::optional<int> answer = AnswerCommandLine(
            "wavrate", kWavrateUsage, ProgramArguments(argc, argv), WavrateCommandLineComplaint))
        return *answer;
    CWavrateApp app;
    return AfxWinMain(argc, argv);
}
