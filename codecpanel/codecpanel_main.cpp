// codecpanel: the AC97 codec panel. The platform is readied before the
// application object is made, so that the warning its constructor may show
// reaches the person at the display.
#include "codecpanel/codec_panel_app.h"

int main(int argc, char** argv)
{
    AfxWinInit();
    CCodecPanelApp app;
    return AfxWinMain(argc, argv);
}
