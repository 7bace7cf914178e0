// bankdesk: the sound-bank manager. A bank snapshot named on the command
// line is loaded once the main dialog runs, or handed to the instance that
// runs already.

#include "banks/bankdesk/app/bankdesk_app.h"

#include "platform/os/tool_convention.h"

int main(int argc, char** argv)
{
    // --help and a wrong command line are answered before the display, the
    // card or the registry is touched.
    if (const std::optional<int> answer = AnswerCommandLine(
            "bankdesk", kBankdeskUsage, ProgramArguments(argc, argv), BankdeskCommandLineComplaint))
        return *answer;
    if (!AfxWinInit()) return kToolFailed; // a refused folder, said already
    CBankdeskApp app;
    return AfxWinMain(argc, argv);
}
