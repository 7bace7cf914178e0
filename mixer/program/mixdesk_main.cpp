// mixdesk: the mixer program. A snapshot file named on the command line is
// loaded into the engine at start, or handed to the instance that runs.

#include "mixer/app/mixdesk_app.h"

namespace {
// The one application object, built before the framework starts.
CMixdeskApp theApp;
} // namespace

int main(int argc, char** argv)
{
    return AfxWinMain(argc, argv);
}
