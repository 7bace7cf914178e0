// wavrate: the batch WAV sample-rate converter.

#include "wavrate/app/wavrate_app.h"

int main(int argc, char** argv)
{
    CWavrateApp app;
    return AfxWinMain(argc, argv);
}
