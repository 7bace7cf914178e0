// mixdesk: the mixer program. A snapshot file named on the command line is
// loaded into the engine at start, or handed to the instance that runs.

#include "mixer/app/mixdesk_app.h"

#include "platform/os/tool_convention.h"

namespace {
// The one application object, built before the framework starts.
CMixdeskApp theApp;
} // namespace

int main(int argc, char** argv)
{
    // --help and a wrong command line are answered before the mixer starts.
    if (const std::optional<int> answer = AnswerCommandLine(
            "mixdesk", kMixdeskUsage, ProgramArguments(argc, argv), MixdeskCommandLineComplaint))
        return *answer;
    return AfxWinMain(argc, argv);
}
