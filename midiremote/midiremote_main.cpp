// midiremote: the MIDI remote control of the mixing engine.
#include "midiremote/remote_app.h"

int main(int argc, char** argv)
{
    AfxWinInit();
    CRemoteApp app;
    return AfxWinMain(argc, argv);
}
