#pragma once
// Style values only the resource script needs (the code takes them from
// the window layer's headers).
#define CODEC_SLIDER_STYLE 0x0003 // TBS_AUTOTICKS | TBS_VERT (ticks on the right)
