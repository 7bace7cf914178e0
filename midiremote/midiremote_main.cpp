// midiremote: the MIDI remote control of the mixing engine.
#include "midiremote/remote_app.h"

#include "platform/os/tool_convention.h"

int main(int argc, char** argv)
{
    // --help and a wrong command line are answered before any window opens.
    if (const std::optional<int> answer = AnswerCommandLine(
            "midiremote", kRemoteUsage, ProgramArguments(argc, argv), RemoteCommandLineComplaint))
        return *answer;
    if (!AfxWinInit()) return kToolFailed; // a refused folder, said already
    CRemoteApp app;
    return AfxWinMain(argc, argv);
}
